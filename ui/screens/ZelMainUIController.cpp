/*
 * Turns app-wide signals into windows and panels on two UI frames: the root frame for ordinary
 * screens and the video frame for full-screen media. At start a routine waits for the root frame
 * and then for the video frame, hooking each frame's camera onto the main camera, and the scene
 * stays behind a black mask until it reports that it has started. The base's requests to open,
 * close or hide a screen are offered to the video frame first and fall through to the root frame's
 * handling. Several handlers answer one signal by sending another that is also heard here, so a
 * step can be triggered from outside or from this class alike.
 */
#include "ui/screens/ZelMainUIController.h"

#include "engine/assets/AssetDelivery.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "frame/ZelConstants.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelExtensions.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSceneHooks.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"
#include "ui/screens/ZelMainHeadingWindowController.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/frame/ZelScreenIds.h"

using namespace zel::engine;
namespace ext = zel::UIFrameExtensions;

namespace zel {

namespace {

// Appends a camera to a base camera's overlay stack once.
void AppendOverlay(Camera* base, Camera* overlay) {
    // A missing camera on either side makes this a no-op, so callers may pass the result of a
    // lookup unchecked. A camera is also kept out of its own stack.
    if (!base || !overlay || base == overlay) return;
    // The test is made per base: the same UI camera may stand once in the main camera's stack and
    // once in the turn table's. A reference whose camera is gone yields null and can't match,
    // since the overlay is known not to be null here.
    for (const WeakRef<Camera>& c : base->overlayStack)
        if (c.Get() == overlay) return;
    overlay->isOverlay = true;
    base->overlayStack.emplace_back(overlay);
}

// Null while no turn table is hooked in. AppendOverlay accepts that, so calls for the turn table's
// stack then do nothing.
Camera* TurnTableCamera() {
    IZelTurnTableSceneClient* turnTable = ZelSceneHooks::turnTable.Get();
    return turnTable ? turnTable->TurnTableCamera() : nullptr;
}

// A copy of the caller's record, so the history keeps what the window was opened with.
template <class Record>
std::shared_ptr<IScreenProperties> Copy(Record& record) {
    // Signals hand records over by reference, often to an object on the sender's stack, while the
    // window needs its record beyond the call. The copy is made with the type named at the call,
    // so that type has to be complete here.
    return std::make_shared<Record>(record);
}

// A record whose type a higher folder defines.
template <class Record>
std::shared_ptr<IScreenProperties> RecordOf(Record& record) {
    // Leaves the copying to ZelWindowRecords, since std::make_shared can't construct a type that
    // is only declared here. Use it instead of Copy for such records.
    return ZelWindowRecords<Record>::Make(record);
}

// The frame stores the pending window under its device-specific id, so that id is turned back into
// the universal one before the comparison. With no pending window, or an id that can't be
// converted, the answer is false and the window opens with its usual animation.
bool IsDetailsWindowReplacingItself(const UIFrame& frame, const char* universalId) {
    std::string universal;
    return !frame.pendingCloseWindowId.empty() && ZelDeviceManager::GetUniversalScreenId(frame.pendingCloseWindowId, universal) &&
           universal == universalId;
}

}  // namespace

// Names the settings of the root frame for each device type. The video frame has its own pair of
// keys, chosen in OnCreated.
ZelMainUIController::ZelMainUIController() {
    phoneUISettings = "Phone_MainUISettings";
    padUISettings = "Pad_MainUISettings";
}

void ZelMainUIController::OnCreated() {
    ZelUIController::OnCreated();
    const std::string& key = ZelDeviceManager::IsPad ? padVideoUISettings : phoneVideoUISettings;
    // The handle is kept in a member because OnDestroyed has to release it.
    videoSettingsLoad_ = AssetDelivery::Get().LoadAsset<TextAsset>(key);
    // The load may finish after this object is gone, so the callback holds a weak reference and
    // does nothing if it no longer resolves.
    WeakRef<ZelMainUIController> self(this);
    videoSettingsLoad_.Completed([self](const AssetHandle<TextAsset>& result) {
        if (ZelMainUIController* controller = self.Get()) controller->CompletedLoadingVideoUISettings(result);
    });
}

void ZelMainUIController::OnDestroyed() {
    // Released ahead of the base's teardown, while this class's own state is still intact.
    videoSettingsLoad_.Release();
    ZelUIController::OnDestroyed();
}

// Storing the frame is what lets StartRoutine past its second wait. The key is passed along with
// the result and has to be picked by the same device test as in OnCreated.
void ZelMainUIController::CompletedLoadingVideoUISettings(const AssetHandle<TextAsset>& result) {
    // A failed load leaves the video frame unbuilt: the scene then never starts.
    if (UIFrame* frame = BuildFrameFromSettings(result, ZelDeviceManager::IsPad ? padVideoUISettings : phoneVideoUISettings)) videoUIFrame = frame;
}

// The waiting is done by a routine because both frames are built at a time not known here.
void ZelMainUIController::OnStarted() { StartRoutineWhenActive(StartRoutine()); }

// Checks once a frame, the root frame strictly before the video frame. If the video frame were
// built first, its step would still wait, so the root UI camera is hooked in and the black mask
// raised before the video camera is added.
Routine ZelMainUIController::StartRoutine() {
    while (!rootUIFrame) co_await NextFrame();
    OnStartRootUIFrameReady();
    while (!videoUIFrame) co_await NextFrame();
    OnStartVideoUIFrameReady();
}

void ZelMainUIController::OnStartRootUIFrameReady() {
    // The UI camera draws as an overlay of the main camera. The turn table's camera gets it
    // separately in OnGameSceneIsPreparingForStart.
    AppendOverlay(Camera::Main(), uiCamera.Get());
    // The home bars, where this device's settings list them.
    for (const char* bar : {ZelScreenIds::Main_Home_TopBar_Panel, ZelScreenIds::Main_Home_BottomBar_Panel}) {
        // The registration lookup fills in the kind, which isn't needed here: a bar that this
        // device's settings don't list is simply skipped.
        ScreenKind kind = ScreenKind::None;
        if (ext::IsDeviceSpecificScreenRegistered(*RootFrame(), bar, kind)) ShowPanel(bar);
    }
    // The scene starts behind a black screen.
    SetMaskColor({0, 0, 0, 1});
}

void ZelMainUIController::OnStartVideoUIFrameReady() {
    // The camera is looked up by its child name in the built frame. Without such a child nothing
    // is appended, but the frame still counts as ready.
    if (Transform* camera = videoUIFrame->GetTransform().Find("UICamera")) videoUiCamera = camera->GetGameObject().GetComponent<Camera>();
    AppendOverlay(Camera::Main(), videoUiCamera.Get());
    // Set last, so that whoever reads the flag finds the camera already looked up and stacked.
    videoUiIsReady = true;
}

// ---- Requests of the base ----

void ZelMainUIController::OnNavigateToWindow(const std::string& universalId) {
    // Where the screen is registered decides which frame handles it. Once the video frame knows
    // the id, the request ends there: a screen of the wrong kind is logged and not passed on to
    // the root frame.
    ScreenKind kind = ScreenKind::None;
    if (UIFrame* video = VideoFrame(); video && ext::IsDeviceSpecificScreenRegistered(*video, universalId, kind)) {
        if (kind == ScreenKind::Window)
            ext::OpenDeviceSpecificWindow(*video, universalId, true);
        else
            Log::Error("Tried to open Screen id " + universalId + " but it's not registered as Window!");
        return;
    }
    // Ids the video frame doesn't know, and requests made before that frame exists, take the
    // base's path.
    ZelUIController::OnNavigateToWindow(universalId);
}

void ZelMainUIController::OnRequestCloseCurrentWindow() {
    // An open video window is closed first, and the request stops there. With one window open on
    // each frame, the first request closes the video window and the second reaches the base.
    if (UIFrame* video = VideoFrame(); video && video->IsAnyWindowOpen()) {
        video->CloseCurrentWindow(true);
        return;
    }
    ZelUIController::OnRequestCloseCurrentWindow();
}

void ZelMainUIController::OnRequestCloseWindow(const std::string& universalId) {
    ScreenKind kind = ScreenKind::None;
    // Routed as in OnNavigateToWindow: registration on the video frame settles it, whether or not
    // the window is open at the moment.
    if (UIFrame* video = VideoFrame(); video && ext::IsDeviceSpecificScreenRegistered(*video, universalId, kind)) {
        if (kind == ScreenKind::Window)
            ext::CloseDeviceSpecificWindow(*video, universalId, true);
        else
            Log::Error("Tried to close Screen id " + universalId + " but it's not registered as Window!");
        return;
    }
    ZelUIController::OnRequestCloseWindow(universalId);
}

void ZelMainUIController::OnRequestHidePanel(const std::string& universalId) {
    ScreenKind kind = ScreenKind::None;
    // The same routing for panels, so here a window's id is the wrong kind and is logged.
    if (UIFrame* video = VideoFrame(); video && ext::IsDeviceSpecificScreenRegistered(*video, universalId, kind)) {
        if (kind == ScreenKind::Panel)
            ext::HideDeviceSpecificPanel(*video, universalId, true);
        else
            Log::Error("Tried to close Screen id " + universalId + " but it's not registered as Panel!");
        return;
    }
    ZelUIController::OnRequestHidePanel(universalId);
}

bool ZelMainUIController::IsAnyWindowOpen() {
    UIFrame* video = VideoFrame();
    // Both frames have to be free of windows before the answer is false; a video frame that isn't
    // built yet counts as free.
    return ZelUIController::IsAnyWindowOpen() || (video && video->IsAnyWindowOpen());
}

// ---- Helpers ----

void ZelMainUIController::Open(const char* universalId, std::shared_ptr<IScreenProperties> properties, bool animate) {
    // Before the root frame exists the request is dropped and its record with it; nothing is
    // queued for later.
    if (UIFrame* frame = RootFrame()) ext::OpenDeviceSpecificWindow(*frame, universalId, std::move(properties), animate);
}

void ZelMainUIController::OpenDetails(const char* universalId, std::shared_ptr<IScreenProperties> properties) {
    // Meant for details windows, which can be opened again for another record while the old one is
    // still closing. Open would animate that step as well.
    UIFrame* frame = RootFrame();
    if (!frame) return;
    // A details window that steps to its neighbour replaces itself without animation.
    const bool animate = !IsDetailsWindowReplacingItself(*frame, universalId);
    ext::OpenDeviceSpecificWindow(*frame, universalId, std::move(properties), animate);
}

void ZelMainUIController::ShowPanel(const char* universalId) {
    if (UIFrame* frame = RootFrame()) ext::ShowDeviceSpecificPanel(*frame, universalId, true);
}

void ZelMainUIController::HidePanel(const char* universalId) {
    if (UIFrame* frame = RootFrame()) ext::HideDeviceSpecificPanel(*frame, universalId, true);
}

void ZelMainUIController::Toast(const std::string& text) { Signals::Get<ShowToastMessagePanelSignal>().Dispatch(text); }

// ---- Mask ----

void ZelMainUIController::SetMaskColor(Color color) {
    // Puts the shared mask panel up in the given colour at once, with both sets of fade parameters
    // left at their defaults. An alpha of 1 covers the screen and 0 lets all of it show through.
    UIFrame* frame = RootFrame();
    if (!frame) return;
    auto properties = std::make_shared<ZelCommonPureMaskPanelProperties>(color, false, ZelCommonPureMaskFadeOutParameters{}, false,
                                                                          ZelCommonPureMaskFadeInParameters{});
    ext::ShowDeviceSpecificPanel(*frame, ZelScreenIds::Common_PureMask_Panel, std::move(properties), true);
}

void ZelMainUIController::FadeOutMask(float duration, std::function<void()> action) {
    // Fades to black with alpha 0, so the mask becomes transparent without passing through another
    // colour. The action travels with the signal, because the panel that does the fading is the
    // one that knows when it ends.
    ZelCommonPureMaskFadeOutParameters parameters({0, 0, 0, 0}, duration, true);
    Signals::Get<PureMaskPanelStartFadeOutSignal>().Dispatch(parameters, action);
}

// Both mask requests replace the panel's colour in one step. Clearing gives the panel an alpha of
// 0 and leaves it open rather than hiding it.
void ZelMainUIController::OnRequestMaskDarkNow() { SetMaskColor({0, 0, 0, 1}); }

void ZelMainUIController::OnRequestMaskClearNow() { SetMaskColor({0, 0, 0, 0}); }

// ---- Scene start ----

void ZelMainUIController::OnGameSceneIsPreparingForStart() { AppendOverlay(TurnTableCamera(), uiCamera.Get()); }

void ZelMainUIController::OnGameSceneHasStarted() {
    WeakRef<ZelMainUIController> self(this);
    // Lifts the black screen raised in OnStartRootUIFrameReady. The callback runs when the fade is
    // over, so it holds the controller weakly in case it is gone by then.
    FadeOutMask(gameLaunchDarkScreenFadeOutTime, [self] {
        if (ZelMainUIController* controller = self.Get()) controller->OnGameLaunchMaskFadedOut();
    });
}

void ZelMainUIController::OnGameLaunchMaskFadedOut() {
    // Sent before the consent test, so listeners hear of it at every launch, whether or not the
    // prompt follows.
    Signals::Get<PureMaskPanelFadedOutAtGameLaunchSignal>().Dispatch();
    // Asked at every start until it is accepted.
    if (ZelPlayerPrefUtils::HasSignedAgreement()) return;
    // Accepting records the consent and announces it. Refusing quits and records nothing, so the
    // same prompt is back at the next start.
    ZelOverlayScrollMessageWindowController::Builder()
        .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons_Ok_Cancel)
        .SetUseRichTextMesh(true)
        .SetTitle("用户隐私协议")
        .SetMessage(ZelUtils::GetPrivacyMessage())
        .SetLeftButtonText("同意")
        .SetRightButtonText("拒绝")
        .SetLeftButtonAction([] {
            // Stored before the signal goes out, so its listeners already run with the consent on
            // record.
            ZelPlayerPrefUtils::SetPrivacyHasSigned();
            Signals::Get<UserHasSignedPrivacyAtGameLaunch>().Dispatch();
        })
        .SetRightButtonAction([] { Application::Quit(); })
        .DispatchSignal();
}

void ZelMainUIController::OnScreenShotControllerRequestSetUp(Camera* camera) {
    // Added to both stacks so that this camera's output is there whether the main view or the turn
    // table is drawing. Without a turn table the second call does nothing.
    AppendOverlay(Camera::Main(), camera);
    AppendOverlay(TurnTableCamera(), camera);
}

void ZelMainUIController::OnRequestCanvasToScreenSpaceOverlay() {
    ui::Canvas* canvas = rootUICanvas.Get();
    // Already being in overlay mode makes a repeated request harmless: there is nothing left to
    // change.
    if (!canvas || canvas->renderMode == ui::RenderMode::ScreenSpaceOverlay) return;
    // In this mode the canvas is drawn straight onto the screen, so its camera reference is
    // dropped; OnRestoreCanvasRenderMode sets it again from uiCamera.
    canvas->renderMode = ui::RenderMode::ScreenSpaceOverlay;
    canvas->worldCamera = nullptr;
}

void ZelMainUIController::OnRestoreCanvasRenderMode() {
    ui::Canvas* canvas = rootUICanvas.Get();
    // A frame without a camera of its own keeps drawing over the screen.
    if (!canvas || !uiCamera || canvas->renderMode == ui::RenderMode::ScreenSpaceCamera) return;
    // The camera comes from uiCamera and not from a remembered value, because the overlay request
    // cleared the one the canvas had.
    canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = uiCamera;
}

// ---- Full-screen media ----

void ZelMainUIController::StartPlace2dFullScreen(ZelMainPlace2dFullScreenWindowProperties::Record record, bool descIsChinese) {
    // The screen goes dark at once and the window follows half a second later, so the change from
    // the scene to the media happens behind the mask.
    Signals::Get<RequestPureMaskPanelDarkNowSignal>().Dispatch();
    // Content records live for the whole run.
    behaviourExtensions::DelayedExecute(*this, 0.5f, [record, descIsChinese] {
        // Built when the delay is over and passed by reference to this stack object.
        // OnNavigateToPlace2dFullScreenWindow copies it, so the window's record outlives the
        // lambda.
        ZelMainPlace2dFullScreenWindowProperties properties(record, descIsChinese);
        Signals::Get<NavigateToPlace2dFullScreenWindowSignal>().Dispatch(properties);
    });
}

// A knowledge place brings its own choice of description language. The three other kinds of
// content pass true, so their descriptions are taken as Chinese.
void ZelMainUIController::OnKnowledgePlace2dStarted(ZelPlaceData& place, bool descIsChinese) { StartPlace2dFullScreen(&place, descIsChinese); }
void ZelMainUIController::OnGeoPlace2dStarted(ZelGeoPlaceData& place) { StartPlace2dFullScreen(&place, true); }
void ZelMainUIController::OnDinosaur2dStarted(ZelDinosaurPlaceData& dinosaur) { StartPlace2dFullScreen(&dinosaur, true); }
void ZelMainUIController::OnMapEvent2dStarted(ZelPrimordialMapEventData& event) { StartPlace2dFullScreen(&event, true); }

// The historical counterpart of StartPlace2dFullScreen, with the same dark screen and half-second
// wait but its own record type and window.
void ZelMainUIController::OnHistoricalVideoStarted(ZelHistoricalPlaceData& place) {
    Signals::Get<RequestPureMaskPanelDarkNowSignal>().Dispatch();
    // The lambda captures this pointer, so the window gets the content record itself after the
    // delay and not a copy made now.
    ZelHistoricalPlaceData* record = &place;
    behaviourExtensions::DelayedExecute(*this, 0.5f, [record] {
        ZelMainHistoricalPlaceVideoWindowProperties properties(*record);
        Signals::Get<NavigateToHistoricalPlaceVideoWindowSignal>().Dispatch(properties);
    });
}

void ZelMainUIController::OnNavigateToPlace2dFullScreenWindow(ZelMainPlace2dFullScreenWindowProperties& properties) {
    // Media windows open on the video frame, which is why this doesn't go through Open. If that
    // frame was never built the request has no effect.
    if (UIFrame* video = VideoFrame())
        ext::OpenDeviceSpecificWindow(*video, ZelScreenIds::Main_Place2dFullScreen_Window, Copy(properties), true);
}

void ZelMainUIController::OnNavigateToHistoricalPlaceVideoWindow(ZelMainHistoricalPlaceVideoWindowProperties& properties) {
    // The record is copied here because the sender's object goes away as soon as the signal
    // returns.
    if (UIFrame* video = VideoFrame())
        ext::OpenDeviceSpecificWindow(*video, ZelScreenIds::Main_HistoricalPlaceVideo_Window, Copy(properties), true);
}

// Unlike the media windows, this one opens without a delay, since the properties belong to the
// caller and are used within the call. The mask stays dark for 0.2 seconds while the window is set
// up and then takes 0.5 to fade, so the view is clear after about 0.7 seconds.
void ZelMainUIController::OnTurnTableFullScreenStarted(ZelMainKnowledgeFullScreenTurnTableWindowProperties& properties) {
    Signals::Get<RequestPureMaskPanelDarkNowSignal>().Dispatch();
    Signals::Get<NavigateToKnowledgeFullScreenTurnTableWindowSignal>().Dispatch(properties);
    WeakRef<ZelMainUIController> self(this);
    // The delayed step needs the controller itself, so it is held weakly and checked before the
    // fade.
    behaviourExtensions::DelayedExecute(*this, 0.2f, [self] {
        if (ZelMainUIController* controller = self.Get()) controller->FadeOutMask(0.5f);
    });
}

// ---- Navigation ----

void ZelMainUIController::OnNavigateToMainSetting(ZelNewWindowProperties& p) { Open(ZelScreenIds::Main_Settings_Window, Copy(p)); }
void ZelMainUIController::OnNavigateToKnowledgeCategory(ZelNewWindowProperties& p) { Open(ZelScreenIds::Main_KnowledgeCategory_Window, Copy(p)); }
// This record's type is defined in a higher folder, so it goes through RecordOf where the
// neighbouring handlers use Copy.
void ZelMainUIController::OnNavigateToKnowledgeItemWindow(ZelMainKnowledgeItemWindowProperties& p) {
    Open(ZelScreenIds::Main_KnowledgeItem_Window, RecordOf(p));
}
void ZelMainUIController::OnNavigateToKnowledgeCountryItemWindow() {
    // The signal carries no record, so the window gets a fresh one with default values.
    Open(ZelScreenIds::Main_KnowledgeCountryItem_Window, std::make_shared<ZelNewWindowProperties>());
}
void ZelMainUIController::OnNavigateToKnowledgeCountryDetails(ZelMainKnowledgeCountryDetailsWindowProperties& p) {
    // Details windows go through OpenDetails, so that moving from one entry to its neighbour swaps
    // the content without a closing and opening animation.
    OpenDetails(ZelScreenIds::Main_KnowledgeCountryDetails_Window, Copy(p));
}
void ZelMainUIController::OnNavigateToKnowledgePlaceDetails(ZelMainKnowledgePlaceDetailsWindowProperties& p) {
    OpenDetails(ZelScreenIds::Main_KnowledgePlaceDetails_Window, Copy(p));
}
void ZelMainUIController::OnNavigateToGeoPlaceDetails(ZelMainGeoPlaceDetailsWindowProperties& p) {
    OpenDetails(ZelScreenIds::Main_GeoPlaceDetails_Window, Copy(p));
}
void ZelMainUIController::OnNavigateToHistoricalPlaceDetails(ZelMainHistoricalPlaceDetailsWindowProperties& p) {
    OpenDetails(ZelScreenIds::Main_HistoricalPlaceDetails_Window, Copy(p));
}
void ZelMainUIController::OnNavigateToDinosaurPlaceDetails(ZelMainDinosaurPlaceDetailsWindowProperties& p) {
    OpenDetails(ZelScreenIds::Main_DinosaurPlaceDetails_Window, Copy(p));
}
void ZelMainUIController::OnNavigateToPrimordialMapEventDetails(ZelMainPrimordialMapEventDetailsWindowProperties& p) {
    OpenDetails(ZelScreenIds::Main_PrimordialMapEventDetails_Window, Copy(p));
}

void ZelMainUIController::OnNavigateToFullScreenTurnTable(ZelMainKnowledgeFullScreenTurnTableWindowProperties& p) {
    // The home bars leave before the window opens, so that the turn table has the whole screen.
    // OnExitFullScreenTurnTable is the counterpart that brings them back.
    HidePanel(ZelScreenIds::Main_Home_TopBar_Panel);
    HidePanel(ZelScreenIds::Main_Home_BottomBar_Panel);
    Open(ZelScreenIds::Main_KnowledgeTurnTableFull_Window, Copy(p));
}

// Who asked for the turn table and the object passed along make no difference here: the bars
// return either way. Closing the window itself is not part of this step.
void ZelMainUIController::OnExitFullScreenTurnTable(ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes::eFullScreenTurnTableRequester,
                                                    GameObject*) {
    ShowPanel(ZelScreenIds::Main_Home_TopBar_Panel);
    ShowPanel(ZelScreenIds::Main_Home_BottomBar_Panel);
}

void ZelMainUIController::OnNavigateToMiniGameSelection() {
    Open(ZelScreenIds::Main_MiniGameSelection_Window, std::make_shared<ZelNewWindowProperties>());
}
void ZelMainUIController::OnNavigateToQuizEntrance(ZelNewWindowProperties& p) { Open(ZelScreenIds::Main_QuizEntrance_Window, Copy(p)); }
void ZelMainUIController::OnNavigateToQuizMatch(ZelMainQuizMatchWindowProperties& p) { Open(ZelScreenIds::Main_QuizMatch_Window, RecordOf(p)); }
// The result windows are opened without a record from the signal, as it carries none.
void ZelMainUIController::OnNavigateToChallengeQuizResult() { Open(ZelScreenIds::Main_QuizChallengeResult_Window); }
void ZelMainUIController::OnNavigateToPracticeQuizResult() { Open(ZelScreenIds::Main_QuizPracticeResult_Window); }
void ZelMainUIController::OnShowPracticeQuizSettingSelect(ZelMainPracticeQuizSettingSelectWindowProperties& p) {
    // Another record type from a higher folder, hence RecordOf.
    Open(ZelScreenIds::Main_OverlayPracticeQuizSettingSelect_Window, RecordOf(p));
}
void ZelMainUIController::OnNavigateToHistoryTimeline() {
    Open(ZelScreenIds::Main_HistoryTimeline_Window, std::make_shared<ZelNewWindowProperties>());
}
void ZelMainUIController::OnNavigateToPrimordialTimeline() {
    Open(ZelScreenIds::Main_PrimordialTimeline_Window, std::make_shared<ZelNewWindowProperties>());
}
void ZelMainUIController::OnNavigateToPrimordialDinosaurItem() {
    Open(ZelScreenIds::Main_PrimordialDinosaurItem_Window, std::make_shared<ZelNewWindowProperties>());
}
void ZelMainUIController::OnShowDinosaurCard(ZelDinosaurPlaceData& dinosaur) {
    // The signal brings the dinosaur itself rather than a window record, so the record is built
    // around it here.
    Open(ZelScreenIds::Main_OverlayDinosaurCard_Window, std::make_shared<ZelMainOverlayDinosaurCardWindowProperties>(dinosaur));
}
void ZelMainUIController::OnNavigateToRedeem() { Open(ZelScreenIds::Main_Redeem_Window, std::make_shared<ZelNewWindowProperties>()); }
void ZelMainUIController::OnNavigateToPatron() { Open(ZelScreenIds::Main_Patron_Window); }

void ZelMainUIController::OnShowDownloadRemoteAssets() {
    UIFrame* frame = RootFrame();
    // The signal may be sent again while the window is up; the test keeps a second request from
    // opening it once more.
    if (!frame || ext::IsDeviceSpecificWindowOpen(*frame, ZelScreenIds::Main_OverlayDownloadRemoteAsset_Window)) return;
    Open(ZelScreenIds::Main_OverlayDownloadRemoteAsset_Window);
}

void ZelMainUIController::OnShowTutorial() { Open(ZelScreenIds::Main_OverlayTutorial_Window); }
void ZelMainUIController::OnShowSpeechRecognition() { Open(ZelScreenIds::Main_OverlaySpeechRecognition_Window); }
void ZelMainUIController::OnShowCenterScreenHud() { ShowPanel(ZelScreenIds::Main_OverlayCenterScreenHudPanel); }

void ZelMainUIController::OnHideCenterScreenHud() {
    UIFrame* frame = RootFrame();
    // Hidden only if it is open, so a hide request without a matching show has no effect.
    if (frame && ext::IsDeviceSpecificPanelOpen(*frame, ZelScreenIds::Main_OverlayCenterScreenHudPanel))
        HidePanel(ZelScreenIds::Main_OverlayCenterScreenHudPanel);
}

void ZelMainUIController::OnNavigateToGuessPictureMatch() {
    Open(ZelScreenIds::Main_GuessPictureMatch_Window, std::make_shared<ZelNewWindowProperties>());
}
void ZelMainUIController::OnNavigateToGuessPictureResult() { Open(ZelScreenIds::Main_GuessPictureResult_Window); }

// Reacts to a single status and ignores the others. It sends the navigation signal instead of
// opening the window directly, so this way in and an outside request both end in
// OnNavigateToGuessPictureMatch.
void ZelMainUIController::OnGuessPictureMatchStatusChanged(GuessPictureMatchStatus status) {
    // GameWaitingToStart
    if (static_cast<int>(status) == 1) Signals::Get<NavigateToMiniGameGuessPictureMatchWindowSignal>().Dispatch();
}

// Shows the heading for one binding. A window left from the previous selection is closed first
// without animation, so the new one doesn't have to wait for the old one to leave.
void ZelMainUIController::OnShowHeadingWindow(IZelMainHeadingPanelDataBinding* binding) {
    UIFrame* frame = RootFrame();
    if (!frame) return;
    // A new selection rebuilds the window at once.
    if (ext::IsDeviceSpecificWindowOpen(*frame, ZelScreenIds::Main_Heading_Window))
        ext::CloseDeviceSpecificWindow(*frame, ZelScreenIds::Main_Heading_Window, false);
    // Without a binding the window is opened with a null record instead of one wrapped around a
    // null pointer.
    std::shared_ptr<IScreenProperties> record = binding ? std::make_shared<ZelMainHeadingPanelProperties>(binding) : nullptr;
    Open(ZelScreenIds::Main_Heading_Window, std::move(record));
}

void ZelMainUIController::OnHideHeadingWindow() {
    UIFrame* frame = RootFrame();
    // Tested first because deselection signals also arrive when no heading was shown, for example
    // after a selection made from a list.
    if (frame && ext::IsDeviceSpecificWindowOpen(*frame, ZelScreenIds::Main_Heading_Window))
        ext::CloseDeviceSpecificWindow(*frame, ZelScreenIds::Main_Heading_Window, true);
}

void ZelMainUIController::OnKnowledgePlaceMarkerSelectionChanged(ZelPlaceMarker* marker, bool, ZelSelectionEventData& selection) {
    // A null marker means the selection was cleared. This is tested before the source of the
    // selection, so the heading disappears even when the program and not a tap cleared it.
    if (!marker) {
        Signals::Get<HideHeadingWindowSignal>().Dispatch();
        return;
    }
    // A selection from a list or from the program flies the globe but shows no heading window.
    if (!selection.IsTap()) return;
    // A marker is its own heading binding.
    IZelMainHeadingPanelDataBinding* binding = marker;
    // Sent as a signal rather than called directly, so other listeners of the heading window learn
    // of it too; this class hears it as well and opens the window in OnShowHeadingWindow.
    Signals::Get<ShowHeadingWindowSignal>().Dispatch(binding);
}

// Follows the rules for knowledge markers: clearing hides the heading whatever the source, and a
// new marker shows it after a tap.
void ZelMainUIController::OnDinosaurPlaceMarkerSelectionChanged(ZelDinosaurPlaceMarker* marker, ZelSelectionEventData& selection) {
    if (!marker) {
        Signals::Get<HideHeadingWindowSignal>().Dispatch();
        return;
    }
    if (!selection.IsTap()) return;
    // The conversion to the interface is made here because the signal carries a binding pointer,
    // whatever kind of marker stands behind it.
    IZelMainHeadingPanelDataBinding* binding = marker;
    Signals::Get<ShowHeadingWindowSignal>().Dispatch(binding);
}

// A cleared selection, which arrives as a null item, does nothing here, and neither does any
// selection while the service that opens the details is unset.
void ZelMainUIController::OnGeoPlaceItemSelectionChanged(ZelGeoPlaceItem* item, ZelSelectionEventData&) {
    // Geography places open their details directly, whatever the source.
    if (const auto& navigate = ZelMainUIServices::Get().navigateToGeoPlaceDetails; item && navigate) navigate(item);
}

void ZelMainUIController::OnThemeChangeBegan(eEarthTheme theme) {
    UIFrame* frame = RootFrame();
    if (!frame) return;
    // Pairs each overlay panel with the one theme it belongs to. A further theme with its own
    // overlay needs just another row here.
    const std::pair<const char*, eEarthTheme> overlays[] = {
        {ZelScreenIds::Main_Home_HistoryThemeScreenSpaceOverlays_Panel, eEarthTheme::HistoryEarth},
        {ZelScreenIds::Main_Home_PrimordialThemeScreenSpaceOverlays_Panel, eEarthTheme::PrimordialEarth},
    };
    for (auto [panel, own] : overlays) {
        // The present state is read so that a panel is touched only when it has to change. Going
        // to HistoryEarth shows the history panel and hides the primordial one if it is up; a
        // theme outside the table hides both, and repeating the current theme changes nothing.
        const bool shown = ext::IsDeviceSpecificPanelOpen(*frame, panel);
        if (theme == own && !shown) ShowPanel(panel);
        if (theme != own && shown) HidePanel(panel);
    }
}

void ZelMainUIController::OnPrimordialThemeIsAboutToChangeMap(ePrimordialEarthGeochronologicMapType map, float) {
    const auto& unitName = ZelMainUIServices::Get().geologicUnitName;
    // With the name service unset the unit is an empty string, and the toast then shows just the
    // words for "switched to".
    const std::string unit = unitName ? unitName(map) : std::string();
    Toast("切换至" + unit);
}

void ZelMainUIController::OnWechatAuthResponse(ZelWechatAuthResponseData& response) {
    const auto& valid = ZelMainUIServices::Get().isValidSignIn;
    // Success is reported only if the validator is there and accepts the response; without it the
    // toast reports a failed login.
    Toast(valid && valid(response) ? "登录成功" : "登录失败");
}

void ZelMainUIController::OnCurrentUserDeleted(const std::string&) { Toast(ZelConstants::kAccountDeletedMessage); }
// Gives the message only. The settings window listens to the same signal and redraws its own rows.
void ZelMainUIController::OnCurrentUserLoggedOut(const std::string&) { Toast(ZelConstants::kLoggedOutMessage); }

// ---- Listeners ----

void ZelMainUIController::AddListeners() {
    // The base adds its own listeners first; those below are the ones this class needs in
    // addition.
    ZelUIController::AddListeners();
    using C = ZelMainUIController;
    Signals::Get<GameSceneIsPreparingForStart>().AddListener(this, &C::OnGameSceneIsPreparingForStart);
    Signals::Get<GameSceneHasStarted>().AddListener(this, &C::OnGameSceneHasStarted);
    // StartPlace2dFullScreen, OnHistoricalVideoStarted and OnTurnTableFullScreenStarted send the
    // dark request themselves, so their masks depend on this registration.
    Signals::Get<RequestPureMaskPanelDarkNowSignal>().AddListener(this, &C::OnRequestMaskDarkNow);
    Signals::Get<RequestPureMaskPanelClearNowSignal>().AddListener(this, &C::OnRequestMaskClearNow);
    Signals::Get<KnowledgePlacePlay2dFullScreenStartedSignal>().AddListener(this, &C::OnKnowledgePlace2dStarted);
    Signals::Get<GeoPlacePlay2dFullScreenStartedSignal>().AddListener(this, &C::OnGeoPlace2dStarted);
    Signals::Get<DinosaurPlacePlay2dFullScreenStartedSignal>().AddListener(this, &C::OnDinosaur2dStarted);
    Signals::Get<PrimordialMapEventPlay2dFullScreenStartedSignal>().AddListener(this, &C::OnMapEvent2dStarted);
    Signals::Get<HistoricalPlacePlayVideoStartedSignal>().AddListener(this, &C::OnHistoricalVideoStarted);
    Signals::Get<KnowledgePlacePlay2dFullScreenEndedSignal>().AddListener(this, &C::OnKnowledgePlace2dEnded);
    Signals::Get<GeoPlacePlay2dFullScreenEndedSignal>().AddListener(this, &C::OnGeoPlace2dEnded);
    Signals::Get<DinosaurPlacePlay2dFullScreenEndedSignal>().AddListener(this, &C::OnDinosaur2dEnded);
    Signals::Get<PrimordialMapEventPlay2dFullScreenEndedSignal>().AddListener(this, &C::OnMapEvent2dEnded);
    Signals::Get<HistoricalPlacePlayVideoEndedSignal>().AddListener(this, &C::OnHistoricalVideoEnded);
    Signals::Get<KnowledgePlaceTurnTableFullScreenStartedSignal>().AddListener(this, &C::OnTurnTableFullScreenStarted);
    Signals::Get<KnowledgePlaceTurnTableFullScreenEndedSignal>().AddListener(this, &C::OnTurnTableFullScreenEnded);
    // This and the next signal are sent from the delayed lambdas above. Without the two
    // registrations the screen would go dark and no media window would follow.
    Signals::Get<NavigateToPlace2dFullScreenWindowSignal>().AddListener(this, &C::OnNavigateToPlace2dFullScreenWindow);
    Signals::Get<NavigateToHistoricalPlaceVideoWindowSignal>().AddListener(this, &C::OnNavigateToHistoricalPlaceVideoWindow);
    Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().AddListener(this, &C::OnScreenShotControllerRequestSetUp);
    Signals::Get<RequestMainUICanavsRenderModeToScreenSpaceOverlaySignal>().AddListener(this, &C::OnRequestCanvasToScreenSpaceOverlay);
    Signals::Get<RestoreMainUICanvasRenderModeSignal>().AddListener(this, &C::OnRestoreCanvasRenderMode);
    Signals::Get<NavigateToMainSettingSignal>().AddListener(this, &C::OnNavigateToMainSetting);
    Signals::Get<NavigateToKnowledgeCategorySignal>().AddListener(this, &C::OnNavigateToKnowledgeCategory);
    Signals::Get<NavigateToKnowledgeItemWindowSignal>().AddListener(this, &C::OnNavigateToKnowledgeItemWindow);
    Signals::Get<NavigateToKnowledgeCountryItemWindowSignal>().AddListener(this, &C::OnNavigateToKnowledgeCountryItemWindow);
    Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().AddListener(this, &C::OnNavigateToKnowledgeCountryDetails);
    Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().AddListener(this, &C::OnNavigateToKnowledgePlaceDetails);
    Signals::Get<NavigatetoGeoPlaceDetailsWindowSignal>().AddListener(this, &C::OnNavigateToGeoPlaceDetails);
    Signals::Get<NavigatetoHistoricalPlaceDetailsWindowSignal>().AddListener(this, &C::OnNavigateToHistoricalPlaceDetails);
    Signals::Get<NavigateToDinosaurPlaceDetailsWindowSignal>().AddListener(this, &C::OnNavigateToDinosaurPlaceDetails);
    Signals::Get<NavigateToPrimordialMapEventDetailsWindowSignal>().AddListener(this, &C::OnNavigateToPrimordialMapEventDetails);
    // Also sent from OnTurnTableFullScreenStarted, which relies on this handler to hide the bars
    // and open the window.
    Signals::Get<NavigateToKnowledgeFullScreenTurnTableWindowSignal>().AddListener(this, &C::OnNavigateToFullScreenTurnTable);
    Signals::Get<ExitFullScreenTurnTableSignal>().AddListener(this, &C::OnExitFullScreenTurnTable);
    Signals::Get<NavigateToMiniGameSelectionWindowSignal>().AddListener(this, &C::OnNavigateToMiniGameSelection);
    Signals::Get<NavigateToQuizEntranceWindowSignal>().AddListener(this, &C::OnNavigateToQuizEntrance);
    Signals::Get<NavigateToQuizMatchWindow>().AddListener(this, &C::OnNavigateToQuizMatch);
    Signals::Get<NavigateToChallengeQuizResultWindowSignal>().AddListener(this, &C::OnNavigateToChallengeQuizResult);
    Signals::Get<NavigateToPracticeQuizResultWindowSignal>().AddListener(this, &C::OnNavigateToPracticeQuizResult);
    Signals::Get<ShowOverlayPracticeQuizSettingSelectWindowSignal>().AddListener(this, &C::OnShowPracticeQuizSettingSelect);
    Signals::Get<NavigateToHistoryTimelineWindowSignal>().AddListener(this, &C::OnNavigateToHistoryTimeline);
    Signals::Get<NavigateToPrimordialTimelineWindowSignal>().AddListener(this, &C::OnNavigateToPrimordialTimeline);
    Signals::Get<NavigateToPrimordialDinosaurItemWindowSignal>().AddListener(this, &C::OnNavigateToPrimordialDinosaurItem);
    Signals::Get<RequestToShowOverlayDinosaurCardWindowSignal>().AddListener(this, &C::OnShowDinosaurCard);
    Signals::Get<NavigateToRedeemWindowSignal>().AddListener(this, &C::OnNavigateToRedeem);
    Signals::Get<NavigateToPatronWindowSignal>().AddListener(this, &C::OnNavigateToPatron);
    Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().AddListener(this, &C::OnShowDownloadRemoteAssets);
    Signals::Get<ShowOverlayTutorialWindowSignal>().AddListener(this, &C::OnShowTutorial);
    Signals::Get<ShowOverlaySpeechRecognitionWindowSignal>().AddListener(this, &C::OnShowSpeechRecognition);
    Signals::Get<ShowCenterScreenHudOverlaySignal>().AddListener(this, &C::OnShowCenterScreenHud);
    Signals::Get<HideCenterScreenHudOverlaySignal>().AddListener(this, &C::OnHideCenterScreenHud);
    Signals::Get<NavigateToMiniGameGuessPictureMatchWindowSignal>().AddListener(this, &C::OnNavigateToGuessPictureMatch);
    Signals::Get<NavigateToMiniGameGuessPictureResultWindowSignal>().AddListener(this, &C::OnNavigateToGuessPictureResult);
    Signals::Get<MiniGameGuessPictureMatchStatusChangedSignal>().AddListener(this, &C::OnGuessPictureMatchStatusChanged);
    // The marker handlers reach the heading window through this pair of signals and don't call its
    // functions directly, so both have to stay registered.
    Signals::Get<ShowHeadingWindowSignal>().AddListener(this, &C::OnShowHeadingWindow);
    Signals::Get<HideHeadingWindowSignal>().AddListener(this, &C::OnHideHeadingWindow);
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().AddListener(this, &C::OnKnowledgePlaceMarkerSelectionChanged);
    Signals::Get<DinosaurPlaceMarkerSelectionChangedSignal>().AddListener(this, &C::OnDinosaurPlaceMarkerSelectionChanged);
    Signals::Get<GeoPlaceItemSelectionChangedSignal>().AddListener(this, &C::OnGeoPlaceItemSelectionChanged);
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &C::OnThemeChangeBegan);
    Signals::Get<PrimordialThemeIsAboutToChangeMapSignal>().AddListener(this, &C::OnPrimordialThemeIsAboutToChangeMap);
    Signals::Get<WechatAuthResponseSignal>().AddListener(this, &C::OnWechatAuthResponse);
    Signals::Get<CurrentCvnASUserDeletedSignal>().AddListener(this, &C::OnCurrentUserDeleted);
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().AddListener(this, &C::OnCurrentUserLoggedOut);
}

}  // namespace zel
