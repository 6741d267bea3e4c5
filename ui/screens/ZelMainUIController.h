#pragma once
// The globe scene's UI controller: the one listener of the navigation signals of the scene's
// windows (each opens its device-specific window in the root frame, or in the video frame for the
// two full-screen media windows), the heading window that follows a tap on a marker, the theme
// overlays, account toasts; the scene start behind a black mask with the one-time privacy
// consent, the mask around full-screen media, the frames' cameras and the root canvas's mode.

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Services.h"
#include "frame/ZelSignals.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelWindowProperties.h"
#include "frame/signals/SignalPayloads.h"
#include "ui/screens/ZelUIController.h"

namespace zel {

class UIFrame;

// How a navigation signal's record becomes the record its window opens with (engine::Services, one
// struct per record type). Records of windows built in higher folders are made there: the app
// provides `make` for each such record type. Without one the window opens with no record (it
// keeps its last one).
template <class Record>
struct ZelWindowRecords {
    static constexpr const char* kConsumer = "ZelMainUIController (a window record)";
    std::function<std::shared_ptr<IScreenProperties>(Record&)> make;
    template <class Check>
    void Describe(Check& check) const {
        check("make", make);
    }
    static std::shared_ptr<IScreenProperties> Make(Record& record) {
        const auto& make = engine::Services::Get<ZelWindowRecords>().make;
        return make ? make(record) : nullptr;
    }
};

// What the globe scene's UI controller and its event bridge need of the folders above ui/
// (engine::Services): the knowledge folder's geography place window, the primordial earth's units,
// the sign-in answers and the share events of the engagement folder.
struct ZelMainUIServices {
    static constexpr const char* kConsumer = "ZelMainUIController";
    static const ZelMainUIServices& Get() { return engine::Services::Get<ZelMainUIServices>(); }
    // Dispatches NavigatetoGeoPlaceDetailsWindowSignal with a new record of the item's place.
    std::function<void(ZelGeoPlaceItem*)> navigateToGeoPlaceDetails;
    // The Chinese name of the geologic unit of a primordial map.
    std::function<std::string(ePrimordialEarthGeochronologicMapType)> geologicUnitName;
    // Whether a sign-in answer is valid.
    std::function<bool(ZelWechatAuthResponseData&)> isValidSignIn;
    // The social-media manager's share events.
    OnWechatShareSuccessed* shareSucceededEvent = nullptr;
    OnWechatShareFailed* shareFailedEvent = nullptr;
    template <class Check>
    void Describe(Check& check) const {
        check("navigateToGeoPlaceDetails", navigateToGeoPlaceDetails)("geologicUnitName", geologicUnitName)("isValidSignIn", isValidSignIn)(
            "shareSucceededEvent", shareSucceededEvent)("shareFailedEvent", shareFailedEvent);
    }
};

class ZelMainUIController : public ZelUIController {
public:
    ZelMainUIController();

    // Asset keys of the video frame's two UI settings.
    std::string phoneVideoUISettings = "Phone_MainVideoUISettings";
    std::string padVideoUISettings = "Pad_MainVideoUISettings";
    float gameLaunchDarkScreenFadeOutTime = 0.5f;
    zel::engine::WeakRef<UIFrame> videoUIFrame;
    zel::engine::WeakRef<zel::engine::Camera> videoUiCamera;
    bool videoUiIsReady = false;

    void OnCreated() override;
    void OnDestroyed() override;
    void AddListeners() override;
    bool HasInitialized() override { return videoUiIsReady; }
    void OnStarted() override;
    void OnStartRootUIFrameReady() override;
    void OnNavigateToWindow(const std::string& universalId) override;
    void OnRequestCloseCurrentWindow() override;
    void OnRequestCloseWindow(const std::string& universalId) override;
    void OnRequestHidePanel(const std::string& universalId) override;
    bool IsAnyWindowOpen() override;

    UIFrame* VideoFrame() const { return videoUIFrame.Get(); }

    // The mask at a fixed colour, shown at once with no fade.
    void SetMaskColor(zel::engine::Color color);
    // Fades the mask to clear over the duration, hides it, then runs the action.
    void FadeOutMask(float duration, std::function<void()> action = {});

private:
    zel::engine::Routine StartRoutine();
    void OnStartVideoUIFrameReady();
    void CompletedLoadingVideoUISettings(const zel::engine::AssetHandle<zel::engine::TextAsset>& result);
    // Opens a window of the root frame, animated unless said otherwise.
    void Open(const char* universalId, std::shared_ptr<IScreenProperties> properties = nullptr, bool animate = true);
    void OpenDetails(const char* universalId, std::shared_ptr<IScreenProperties> properties);
    void ShowPanel(const char* universalId);
    void HidePanel(const char* universalId);
    void Toast(const std::string& text);

    // ---- Scene start, cameras, canvas, mask ----
    void OnGameSceneIsPreparingForStart();
    void OnGameSceneHasStarted();
    void OnScreenShotControllerRequestSetUp(engine::Camera* camera);
    void OnRequestCanvasToScreenSpaceOverlay();
    void OnRestoreCanvasRenderMode();
    void OnRequestMaskDarkNow();
    void OnRequestMaskClearNow();
    void OnGameLaunchMaskFadedOut();

    // ---- Full-screen media ----
    void OnKnowledgePlace2dStarted(ZelPlaceData& place, bool descIsChinese);
    void OnGeoPlace2dStarted(ZelGeoPlaceData& place);
    void OnDinosaur2dStarted(ZelDinosaurPlaceData& dinosaur);
    void OnMapEvent2dStarted(ZelPrimordialMapEventData& event);
    void OnHistoricalVideoStarted(ZelHistoricalPlaceData& place);
    // Opens the full-screen picture of the record out of black, 0.5 s after the mask darkened.
    void StartPlace2dFullScreen(ZelMainPlace2dFullScreenWindowProperties::Record record, bool descIsChinese);
    void OnKnowledgePlace2dEnded(ZelPlaceData&) { FadeOutMask(0.5f); }
    void OnGeoPlace2dEnded(ZelGeoPlaceData&) { FadeOutMask(0.5f); }
    void OnDinosaur2dEnded(ZelDinosaurPlaceData&) { FadeOutMask(0.5f); }
    void OnMapEvent2dEnded(ZelPrimordialMapEventData&) { FadeOutMask(0.5f); }
    void OnHistoricalVideoEnded(ZelHistoricalPlaceData&) { FadeOutMask(0.5f); }
    void OnTurnTableFullScreenEnded() { FadeOutMask(0.5f); }
    void OnTurnTableFullScreenStarted(ZelMainKnowledgeFullScreenTurnTableWindowProperties& properties);
    void OnNavigateToPlace2dFullScreenWindow(ZelMainPlace2dFullScreenWindowProperties& properties);
    void OnNavigateToHistoricalPlaceVideoWindow(ZelMainHistoricalPlaceVideoWindowProperties& properties);

    // ---- Navigation ----
    void OnNavigateToMainSetting(ZelNewWindowProperties& properties);
    void OnNavigateToKnowledgeCategory(ZelNewWindowProperties& properties);
    void OnNavigateToKnowledgeItemWindow(ZelMainKnowledgeItemWindowProperties& properties);
    void OnNavigateToKnowledgeCountryItemWindow();
    void OnNavigateToKnowledgeCountryDetails(ZelMainKnowledgeCountryDetailsWindowProperties& properties);
    void OnNavigateToKnowledgePlaceDetails(ZelMainKnowledgePlaceDetailsWindowProperties& properties);
    void OnNavigateToGeoPlaceDetails(ZelMainGeoPlaceDetailsWindowProperties& properties);
    void OnNavigateToHistoricalPlaceDetails(ZelMainHistoricalPlaceDetailsWindowProperties& properties);
    void OnNavigateToDinosaurPlaceDetails(ZelMainDinosaurPlaceDetailsWindowProperties& properties);
    void OnNavigateToPrimordialMapEventDetails(ZelMainPrimordialMapEventDetailsWindowProperties& properties);
    void OnNavigateToFullScreenTurnTable(ZelMainKnowledgeFullScreenTurnTableWindowProperties& properties);
    void OnExitFullScreenTurnTable(ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes::eFullScreenTurnTableRequester requester,
                                   engine::GameObject* projection);
    void OnNavigateToMiniGameSelection();
    void OnNavigateToQuizEntrance(ZelNewWindowProperties& properties);
    void OnNavigateToQuizMatch(ZelMainQuizMatchWindowProperties& properties);
    void OnNavigateToChallengeQuizResult();
    void OnNavigateToPracticeQuizResult();
    void OnShowPracticeQuizSettingSelect(ZelMainPracticeQuizSettingSelectWindowProperties& properties);
    void OnNavigateToHistoryTimeline();
    void OnNavigateToPrimordialTimeline();
    void OnNavigateToPrimordialDinosaurItem();
    void OnShowDinosaurCard(ZelDinosaurPlaceData& dinosaur);
    void OnNavigateToRedeem();
    void OnNavigateToPatron();
    void OnShowDownloadRemoteAssets();
    void OnShowTutorial();
    void OnShowSpeechRecognition();
    void OnShowCenterScreenHud();
    void OnHideCenterScreenHud();
    void OnNavigateToGuessPictureMatch();
    void OnNavigateToGuessPictureResult();
    void OnGuessPictureMatchStatusChanged(GuessPictureMatchStatus status);
    void OnShowHeadingWindow(IZelMainHeadingPanelDataBinding* binding);
    void OnHideHeadingWindow();
    void OnKnowledgePlaceMarkerSelectionChanged(ZelPlaceMarker* marker, bool oceanic, ZelSelectionEventData& selection);
    void OnDinosaurPlaceMarkerSelectionChanged(ZelDinosaurPlaceMarker* marker, ZelSelectionEventData& selection);
    void OnGeoPlaceItemSelectionChanged(ZelGeoPlaceItem* item, ZelSelectionEventData& selection);
    void OnThemeChangeBegan(eEarthTheme theme);
    void OnPrimordialThemeIsAboutToChangeMap(ePrimordialEarthGeochronologicMapType map, float delay);
    void OnWechatAuthResponse(ZelWechatAuthResponseData& response);
    void OnCurrentUserDeleted(const std::string& userId);
    void OnCurrentUserLoggedOut(const std::string& userId);

    zel::engine::AssetHandle<zel::engine::TextAsset> videoSettingsLoad_;
};

}  // namespace zel
