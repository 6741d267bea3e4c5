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
#include "engagement/ZelEngagementManagers.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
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
#include "interaction/ZelSelectionManager.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/screens/ZelMainSettingsWindowController.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/screens/ZelModelsARUIController.h"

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
        .navigateToGeoPlaceDetails = nullptr,
        .geologicUnitName = [](ePrimordialEarthGeochronologicMapType map) -> std::string {
            ZelPrimordialEarthManager* primordial = ZelPrimordialEarthManager::Instance;
            const ZelGeochronologicUnit_Epoch* epoch = primordial ? primordial->GetEpochObjectForMapType(map) : nullptr;
            return epoch ? epoch->nameCn : std::string();
        },
        .isValidSignIn = [](ZelWechatAuthResponseData& response) { return response.IsValid(); },
        .shareSucceededEvent = &ZelSocialMediaManager::wechatShareSuccessedEvent,
        .shareFailedEvent = &ZelSocialMediaManager::wechatShareFailedEvent,
    });
    Services::Provide(ZelARModelsHomeWindowServices{
        .shareSucceededEvent = &ZelSocialMediaManager::wechatShareSuccessedEvent,
        .shareFailedEvent = &ZelSocialMediaManager::wechatShareFailedEvent,
        .goToDeviceSettings = &ZelNotificationManager::GoToDeviceSettings,
    });
    // The help page's web page button works only where WeChat is on the device.
    Services::Provide(ZelMainSettingsWindowServices{.isWechatAvailable = [] {
        return ZelSocialMediaManager::Instance && ZelSocialMediaManager::Instance->IsWechatAvailable();
    }});
    Services::Provide(ZelMainHomeTopBarPanelServices{});
    // ZelWebPageServices stays unprovided: the desktop has no browser the app may start, so web
    // pages are only logged.
}

}  // namespace zel::app
