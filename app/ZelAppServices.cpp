#include "app/ZelAppServices.h"

#include <array>
#include <optional>
#include <string>

#include "app/ZelGlobeItemTemplates.h"
#include "audio/ZelAudioClipPlayback.h"
#include "audio/ZelSoundManager.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelContentServices.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelStreamingAssetManager.h"
#include "engagement/ZelAccountManager.h"
#include "engagement/ZelAchievement.h"
#include "engagement/ZelEngagementManagers.h"
#include "engagement/ZelTask.h"
#include "engagement/ZelUserActivityManager.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/core/Signal.h"
#include "frame/ZelSignals.h"
#include "sdk/webservice/CvnASUser.h"
#include "frame/ZelMainSceneGameManager.h"
#include "globe/ZelConversion.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthVisualControl.h"
#include "history/ZelPrimordialEarthManager.h"
#include "history/ZelThemeDrawSettings.h"
#include "frame/ZelSceneSettings.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelDevelopmentAids.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "interaction/ZelPlaceMarker.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "interaction/ZelSelectionManager.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "knowledge/ZelMainPrimordialDinosaurItemWindowController.h"
#include "knowledge/ZelMainOverlayDinosaurCardWindowController.h"
#include "knowledge/ZelPrimordialDetailsServices.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/screens/ZelMainSettingsWindowController.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/screens/ZelModelsARUIController.h"
#include "quiz/ZelQuizWindowProperties.h"

using namespace zel::engine;

namespace zel::app {

namespace {

ZelCameraController* MainCameraController() { return Objects::FindFirst<ZelCameraController>(true); }

}  // namespace

void ProvideServices() {
    // frame/
    Services::Provide(ZelMainSceneGameManagerServices{.copyStreamFile = &ZelStreamingAssetManager::CopyPackagedFile});

    // content/: the globe's conversion and geometry, the sound manager's narration, the primordial units.
    Services::Provide(ZelContentServices{
        .spherePointFromLatLon = [](float latitude, float longitude) { return ZelConversion::GetSpherePointFromLatLon(latitude, longitude, 0.0f); },
        .countryGeoByName = [](const std::string& nameEN) -> ZelCountryGeo* {
            return ZelEarthGeoManager::Instance ? ZelEarthGeoManager::Instance->GetCountryGeo(nameEN) : nullptr;
        },
        .collectedCountryGeoNames =
            [] {
                std::vector<std::string> names;
                if (ZelEarthGeoManager* globe = ZelEarthGeoManager::Instance)
                    for (const auto& c : globe->CollectedCountryGeoData()) names.push_back(c->name());
                return names;
            },
        .soundManagerExists = [] { return ZelSoundManager::Instance != nullptr; },
        .createPlaceItemPlayback = [](const std::string& clipKey) { return std::make_shared<ZelPlaceItemAudioClipPlayback>(clipKey); },
        .createCountryPhrasePlayback = [](const std::string& clipKey) { return std::make_shared<ZelCountryPhraseAudioClipPlayback>(clipKey); },
        .primordialUnits = []() -> ZelGeochronologicUnitsDataAsset* {
            return ZelPrimordialEarthManager::Instance ? ZelPrimordialEarthManager::Instance->geochronologicUnitsDataAsset.get() : nullptr;
        },
    });
    // The asset manager keeps the clips of the music and narration now playing.
    Services::Provide(ZelAddressableManagerServices{.playingClipKeys = [] {
        std::array<std::string, 3> keys{};
        if (ZelSoundManager* sound = ZelSoundManager::Instance) {
            if (sound->CurrentPrimaryBgmPlayback) keys[0] = sound->CurrentPrimaryBgmPlayback->clipKey;
            if (sound->CurrentSecondaryBgmPlayback) keys[1] = sound->CurrentSecondaryBgmPlayback->clipKey;
            if (sound->CurrentVocalPlayback) keys[2] = sound->CurrentVocalPlayback->clipKey;
        }
        return keys;
    }});

    // globe/: the markers' records and the country labels' items; the camera controller's zoom.
    Services::Provide(ZelEarthGeoManagerServices{
        .placeOfMarker = [](ZelPlaceMarker* marker) { return marker ? marker->PlaceData : nullptr; },
        .onCountryLabelMade = &MakeCountryLabelItem,
    });
    Services::Provide(ZelEarthVisualControlServices{
        .zoomLevel =
            [] {
                ZelCameraController* camera = MainCameraController();
                return camera ? camera->GetZoomLevel() : -1.0f;
            },
        .zoomLevelChanged = []() -> Event<float, float>* {
            ZelCameraController* camera = MainCameraController();
            return camera ? &camera->onZoomLevelChanged : nullptr;
        },
    });

    // interaction/: the tap sound, the primordial map and its dinosaurs, the geography places'
    // items, the narration status of the development readout.
    Services::Provide(ZelSelectionManagerServices{.playScreenTappedSound = [] {
        if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->sfx_onScreenTapped.Invoke();
    }});
    Services::Provide(ZelMainSceneSurfaceItemManagerServices{
        .currentPrimordialMap =
            [] {
                return ZelPrimordialEarthManager::Instance ? ZelPrimordialEarthManager::Instance->CurrentGeochronologicMapType
                                                           : ePrimordialEarthGeochronologicMapType::LateTriassicMap;
            },
        .currentMapDinosaurs = []() -> const std::vector<ZelDinosaurPlaceData*>* {
            return ZelPrimordialEarthManager::Instance ? ZelPrimordialEarthManager::Instance->GetCurrentMapDinosaurs() : nullptr;
        },
        .bindGeoPlaceItem = &BindGeoPlaceItem,
    });
    // The dinosaur markers' diet badges: the primordial theme's draw settings of the globe scene.
    Services::Provide(ZelDinosaurPlaceMarkerServices{
        .dietSprites = [badges = ZelDinosaurPlaceMarker::DietSprites{}]() mutable -> const ZelDinosaurPlaceMarker::DietSprites* {
            const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
            if (!game || !game->MainSceneSettings || !game->MainSceneSettings->primordialThemeDrawSettings) return nullptr;
            const ZelPrimordialThemeDrawSetting& p = *game->MainSceneSettings->primordialThemeDrawSettings;
            badges = {p.carnivoreSprite, p.herbivoreSprite, p.piscivoreSprite};
            return &badges;
        }});
    Services::Provide(ZelVocalStatusTextServices{.statusSource = []() -> std::optional<int> {
        if (ZelSoundManager* sound = ZelSoundManager::Instance) return static_cast<int>(sound->VocalStatus());
        return std::nullopt;
    }});

    // audio/: the primordial earth's music follows the map shown.
    Services::Provide(ZelSoundManagerServices{.currentPrimordialMap = [] {
        return ZelPrimordialEarthManager::Instance ? ZelPrimordialEarthManager::Instance->CurrentGeochronologicMapType
                                                   : ePrimordialEarthGeochronologicMapType::LateTriassicMap;
    }});

    // ui/: the sign-in answers, the share events and WeChat of the engagement folder, the units of
    // the primordial earth, the device settings. The geography place window and the users' tasks
    // live in parts not made yet.
    Services::Provide(ZelMainUIServices{
        .navigateToGeoPlaceDetails =
            [](ZelGeoPlaceItem* item) {
                if (!item || !item->GeoPlaceData) return;
                ZelMainGeoPlaceDetailsWindowProperties properties(*item->GeoPlaceData);
                Signals::Get<NavigatetoGeoPlaceDetailsWindowSignal>().Dispatch(properties);
            },
        .geologicUnitName = [](ePrimordialEarthGeochronologicMapType map) -> std::string {
            ZelPrimordialEarthManager* primordial = ZelPrimordialEarthManager::Instance;
            const ZelGeochronologicUnit_Epoch* epoch = primordial ? primordial->GetEpochObjectForMapType(map) : nullptr;
            return epoch ? epoch->nameCn : std::string();
        },
        .isValidSignIn = [](ZelWechatAuthResponseData& response) { return response.IsValid(); },
        .shareSucceededEvent = &ZelSocialMediaManager::wechatShareSuccessedEvent,
        .shareFailedEvent = &ZelSocialMediaManager::wechatShareFailedEvent,
    });
    // knowledge/: the dinosaur and primordial event windows step through the primordial maps.
    Services::Provide(ZelPrimordialDetailsServices{
        .mapTypeForEpoch = &ZelPrimordialEarthManager::GetMapTypeForEpochEnum,
        .mapDinosaurs = [](ePrimordialEarthGeochronologicMapType map) -> const ZelPrimordialMapQueries::DinosaurList* {
            return ZelPrimordialEarthManager::Instance ? ZelPrimordialEarthManager::Instance->GetMapDinosaurs(map) : nullptr;
        },
        .currentMapEvents = []() -> std::vector<ZelPrimordialMapEventData*> {
            return ZelPrimordialEarthManager::Instance ? ZelPrimordialEarthManager::Instance->GetCurrentMapEvents()
                                                       : std::vector<ZelPrimordialMapEventData*>{};
        },
    });
    Services::Provide(ZelARModelsHomeWindowServices{
        .shareSucceededEvent = &ZelSocialMediaManager::wechatShareSuccessedEvent,
        .shareFailedEvent = &ZelSocialMediaManager::wechatShareFailedEvent,
        .goToDeviceSettings = &ZelNotificationManager::GoToDeviceSettings,
    });
    // The help page's web page button works only where WeChat is on the device; the user page
    // shows the account and activity managers' user, tasks and achievements.
    Services::Provide(ZelMainSettingsWindowServices{
        .isWechatAvailable = [] { return ZelSocialMediaManager::Instance && ZelSocialMediaManager::Instance->IsWechatAvailable(); },
        .signedInUser = []() -> std::optional<ZelSettingsUserView> {
            const auto* user = ZelAccountManager::Instance ? ZelAccountManager::Instance->CurrentASUser.get() : nullptr;
            if (!user) return std::nullopt;
            return ZelSettingsUserView{.id = user->UserId(),
                                       .nickname = ZelAccountManager::GetDisplayNickName(user),
                                       .profileUrl = user->ProfileUrl(),
                                       .platform = static_cast<int>(user->UserPlatform()),
                                       .score = CvnASUserExtensions::GetScore(user),
                                       .points = CvnASUserExtensions::GetPoints(user)};
        },
        .levelName = [](int score) { return ZelUserActivityManager::Instance ? ZelUserActivityManager::Instance->GetScoreLevelName(score) : std::string("NA"); },
        .nextLevelScoreNeeded =
            [](int score, int& needed, float& fraction) {
                needed = -1;
                fraction = 0;
                if (ZelUserActivityManager::Instance) ZelUserActivityManager::Instance->GetNextLevelScoreNeeded(score, needed, fraction);
            },
        .tasks = []() -> std::optional<std::vector<ZelSettingsTaskView>> {
            const auto* tasks = ZelUserActivityManager::Instance ? ZelUserActivityManager::Instance->Tasks() : nullptr;
            if (!tasks) return std::nullopt;
            std::vector<ZelSettingsTaskView> rows;
            for (const auto& task : *tasks)
                rows.push_back({.icon = task->IconImage,
                                .title = task->Title,
                                .buttonText = task->ButtonText,
                                .rewardScore = task->RewardScore,
                                .canDo = task->CanDoTask(),
                                .doTask = [weak = std::weak_ptr<ZelTask>(task)] {
                                    if (auto held = weak.lock()) held->DoTask();
                                }});
            return rows;
        },
        .badges = []() -> std::optional<std::vector<ZelSettingsBadgeView>> {
            ZelUserActivityManager* activity = ZelUserActivityManager::Instance;
            const auto* list = activity ? activity->Achievements() : nullptr;
            if (!list && activity) list = activity->RawAchievements();
            if (!list) return std::nullopt;
            std::vector<ZelSettingsBadgeView> badges;
            for (const auto& a : *list)
                badges.push_back({.icon = a->IconImage,
                                  .title = a->Title,
                                  .unlocked = a->UnlockedStatus(),
                                  .showDetails = [weak = std::weak_ptr<ZelAchievement>(a)] {
                                      if (auto held = weak.lock()) Signals::Get<RequestToShowOverlayAchievementDetailsWindowSignal>().Dispatch(*held);
                                  }});
            return badges;
        },
    });
    // The top bar's badge counts the tasks the signed-in user can do now.
    Services::Provide(ZelMainHomeTopBarPanelServices{.doableTaskCount = []() -> std::optional<int> {
        const bool signedIn = ZelAccountManager::Instance && ZelAccountManager::Instance->CurrentASUser;
        const auto* tasks = ZelUserActivityManager::Instance ? ZelUserActivityManager::Instance->Tasks() : nullptr;
        if (!signedIn || !tasks) return std::nullopt;
        int doable = 0;
        for (const auto& task : *tasks) doable += task->CanDoTask() ? 1 : 0;
        return doable;
    }});
    // knowledge/: the item list opens with a copy of the record of its kind.
    Services::Provide(ZelWindowRecords<ZelMainKnowledgeItemWindowProperties>{
        .make = [](ZelMainKnowledgeItemWindowProperties& p) -> std::shared_ptr<IScreenProperties> {
            return std::make_shared<ZelMainKnowledgeItemWindowProperties>(p);
        }});
    // knowledge/: the dinosaur list's sections, one per primordial map, with its epoch's name.
    Services::Provide(ZelMainPrimordialDinosaurItemWindowServices{
        .epochName = [](ePrimordialEarthGeochronologicMapType map) -> std::string {
            ZelPrimordialEarthManager* primordial = ZelPrimordialEarthManager::Instance;
            const ZelGeochronologicUnit_Epoch* epoch = primordial ? primordial->GetEpochObjectForMapType(map) : nullptr;
            return epoch ? epoch->nameCn : std::string();
        },
        .mapDinosaurs = [](ePrimordialEarthGeochronologicMapType map) -> const std::vector<ZelDinosaurPlaceData*>* {
            return ZelPrimordialEarthManager::Instance ? ZelPrimordialEarthManager::Instance->GetMapDinosaurs(map) : nullptr;
        },
    });
    // knowledge/: the dinosaur card's backgrounds follow the dinosaur's place in its map's list,
    // and its diet icons are the primordial theme's badges.
    Services::Provide(ZelDinosaurCardServices{
        .maps = {.mapTypeForEpoch = &ZelPrimordialEarthManager::GetMapTypeForEpochEnum,
                 .mapDinosaurs = [](ePrimordialEarthGeochronologicMapType map) -> const ZelPrimordialMapQueries::DinosaurList* {
                     return ZelPrimordialEarthManager::Instance ? ZelPrimordialEarthManager::Instance->GetMapDinosaurs(map) : nullptr;
                 }},
        .dietSprites = []() -> ZelDinosaurCardServices::DietSprites {
            const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
            if (!game || !game->MainSceneSettings || !game->MainSceneSettings->primordialThemeDrawSettings) return {};
            const ZelPrimordialThemeDrawSetting& p = *game->MainSceneSettings->primordialThemeDrawSettings;
            return {p.herbivoreSprite, p.carnivoreSprite, p.piscivoreSprite};
        },
    });
    // The records of the quiz windows, a folder above ui/.
    Services::Provide(ZelWindowRecords<ZelMainQuizMatchWindowProperties>{
        .make = [](ZelMainQuizMatchWindowProperties& r) -> std::shared_ptr<IScreenProperties> {
            return std::make_shared<ZelMainQuizMatchWindowProperties>(r);
        }});
    Services::Provide(ZelWindowRecords<ZelMainPracticeQuizSettingSelectWindowProperties>{
        .make = [](ZelMainPracticeQuizSettingSelectWindowProperties& r) -> std::shared_ptr<IScreenProperties> {
            return std::make_shared<ZelMainPracticeQuizSettingSelectWindowProperties>(r);
        }});
    // ZelWebPageServices stays unprovided: the desktop has no browser the app may start, so web
    // pages are only logged.
}

}  // namespace zel::app
