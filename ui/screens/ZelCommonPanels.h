#pragma once
// The screens every scene shares and that other parts drive only by signal: the colour mask over
// the whole screen, the toast and the headline that show a text for a moment, the loading
// indicator, the rating window, the window that loads the globe scene when a side scene is left,
// and two development aids (a frame-rate label and an empty window).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ZelWindowProperties.h"
#include "ui/screens/ZelCommonPanelProperties.h"
#include "ui/screens/ZelCommonPureMaskParameters.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine::ui {
class Button;
class CanvasGroup;
class Image;
class RichText;
class Text;
class UITemplateLibrary;
}  // namespace zel::engine::ui

namespace zel {

class UIFrame;
class ZelProgressBarWithBoat;

// ---- Colour mask ("Common_PureMask_Panel") ----

class ZelCommonPureMaskPanelProperties : public PanelProperties {
public:
    ZelCommonPureMaskPanelProperties() = default;
    ZelCommonPureMaskPanelProperties(engine::Color color, bool fadeOut, ZelCommonPureMaskFadeOutParameters fadeOutParams, bool fadeIn,
                                     ZelCommonPureMaskFadeInParameters fadeInParams)
        : ColorOnShown(color),
          WantToFadeOutOnShown(fadeOut),
          FadeOutOnShownParams(fadeOutParams),
          WantToFadeInOnShown(fadeIn),
          FadeInOnShownParams(fadeInParams) {}

    engine::Color ColorOnShown{0, 0, 0, 1};
    bool WantToFadeOutOnShown = false;
    ZelCommonPureMaskFadeOutParameters FadeOutOnShownParams;
    bool WantToFadeInOnShown = false;
    ZelCommonPureMaskFadeInParameters FadeInOnShownParams;
};

class ZelCommonPureMaskPanelController : public ZelPanelController<ZelCommonPureMaskPanelProperties> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelCommonPureMaskPanelController>& p);
    // The full-screen image whose colour is the mask.
    engine::WeakRef<engine::ui::Image> maskImage;

    // Both are ignored while the panel is not visible (the action does not run then). A fade
    // replaced by a newer request or colour still runs its action, so that what waits on a fade
    // (the game launch's consent and theme music) always comes.
    void OnStartingFadeOut(ZelCommonPureMaskFadeOutParameters& parameters, const std::function<void()>& action);
    void OnStartingFadeIn(ZelCommonPureMaskFadeInParameters& parameters, const std::function<void()>& action);
    // The mask's colour now.
    engine::Color CurrentColor() const;
    bool IsFading() const;

protected:
    void AddListeners() override;
    void OnPropertiesSet() override;
    void WhileShowing() override;

private:
    // Ends the running fade, running the action it was to run.
    void SettleFade();
    engine::ui::TweenHandle fade_;
    // The running fade's action, shared with its completion; emptied by whichever runs it.
    std::shared_ptr<std::function<void()>> fadeAction_;
};

// ---- Toast ("Common_ToastMessage_Panel") and headline ("Common_TemporaryHeadline_Panel") ----

// Shows a text: fades in over 0.6 s, stays, fades out over 1 s, then asks to be hidden. A new text
// while one shows starts again from transparent.
template <class Properties, class Label>
class ZelTimedMessagePanelController : public ZelPanelController<Properties> {
public:
    engine::WeakRef<engine::ui::CanvasGroup> rootCanvas;
    engine::WeakRef<Label> message;

    template <class P>
    static void DescribeProperties(P& p) {
        ZelPanelController<Properties>::DescribeProperties(p);
        p.Ref("rootCanvas", &ZelTimedMessagePanelController::rootCanvas).Ref("message", &ZelTimedMessagePanelController::message);
    }
    engine::RoutineHandle fadeOutRoutine;

    void StartShow(const std::string& text, float shownSeconds);
    bool IsShowingMessage() const { return static_cast<bool>(fadeOutRoutine); }

protected:
    engine::Routine FadeInFadeOutRoutine(float shownSeconds, float fadeInSeconds, float fadeOutSeconds);
};

class ZelCommonToastMessagePanelController
    : public ZelTimedMessagePanelController<ZelCommonToastMessagePanelProperties, engine::ui::Text> {
public:
    static constexpr float kShownSeconds = 1.4f;

protected:
    void WhileShowing() override;
};

class ZelCommonTemporaryHeadlinePanelController
    : public ZelTimedMessagePanelController<ZelCommonTemporaryHeadlinePanelProperties, engine::ui::RichText> {
public:
    static constexpr float kShownSeconds = 2.0f;

protected:
    void WhileShowing() override;
};

// ---- Panels without behaviour of their own ----

// "Common_LoadingIndicator_Panel": its spinning is template data.
class ZelCommonLoadingSpinnerPanelController : public ZelPanelController<> {};

// "Common_TopRightQRCode_Panel" of the screenshot frame.
class ZelCommonTopRightQRCodePanelController : public ZelPanelController<> {};

// ---- Rating window ("Common_Rating_Window") ----

class ZelCommonRatingWindowController : public ZelWindowController<> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelCommonRatingWindowController>& p);
    // The settings key of the app's introduction page, opened by the rating button.
    static constexpr const char* kIntroPageSetting = "appWebIntroUrl";

    engine::WeakRef<engine::ui::Button> confirmRatingButton;
    engine::WeakRef<engine::ui::Button> cancelButton;

protected:
    void AddListeners() override;
    void OnPropertiesSet() override;

private:
    void ListenToButtons();
    void OnConfirm();
    void OnCancel();
    bool listening_ = false;
};

// ---- Exit loading window ("Common_ExitOffSceneLoading_Window") ----

// Loads the globe scene when a side scene is left; the bar shows the load on its first half.
class ZelCommonExitOffSceneLoadingWindowController : public ZelWindowController<> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelCommonExitOffSceneLoadingWindowController>& p);
    engine::WeakRef<ZelProgressBarWithBoat> progressBar;

protected:
    void WhileShowing() override;
};

// ---- Development aids ----

// "Common_DebugLabel_Panel": frames per second every half second, and the frame's pending close.
class ZelCommonDebugLabelPanelController : public ZelPanelController<> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelCommonDebugLabelPanelController>& p);
    engine::WeakRef<engine::ui::Text> fpsText;
    engine::WeakRef<engine::ui::Text> pendingCloseWindowLabel;
    static constexpr float fpsMeasurePeriod = 0.5f;
    int m_FpsAccumulator = 0;
    float m_FpsNextPeriod = 0;
    int m_CurrentFps = 0;
    static constexpr const char* display = "{0} fps";
    engine::WeakRef<UIFrame> rootUIFrame;

    void OnStarted() override;
    void OnFrame() override;
};

// "Main_Debug_Window": opened as new, no content of its own.
class ZelMainDebugWindowController : public ZelNewWindowController<> {
protected:
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override {}
};

// The common screens' controllers as the UI templates name them.
void RegisterCommonPanelTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
