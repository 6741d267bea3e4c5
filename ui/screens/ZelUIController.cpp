/*
 * Loads the UI settings for the device, builds the root frame from them and turns signals into
 * calls on that frame. Creation starts the load, and its completion stores the frame with its
 * camera, canvas and canvas group. Meanwhile a routine begun at start waits for the frame and then
 * runs the scene's hook. The handlers that open, close, show or hide screens fetch the frame
 * through a weak reference and do nothing without it. Data for a screen travels in a shared
 * properties object made for that one call.
 */
#include "ui/screens/ZelUIController.h"

#include "engine/assets/AssetDelivery.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/screens/ZelCommonPanelProperties.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/frame/ZelScreenIds.h"

using namespace zel::engine;
using namespace zel::engine::ui;
namespace ext = zel::UIFrameExtensions;

namespace zel {

void ZelUIController::OnCreated() {
    ZelManagerBase::OnCreated();
    const std::string& key = ZelDeviceManager::IsPad ? padUISettings : phoneUISettings;
    settingsLoad_ = AssetDelivery::Get().LoadAsset<TextAsset>(key);
    // The load can finish after this controller is gone; the weak reference turns such a late
    // callback into a no-op, where a captured this would dangle.
    WeakRef<ZelUIController> self(this);
    settingsLoad_.Completed([self](const AssetHandle<TextAsset>& result) {
        if (ZelUIController* controller = self.Get()) controller->CompletedLoadingUISettings(result);
    });
}

void ZelUIController::OnDestroyed() {
    // Gives up this controller's hold on the settings load before the base class tears down.
    settingsLoad_.Release();
    ZelManagerBase::OnDestroyed();
}

UIFrame* ZelUIController::BuildFrameFromSettings(const AssetHandle<TextAsset>& result, const std::string& key) {
    std::shared_ptr<TextAsset> asset = result.Result();
    // A load can report success and still carry no asset, so both are checked; in that case the
    // error text may be empty and the log says "no asset" instead.
    if (!result.Succeeded() || !asset) {
        // Without its settings the scene has no screens at all: say which file is missing.
        Log::Error("[UI] the UI settings '" + key + "' did not load (" + (result.Error().empty() ? "no asset" : result.Error()) +
                   "); the scene has no screens");
        return nullptr;
    }
    std::string error;
    // The asset's name goes in with its text, and on failure the message left in error is logged
    // as it stands.
    std::shared_ptr<UISettings> settings = UISettings::FromJson(asset->Text(), asset->name, &error);
    if (!settings) {
        Log::Error(error);
        return nullptr;
    }
    return settings->CreateUIInstance(true);
}

void ZelUIController::CompletedLoadingUISettings(const AssetHandle<TextAsset>& result) {
    // A failed or empty load leaves the frame unbuilt: the controller never reports itself ready.
    UIFrame* frame = BuildFrameFromSettings(result, ZelDeviceManager::IsPad ? padUISettings : phoneUISettings);
    if (!frame) return;
    // From here on HasInitialized returns true and the handlers start to act. The camera, canvas
    // and canvas group are filled in during this same call, so they are looked up before the
    // waiting routine resumes and runs the scene's hook.
    rootUIFrame = frame;
    // A frame without a child of this name is still usable: uiCamera just stays empty, so code
    // that reads it has to check.
    if (Transform* camera = frame->GetTransform().Find("UICamera")) uiCamera = camera->GetGameObject().GetComponent<Camera>();
    frame->AllWindowsClosedEvent.AddListener(this, &ZelUIController::OnAllWindowsClosed);
    rootUICanvasGroup = frame->GetGameObject().GetComponent<CanvasGroup>();
    rootUICanvas = frame->GetGameObject().GetComponent<Canvas>();
}

void ZelUIController::OnStarted() { StartRoutineWhenActive(WaitForRootFrame()); }

// The test comes before the wait, so a frame that already exists runs the hook without a frame's
// delay. After a failed load the routine goes on waiting and the hook is not called.
Routine ZelUIController::WaitForRootFrame() {
    while (!rootUIFrame) co_await NextFrame();
    OnStartRootUIFrameReady();
}

// Without a root frame the answer is false, the same as for a frame with nothing open, so false
// does not prove that the UI is ready.
bool ZelUIController::IsAnyWindowOpen() {
    UIFrame* frame = RootFrame();
    return frame && frame->IsAnyWindowOpen();
}

// Passes the frame's own event on as a global signal, so listeners need no reference to the frame.
void ZelUIController::OnAllWindowsClosed() { Signals::Get<AllWindowsJustClosedSignal>().Dispatch(); }

void ZelUIController::AddListeners() {
    // A derived controller that overrides AddListeners has to call this version, or none of the
    // signals below reach it.
    ZelManagerBase::AddListeners();
    // A pointer to a virtual method calls the most derived version, so a scene's override of this
    // handler is reached through this registration; adding it again there would ask for a second
    // call per signal.
    Signals::Get<NavigateToWindowSignal>().AddListener(this, &ZelUIController::OnNavigateToWindow);
    Signals::Get<RequestCloseCurrentWindowSignal>().AddListener(this, &ZelUIController::OnRequestCloseCurrentWindow);
    Signals::Get<RequestCloseWindowSignal>().AddListener(this, &ZelUIController::OnRequestCloseWindow);
    Signals::Get<RequestCloseAllWindowsSignal>().AddListener(this, &ZelUIController::OnRequestCloseAllWindows);
    Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().AddListener(this, &ZelUIController::OnSetPendingCloseCurrentThenOpenNewWindow);
    Signals::Get<RequestHidePanelSignal>().AddListener(this, &ZelUIController::OnRequestHidePanel);
    Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(this, &ZelUIController::OnShowOverlayMessageWindow);
    Signals::Get<ShowOverlayScrollMessageWindowSignal>().AddListener(this, &ZelUIController::OnShowOverlayScrollMessageWindow);
    Signals::Get<ShowToastMessagePanelSignal>().AddListener(this, &ZelUIController::OnShowToastMessagePanel);
    Signals::Get<ShowTemporaryHeadlinePanelSignal>().AddListener(this, &ZelUIController::OnShowTemporaryHeadlinePanel);
    Signals::Get<ShowOverlayLogInWindowSignal>().AddListener(this, &ZelUIController::OnShowOverlayLogInWindow);
    Signals::Get<ShowLoadingIndicatorSignal>().AddListener(this, &ZelUIController::OnShowLoadingIndicator);
    Signals::Get<HideLoadingIndicatorSignal>().AddListener(this, &ZelUIController::OnHideLoadingIndicator);
    Signals::Get<NavigateToRatingWindowSignal>().AddListener(this, &ZelUIController::OnNavigateToRatingWindow);
    Signals::Get<TryLoadHeadImageSignal>().AddListener(this, &ZelUIController::OnTryLoadHeadImage);
    Signals::Get<HeadImageLoaderStopAllRoutinesSignal>().AddListener(this, &ZelUIController::OnHeadImageLoaderStopAllRoutines);
    Signals::Get<TryAbortOverlayMessageWindowSignal>().AddListener(this, &ZelUIController::OnTryAbortOverlayMessageWindow);
    Signals::Get<ShowAchievementUnlockedPopupPanelSignal>().AddListener(this, &ZelUIController::OnShowAchievementUnlockedPopupPanel);
    Signals::Get<TaskJustDoneSignal>().AddListener(this, &ZelUIController::OnTaskJustDone);
    Signals::Get<RequestToShowOverlayAchievementDetailsWindowSignal>().AddListener(this, &ZelUIController::OnRequestToShowOverlayAchievementDetailsWindow);
}

void ZelUIController::OnNavigateToWindow(const std::string& universalId) {
    if (UIFrame* frame = RootFrame()) ext::OpenDeviceSpecificWindow(*frame, universalId, true);
}

void ZelUIController::OnRequestCloseCurrentWindow() {
    if (UIFrame* frame = RootFrame()) frame->CloseCurrentWindow(true);
}

void ZelUIController::OnRequestCloseWindow(const std::string& universalId) {
    if (UIFrame* frame = RootFrame()) ext::CloseDeviceSpecificWindow(*frame, universalId, true);
}

void ZelUIController::OnRequestHidePanel(const std::string& universalId) {
    if (UIFrame* frame = RootFrame()) ext::HideDeviceSpecificPanel(*frame, universalId, true);
}

void ZelUIController::OnRequestCloseAllWindows(bool animate) {
    if (UIFrame* frame = RootFrame()) frame->CloseAllWindows(animate);
}

// Closes nothing itself: it notes the current window's id on the frame as the one to close when
// the next window opens. It must therefore run before that next window opens, while the old one is
// still current. With no current window, an earlier mark is left as it was.
void ZelUIController::OnSetPendingCloseCurrentThenOpenNewWindow() {
    UIFrame* frame = RootFrame();
    if (!frame) return;
    if (IWindowController* current = frame->CurrentWindow()) frame->pendingCloseWindowId = current->ScreenId();
}

void ZelUIController::OnShowOverlayMessageWindow(ZelOverlayMessageWindowProperties& properties) {
    UIFrame* frame = RootFrame();
    if (!frame) return;
    // A second dialog replaces the first at once; the first one's actions never run.
    if (ext::IsDeviceSpecificWindowOpen(*frame, ZelScreenIds::Common_OverlayMessage_Window))
        ext::CloseDeviceSpecificWindow(*frame, ZelScreenIds::Common_OverlayMessage_Window, false);
    // The properties arrive by reference from the sender, so the window gets its own shared copy,
    // which stays valid after the dispatch has returned.
    ext::OpenDeviceSpecificWindow(*frame, ZelScreenIds::Common_OverlayMessage_Window,
                                  std::make_shared<ZelOverlayMessageWindowProperties>(properties), true);
}

// Unlike the short message dialog, a scrolling dialog that is already open is not closed first;
// the new properties go straight to the open call.
void ZelUIController::OnShowOverlayScrollMessageWindow(ZelOverlayScrollMessageWindowProperties& properties) {
    if (UIFrame* frame = RootFrame())
        ext::OpenDeviceSpecificWindow(*frame, ZelScreenIds::Common_OverlayScrollMessage_Window,
                                      std::make_shared<ZelOverlayScrollMessageWindowProperties>(properties), true);
}

void ZelUIController::OnShowToastMessagePanel(const std::string& text) {
    if (UIFrame* frame = RootFrame())
        ext::ShowDeviceSpecificPanel(*frame, ZelScreenIds::Common_ToastMessage_Panel,
                                     std::make_shared<ZelCommonToastMessagePanelProperties>(text), true);
}

void ZelUIController::OnShowTemporaryHeadlinePanel(const std::string& text) {
    if (UIFrame* frame = RootFrame())
        ext::ShowDeviceSpecificPanel(*frame, ZelScreenIds::Common_TemporaryHeadline_Panel,
                                     std::make_shared<ZelCommonTemporaryHeadlinePanelProperties>(text), true);
}

void ZelUIController::OnShowOverlayLogInWindow() {
    if (UIFrame* frame = RootFrame()) ext::OpenDeviceSpecificWindow(*frame, ZelScreenIds::Common_OverlayChooseLogin_Window, true);
}

void ZelUIController::OnShowLoadingIndicator(bool disableInput) {
    UIFrame* frame = RootFrame();
    if (!frame) return;
    // Only the showing is skipped when the panel is already up; the input step below still runs,
    // so a later call can block input for an indicator first shown without blocking.
    if (!ext::IsDeviceSpecificPanelOpen(*frame, ZelScreenIds::Common_LoadingIndicator_Panel))
        ext::ShowDeviceSpecificPanel(*frame, ZelScreenIds::Common_LoadingIndicator_Panel, true);
    // The group sits on the root frame, so this stops input for the screens under it, not just for
    // one window. Passing false does not turn input back on: after a call with true and then one
    // with false, input stays blocked until the indicator is hidden.
    if (disableInput)
        if (CanvasGroup* group = rootUICanvasGroup.Get()) group->interactable = false;
}

void ZelUIController::OnHideLoadingIndicator() {
    UIFrame* frame = RootFrame();
    // Shows are not counted, so one hide answers any number of them. When no indicator is open
    // this returns early and leaves the input state alone.
    if (!frame || !ext::IsDeviceSpecificPanelOpen(*frame, ZelScreenIds::Common_LoadingIndicator_Panel)) return;
    ext::HideDeviceSpecificPanel(*frame, ZelScreenIds::Common_LoadingIndicator_Panel, true);
    // Input comes back whatever disableInput was when the indicator was shown.
    if (CanvasGroup* group = rootUICanvasGroup.Get()) group->interactable = true;
}

void ZelUIController::OnNavigateToRatingWindow() {
    if (UIFrame* frame = RootFrame()) ext::OpenDeviceSpecificWindow(*frame, ZelScreenIds::Common_Rating_Window, true);
}

void ZelUIController::OnTryLoadHeadImage(ZelLogInUserHeadImageLoaderTypes::LoadHeadImageParameters& request) {
    if (RootFrame() && headImageLoader) headImageLoader->TryLoadRealHeadImage(request);
}

// Stopping does not ask for a root frame, unlike a new request, so it reaches the loader even when
// no frame exists.
void ZelUIController::OnHeadImageLoaderStopAllRoutines() {
    if (headImageLoader) headImageLoader->StopAllRoutines();
}

// Affects the short message dialog only; an open scrolling dialog stays. With no such dialog open,
// nothing happens.
void ZelUIController::OnTryAbortOverlayMessageWindow() {
    UIFrame* frame = RootFrame();
    if (frame && ext::IsDeviceSpecificWindowOpen(*frame, ZelScreenIds::Common_OverlayMessage_Window))
        ext::CloseDeviceSpecificWindow(*frame, ZelScreenIds::Common_OverlayMessage_Window, true);
}

// Hands over the achievement's address, where the message dialogs get a copy of their data, so the
// object must stay alive for as long as the panel's properties use that pointer.
void ZelUIController::OnShowAchievementUnlockedPopupPanel(ZelAchievement& achievement) {
    if (UIFrame* frame = RootFrame())
        ext::ShowDeviceSpecificPanel(*frame, ZelScreenIds::Common_AchievementUnlockedPopup_Panel,
                                     std::make_shared<ZelCommonAchievementUnlockedPopupProperties>(&achievement), true);
}

// The task is passed by address too, with the same demand on its lifetime.
void ZelUIController::OnTaskJustDone(ZelTask& task) {
    if (UIFrame* frame = RootFrame())
        ext::ShowDeviceSpecificPanel(*frame, ZelScreenIds::Common_TaskDonePopup_Panel,
                                     std::make_shared<ZelCommonTaskDonePopupProperties>(&task), true);
}

// Opened as a window, not shown as a panel like the unlocked popup, so requests to close the
// current window or all windows apply to it. The achievement is again passed by address and has to
// outlive its use there.
void ZelUIController::OnRequestToShowOverlayAchievementDetailsWindow(ZelAchievement& achievement) {
    if (UIFrame* frame = RootFrame())
        ext::OpenDeviceSpecificWindow(*frame, ZelScreenIds::Common_OverlayAchievementDetails_Window,
                                      std::make_shared<ZelCommonOverlayAchievementDetailsWindowProperties>(&achievement), true);
}

}  // namespace zel
