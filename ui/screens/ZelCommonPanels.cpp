/*
 * Runs the common panels and windows: a full-screen colour mask, timed messages, a rating prompt,
 * a loading window and a debug label. A screen takes its data from its record, in OnPropertiesSet
 * or WhileShowing, and then works through tweens, routines or button listeners. When the mask, a
 * message or the rating prompt is done it does not hide itself but dispatches a request signal
 * with its screen id. DescribeProperties names the references a template can fill in, and because
 * they may be unset they are tested before use. RegisterCommonPanelTemplateComponents makes the
 * classes known to the template library.
 */
#include "ui/screens/ZelCommonPanels.h"

#include <memory>
#include <utility>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/UITweens.h"
#include "frame/ZelConstants.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelSignals.h"
#include "ui/frame/UIFrame.h"
#include "ui/widgets/ZelProgressBarWithBoat.h"
#include "ui/frame/ZelScreenIds.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "ui/frame/ZelWebPage.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;

namespace zel {

namespace {

// The universal id of a registered screen, or the fallback when it is not registered.
std::string UniversalIdOf(const std::string& registeredId, const char* fallback) {
    std::string universal;
    return ZelDeviceManager::GetUniversalScreenId(registeredId, universal) ? universal : std::string(fallback);
}

}  // namespace

// ---- Colour mask ----

void ZelCommonPureMaskPanelController::AddListeners() {
    ZelPanelController::AddListeners();
    // Both signals bring parameters and an action, so other code can start a fade without holding
    // the panel. One that arrives while the mask is not visible is ignored.
    Signals::Get<PureMaskPanelStartFadeOutSignal>().AddListener(this, &ZelCommonPureMaskPanelController::OnStartingFadeOut);
    Signals::Get<PureMaskPanelStartFadeInSignal>().AddListener(this, &ZelCommonPureMaskPanelController::OnStartingFadeIn);
}

void ZelCommonPureMaskPanelController::OnPropertiesSet() {
    ZelPanelController::OnPropertiesSet();
    // A colour shown now holds: a fade still running would paint over it and, at its end, hide
    // the mask that was just asked for (a full-screen picture must open out of black).
    SettleFade();
    // Set after the settling, because an action run there may itself have touched the mask; the
    // record's colour has to be the last word.
    if (maskImage && properties) maskImage->SetColor(properties->ColorOnShown);
}

void ZelCommonPureMaskPanelController::WhileShowing() {
    ZelPanelController::WhileShowing();
    // A fade-out wins when the record asks for both. The handlers return early for a mask that is
    // not visible, so this relies on the panel already counting as visible here.
    if (!properties) return;
    if (properties->WantToFadeOutOnShown)
        OnStartingFadeOut(properties->FadeOutOnShownParams, {});
    else if (properties->WantToFadeInOnShown)
        OnStartingFadeIn(properties->FadeInOnShownParams, {});
}

// Without an image the answer is fully transparent black, so callers need no check of their own.
Color ZelCommonPureMaskPanelController::CurrentColor() const { return maskImage ? maskImage->GetColor() : Color{0, 0, 0, 0}; }

bool ZelCommonPureMaskPanelController::IsFading() const { return fade_.IsActive(); }

void ZelCommonPureMaskPanelController::SettleFade() {
    // An action may start another fade; that one is settled too.
    for (int i = 0; i < 8 && (fade_.IsActive() || fadeAction_); ++i) {
        // The tween is stopped first and its action run straight after, so whoever waits for the
        // fade is not left waiting. The limit of eight rounds ends the loop even if every action
        // starts another fade.
        fade_.Kill();
        // Taken out of the member before the action runs: an action that starts a new fade stores
        // its own slot there, and clearing it afterwards would lose that one.
        auto slot = std::exchange(fadeAction_, nullptr);
        if (slot && *slot) std::exchange(*slot, nullptr)();
    }
}

namespace {
// Runs the action held in a fade's slot once, whoever comes first.
void RunOnce(const std::shared_ptr<std::function<void()>>& slot) {
    // The function is moved out before it is called, so an action that leads back here finds the
    // slot empty and does not run twice.
    if (slot && *slot) std::exchange(*slot, nullptr)();
}
}  // namespace

void ZelCommonPureMaskPanelController::OnStartingFadeOut(ZelCommonPureMaskFadeOutParameters& parameters, const std::function<void()>& action) {
    // A request to a hidden mask is dropped together with its action, which is not run.
    if (!IsVisible() || !maskImage) return;
    // Copied before anything else, since the completion callback outlives this call and the
    // reference to the parameters may not.
    const bool close = parameters.CloseAfterFadeOut;
    SettleFade();
    // Shared by the member and the completion callback, so an early settling and a normal end use
    // the same function and the first to come empties it. An empty action gives a slot that both
    // of them skip.
    auto slot = std::make_shared<std::function<void()>>(action);
    fadeAction_ = slot;
    fade_ = ui::UITweens::ColorTo(*maskImage, parameters.FadedOutTargetColor, parameters.FadeOutDuration);
    // The order is the hide request, then the action, then the faded-out signal, so the action
    // runs with the hide already requested. The callback captures no pointer to the panel.
    fade_.OnComplete([close, slot] {
        if (close) Signals::Get<RequestHidePanelSignal>().Dispatch(ZelScreenIds::Common_PureMask_Panel);
        RunOnce(slot);
        Signals::Get<PureMaskPanelFadedOutSignal>().Dispatch();
    });
}

void ZelCommonPureMaskPanelController::OnStartingFadeIn(ZelCommonPureMaskFadeInParameters& parameters, const std::function<void()>& action) {
    if (!IsVisible() || !maskImage) return;
    // Comes before the new slot is stored; otherwise the action of this fade would be run at once
    // in place of the earlier one.
    SettleFade();
    auto slot = std::make_shared<std::function<void()>>(action);
    fadeAction_ = slot;
    fade_ = ui::UITweens::ColorTo(*maskImage, parameters.FadedInTargetColor, parameters.FadeInDuration);
    // Unlike a fade-out, this one has no option to close: the mask stays shown in its target
    // colour.
    fade_.OnComplete([slot] {
        RunOnce(slot);
        Signals::Get<PureMaskPanelFadedInSignal>().Dispatch();
    });
}

// ---- Toast and headline ----

template <class Properties, class Label>
void ZelTimedMessagePanelController<Properties, Label>::StartShow(const std::string& text, float shownSeconds) {
    if (message) message->SetText(text);
    // A message that arrives while another is showing starts its time anew. Left running, the old
    // routine would change the same alpha and hide the panel too early.
    if (fadeOutRoutine) this->StopRoutine(fadeOutRoutine);
    // With the fades of 0.6 s and 1.0 s the panel is up for about shownSeconds + 1.6 s.
    fadeOutRoutine = this->StartRoutine(FadeInFadeOutRoutine(shownSeconds, 0.6f, 1.0f));
}

// Fades in, waits, fades out and then asks to be hidden. The loops count time and not alpha, so
// the panel is still hidden on schedule when it has no canvas group.
template <class Properties, class Label>
Routine ZelTimedMessagePanelController<Properties, Label>::FadeInFadeOutRoutine(float shownSeconds, float fadeInSeconds,
                                                                                 float fadeOutSeconds) {
    if (rootCanvas) rootCanvas->alpha = 0;
    for (float t = 0; t < fadeInSeconds;) {
        co_await NextFrame();
        // Read after the wait, so it is the length of the frame just begun. At 0.1 s a frame a
        // fade of 0.6 s adds about 0.167 each time and is full after some six frames.
        const float dt = Time::DeltaTime();
        t += dt;
        if (rootCanvas) rootCanvas->alpha = std::min(1.0f, rootCanvas->alpha + dt / fadeInSeconds);
    }
    // The steps are rounded and may stop just short of 1, so the end value is set outright.
    if (rootCanvas) rootCanvas->alpha = 1;
    co_await WaitSeconds(shownSeconds);
    for (float t = 0; t < fadeOutSeconds;) {
        co_await NextFrame();
        const float dt = Time::DeltaTime();
        t += dt;
        if (rootCanvas) rootCanvas->alpha = std::max(0.0f, rootCanvas->alpha - dt / fadeOutSeconds);
    }
    if (rootCanvas) rootCanvas->alpha = 0;
    // Cleared before the dispatch, so a StartShow set off by it does not try to stop the routine
    // it is being called from.
    fadeOutRoutine = {};
    // The label type tells the two panels apart: ui::Text means the toast, anything else the
    // headline. The fallback is used when the screen's own id is not registered.
    const char* fallback = std::is_same_v<Label, ui::Text> ? ZelScreenIds::Common_ToastMessage_Panel : ZelScreenIds::Common_TemporaryHeadline_Panel;
    Signals::Get<RequestHidePanelSignal>().Dispatch(UniversalIdOf(this->ScreenId(), fallback));
}

// The member bodies live in this source file, so other files can link against just the pairs
// instantiated here. A new pair needs a line of its own, and a look at the fallback id above.
template class ZelTimedMessagePanelController<ZelCommonToastMessagePanelProperties, ui::Text>;
template class ZelTimedMessagePanelController<ZelCommonTemporaryHeadlinePanelProperties, ui::RichText>;

void ZelCommonToastMessagePanelController::WhileShowing() {
    ZelTimedMessagePanelController::WhileShowing();
    // Without a record the text is set to empty, which also clears whatever an earlier showing
    // left in the label.
    StartShow(properties ? properties->message : std::string(), kShownSeconds);
}

void ZelCommonTemporaryHeadlinePanelController::WhileShowing() {
    ZelTimedMessagePanelController::WhileShowing();
    StartShow(properties ? properties->headline : std::string(), kShownSeconds);
}

// ---- Rating window ----

void ZelCommonRatingWindowController::AddListeners() {
    ZelWindowController::AddListeners();
    ListenToButtons();
}

void ZelCommonRatingWindowController::OnPropertiesSet() {
    ZelWindowController::OnPropertiesSet();
    ListenToButtons();
}

void ZelCommonRatingWindowController::ListenToButtons() {
    // A template sets the buttons after the window is made: the first showing binds them.
    if (listening_ || !cancelButton || !confirmRatingButton) return;
    cancelButton->onClick.AddListener(this, &ZelCommonRatingWindowController::OnCancel);
    confirmRatingButton->onClick.AddListener(this, &ZelCommonRatingWindowController::OnConfirm);
    // Set once both buttons are bound, because OnPropertiesSet comes back here with each new
    // record: a second binding would make one tap run its handler twice.
    listening_ = true;
}

// Differs from cancelling just in the page it opens first; either way the window is then asked to
// close.
void ZelCommonRatingWindowController::OnConfirm() {
    ZelWebPage::Open(Settings::Current().GetOr(kIntroPageSetting, ""));
    Signals::Get<RequestCloseWindowSignal>().Dispatch(ZelScreenIds::Common_Rating_Window);
}

void ZelCommonRatingWindowController::OnCancel() { Signals::Get<RequestCloseWindowSignal>().Dispatch(ZelScreenIds::Common_Rating_Window); }

// ---- Exit loading window ----

void ZelCommonExitOffSceneLoadingWindowController::WhileShowing() {
    ZelWindowController::WhileShowing();
    if (!ZelGameInstance::Instance) return;
    // The callback holds a weak reference because loading another scene can destroy this window,
    // and its bar, while progress is still being reported.
    WeakRef<ZelProgressBarWithBoat> bar = progressBar;
    // Loading fills just the first half of the bar: a progress of 0.8 sets it to 0.4, and 1 to
    // 0.5.
    ZelGameInstance::Instance->LoadSceneSingle(ZelConstants::kMainSceneName, [bar](float p) {
        if (bar) bar->SetProgress(p * 0.5f, false);
    });
}

// ---- Development aids ----

void ZelCommonDebugLabelPanelController::OnStarted() {
    m_FpsNextPeriod = Time::RealtimeSinceStartup() + fpsMeasurePeriod;
    // Expects the frame two levels up, with one layer in between. At another depth no frame is
    // found there and the label for the pending id stays empty.
    if (Transform* parent = GetTransform().Parent())
        if (Transform* grand = parent->Parent()) rootUIFrame = grand->GetGameObject().GetComponent<UIFrame>();
}

void ZelCommonDebugLabelPanelController::OnFrame() {
    ++m_FpsAccumulator;
    if (Time::RealtimeSinceStartup() > m_FpsNextPeriod) {
        // Frames counted divided by the length of the period, with the fraction cut off: 31 frames
        // in half a second would read 62.
        m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
        m_FpsAccumulator = 0;
        // Moved on from the old deadline and not from the present time, so small overruns do not
        // add up.
        m_FpsNextPeriod += fpsMeasurePeriod;
        if (fpsText) fpsText->SetText(std::to_string(m_CurrentFps) + " fps");
    }
    // Refreshed every frame, since the frame empties the pending id as soon as a window opens.
    if (pendingCloseWindowLabel) pendingCloseWindowLabel->SetText(rootUIFrame ? rootUIFrame->pendingCloseWindowId : std::string());
}

// ---- Template components ----

void ZelCommonPureMaskPanelController::DescribeProperties(ui::UIProperties<ZelCommonPureMaskPanelController>& p) {
    // The base adds its own properties to the same set, so leaving this call out would take them
    // away from templates.
    ZelPanelController<ZelCommonPureMaskPanelProperties>::DescribeProperties(p);
    p.Ref("maskImage", &ZelCommonPureMaskPanelController::maskImage);
}

void ZelCommonRatingWindowController::DescribeProperties(ui::UIProperties<ZelCommonRatingWindowController>& p) {
    ZelWindowController<>::DescribeProperties(p);
    // These are the two buttons ListenToButtons waits for; until a template has filled in both,
    // neither is bound.
    p.Ref("confirmRatingButton", &ZelCommonRatingWindowController::confirmRatingButton).Ref("cancelButton", &ZelCommonRatingWindowController::cancelButton);
}

void ZelCommonExitOffSceneLoadingWindowController::DescribeProperties(ui::UIProperties<ZelCommonExitOffSceneLoadingWindowController>& p) {
    ZelWindowController<>::DescribeProperties(p);
    p.Ref("progressBar", &ZelCommonExitOffSceneLoadingWindowController::progressBar);
}

void ZelCommonDebugLabelPanelController::DescribeProperties(ui::UIProperties<ZelCommonDebugLabelPanelController>& p) {
    ZelPanelController<>::DescribeProperties(p);
    p.Ref("fpsText", &ZelCommonDebugLabelPanelController::fpsText).Ref("pendingCloseWindowLabel", &ZelCommonDebugLabelPanelController::pendingCloseWindowLabel);
}

void RegisterCommonPanelTemplateComponents(ui::UITemplateLibrary& library) {
    using ui::RegisterUIComponent;
    RegisterMessageDialogTemplateComponents(library);
    // The string is the name a template uses for the class, so renaming the class must leave it as
    // it is or change the templates too.
    RegisterUIComponent<ZelCommonPureMaskPanelController>(library, "ZelCommonPureMaskPanelController");
    RegisterUIComponent<ZelCommonToastMessagePanelController>(library, "ZelCommonToastMessagePanelController");
    RegisterUIComponent<ZelCommonTemporaryHeadlinePanelController>(library, "ZelCommonTemporaryHeadlinePanelController");
    RegisterUIComponent<ZelCommonLoadingSpinnerPanelController>(library, "ZelCommonLoadingSpinnerPanelController");
    RegisterUIComponent<ZelCommonTopRightQRCodePanelController>(library, "ZelCommonTopRightQRCodePanelController");
    RegisterUIComponent<ZelCommonRatingWindowController>(library, "ZelCommonRatingWindowController");
    RegisterUIComponent<ZelCommonExitOffSceneLoadingWindowController>(library, "ZelCommonExitOffSceneLoadingWindowController");
    RegisterUIComponent<ZelCommonDebugLabelPanelController>(library, "ZelCommonDebugLabelPanelController");
    RegisterUIComponent<ZelMainDebugWindowController>(library, "ZelMainDebugWindowController");
}

}  // namespace zel
