#pragma once
// The bases that fulfil the frame's contracts: AUIScreenController for every screen,
// AWindowController for windows and APanelController for panels, plus the transitions that
// animate a screen in and out. A hidden screen is always an inactive object.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Tween.h"
#include "ui/frame/IUIScreenController.h"

namespace zel::engine {
namespace ui {
template <class C>
class UIProperties;
struct AnimationClip;
class CanvasGroup;
class RectTransform;
}  // namespace ui
}  // namespace zel::engine

namespace zel {

// A readable name of a type for messages.
std::string ScreenTypeName(const std::type_info& type);

// Animates a screen in or out and runs the action once it is done.
class ATransitionComponent : public engine::Component {
public:
    virtual void Animate(engine::Transform& target, std::function<void()> whenFinished) = 0;
    // Ends a running animation where it is and forgets its action (a newer transition of the
    // same screen takes over).
    virtual void Stop() {}
};

template <class T, class TContract = IUIScreenController>
class AUIScreenController : public engine::Component, public TContract {
    static_assert(std::is_base_of_v<IScreenProperties, T>);

public:
    using PropertiesType = T;

    engine::WeakRef<ATransitionComponent> animIn;
    engine::WeakRef<ATransitionComponent> animOut;

    // The properties a UI template may set on every screen (engine/ui/UIProperties.h): "animIn" and
    // "animOut" name the objects whose transition shows and hides the screen.
    template <class P>
    static void DescribeProperties(P& p) {
        p.Ref("animIn", &AUIScreenController::animIn).Ref("animOut", &AUIScreenController::animOut);
    }

    AUIScreenController() {
        if constexpr (std::is_default_constructible_v<T>) properties = std::make_shared<T>();
    }

    const std::string& ScreenId() const override { return screenId_; }
    void SetScreenId(std::string id) override { screenId_ = std::move(id); }
    bool IsVisible() const override { return isVisible_; }
    ScreenEvent& InTransitionFinished() override { return inTransitionFinished_; }
    ScreenEvent& InTransitionStarted() { return inTransitionStarted_; }
    ScreenEvent& OutTransitionFinished() override { return outTransitionFinished_; }
    ScreenEvent& OutTransitionStarted() { return outTransitionStarted_; }
    ScreenEvent& CloseRequest() override { return closeRequest_; }
    ScreenEvent& ScreenDestroyed() override { return screenDestroyed_; }
    engine::GameObject& ScreenObject() const override { return GetGameObject(); }

    // The current input record (may be null).
    const std::shared_ptr<T>& Properties() const { return properties; }

    void Show(std::shared_ptr<IScreenProperties> given, bool animate) override {
        if (given) {
            auto typed = std::dynamic_pointer_cast<T>(given);
            if (!typed) {
                const IScreenProperties& record = *given;
                engine::Log::Error("Properties passed have wrong type! (" + ScreenTypeName(typeid(record)) +
                                   " instead of " + ScreenTypeName(typeid(T)) + ")");
                return;
            }
            SetProperties(std::move(typed));
        }
        HierarchyFixOnShow();
        OnPropertiesSet();
        if (GetGameObject().IsActiveSelf() && !hidePending_) {
            inTransitionStarted_.Invoke(this);
            inTransitionFinished_.Invoke(this);
        } else {
            DoAnimation(animate ? animIn.Get() : nullptr, true);
        }
        WhileShowing();
    }
    void Show(bool animate) { Show(nullptr, animate); }

    void Hide(bool animate) override {
        DoAnimation(animate ? animOut.Get() : nullptr, false);
        WhileHiding();
    }

    void OnCreated() override { AddListeners(); }
    void OnDestroyed() override {
        screenDestroyed_.Invoke(this);
        RemoveListeners();
    }

protected:
    // Subscribes to signals and to the screen's parts (at creation); the subscriptions end with
    // the screen, so there is nothing to undo.
    virtual void AddListeners() {}
    // At destruction, for teardown that is no subscription.
    virtual void RemoveListeners() {}
    virtual void OnPropertiesSet() {}
    virtual void WhileHiding() {}
    virtual void WhileShowing() {}
    virtual void SetProperties(std::shared_ptr<T> record) { properties = std::move(record); }
    virtual void HierarchyFixOnShow() {}

    std::shared_ptr<T> properties;

private:
    void DoAnimation(ATransitionComponent* transition, bool towardsVisible) {
        // A transition started later supersedes this one: a screen hidden while it still fades in
        // (or shown again while it fades out) must not take the earlier one's end state.
        const unsigned serial = ++transitionSerial_;
        hidePending_ = false;
        for (ATransitionComponent* running : {animIn.Get(), animOut.Get()})
            if (running && running != transition) running->Stop();
        if (!transition) {
            GetGameObject().SetActive(towardsVisible);
            if (towardsVisible) {
                InStarted();
                InFinished();
            } else {
                outTransitionStarted_.Invoke(this);
                OutFinished();
            }
            return;
        }
        if (towardsVisible && !GetGameObject().IsActiveSelf()) GetGameObject().SetActive(true);
        engine::WeakRef<engine::Component> self(this);
        if (towardsVisible) {
            InStarted();
            transition->Animate(GetTransform(), [this, self, serial] {
                if (self && serial == transitionSerial_) InFinished();
            });
        } else {
            hidePending_ = true;
            outTransitionStarted_.Invoke(this);
            transition->Animate(GetTransform(), [this, self, serial] {
                if (self && serial == transitionSerial_) OutFinished();
            });
        }
    }
    void InStarted() {
        isVisible_ = true;
        inTransitionStarted_.Invoke(this);
    }
    void InFinished() {
        isVisible_ = true;
        inTransitionFinished_.Invoke(this);
    }
    void OutFinished() {
        hidePending_ = false;
        isVisible_ = false;
        GetGameObject().SetActive(false);
        outTransitionFinished_.Invoke(this);
    }

    std::string screenId_;
    bool isVisible_ = false;
    unsigned transitionSerial_ = 0;
    // A hide transition runs: the object is still active but on its way out.
    bool hidePending_ = false;
    ScreenEvent inTransitionFinished_;
    ScreenEvent inTransitionStarted_;
    ScreenEvent outTransitionFinished_;
    ScreenEvent outTransitionStarted_;
    ScreenEvent closeRequest_;
    ScreenEvent screenDestroyed_;
};

// A window: its four flags are read from its record, which keeps the template's values unless the
// caller's record sets SuppressTemplateProperties.
template <class T = WindowProperties>
class AWindowController : public AUIScreenController<T, IWindowController> {
    static_assert(std::is_base_of_v<IWindowProperties, T>);

public:
    bool HideOnForegroundLost() const override { return this->properties && this->properties->GetHideOnForegroundLost(); }
    bool IsPopup() const override { return this->properties && this->properties->GetIsPopup(); }
    bool IsOverlay() const override { return this->properties && this->properties->GetIsOverlay(); }
    WindowPriority GetWindowPriority() const override {
        return this->properties ? this->properties->GetWindowQueuePriority() : WindowPriority::ForceForeground;
    }
    void EnterBackground() override {}
    // Asks the window layer to close this window (a close button binds to it).
    void UI_Close() { this->CloseRequest().Invoke(this); }

    // A window's template sets the flags of the record it is made with: "hideOnForegroundLost",
    // "isPopup", "isOverlay", "windowQueuePriority" ("ForceForeground" or "Enqueue").
    template <class P>
    static void DescribeProperties(P& p) {
        AUIScreenController<T, IWindowController>::DescribeProperties(p);
        p.template With<bool>("hideOnForegroundLost", [](AWindowController& w, bool on) { if (w.properties) w.properties->SetHideOnForegroundLost(on); });
        p.template With<bool>("isPopup", [](AWindowController& w, bool on) { if (w.properties) w.properties->SetIsPopup(on); });
        p.template With<bool>("isOverlay", [](AWindowController& w, bool on) { if (w.properties) w.properties->SetIsOverlay(on); });
        p.template Enum<WindowPriority>("windowQueuePriority", {"ForceForeground", "Enqueue"},
                                        [](AWindowController& w, WindowPriority priority) { if (w.properties) w.properties->SetWindowQueuePriority(priority); });
    }

protected:
    // Drawn over its siblings.
    void HierarchyFixOnShow() override { this->GetTransform().SetAsLastSibling(); }
    void SetProperties(std::shared_ptr<T> record) override {
        if (!record) return;
        if (!record->GetSuppressTemplateProperties() && this->properties) {
            record->SetHideOnForegroundLost(this->properties->GetHideOnForegroundLost());
            record->SetWindowQueuePriority(this->properties->GetWindowQueuePriority());
            record->SetIsPopup(this->properties->GetIsPopup());
            record->SetIsOverlay(this->properties->GetIsOverlay());
        }
        this->properties = std::move(record);
    }
};

template <class T = PanelProperties>
class APanelController : public AUIScreenController<T, IPanelController> {
    static_assert(std::is_base_of_v<IPanelProperties, T>);

public:
    PanelPriority Priority() const override {
        return this->properties ? this->properties->GetPriority() : PanelPriority::None;
    }

    // A panel's template sets its record's "priority" ("None", "Prioritary", "Tutorial", "Blocker").
    template <class P>
    static void DescribeProperties(P& p) {
        AUIScreenController<T, IPanelController>::DescribeProperties(p);
        p.template Enum<PanelPriority>("priority", {"None", "Prioritary", "Tutorial", "Blocker"},
                                       [](APanelController& panel, PanelPriority priority) { if (panel.properties) panel.properties->SetPriority(priority); });
    }
};

// Fades the screen's canvas group in or out, driven by the frame time.
class SimpleFadeTransition final : public ATransitionComponent {
public:
    static void DescribeProperties(engine::ui::UIProperties<SimpleFadeTransition>& p);
    float fadeDuration = 0.5f;
    bool fadeOut = false;

    void Animate(engine::Transform& target, std::function<void()> whenFinished) override;
    void Stop() override;
    void OnFrame() override;

private:
    engine::WeakRef<engine::ui::CanvasGroup> canvasGroup_;
    float timer_ = 0;
    std::function<void()> currentAction_;
    float startValue_ = 0;
    float endValue_ = 1;
    bool shouldAnimate_ = false;
};

// Plays a clip on the target's clip animation (backwards with playReverse).
class LegacyAnimationScreenTransition final : public ATransitionComponent {
public:
    std::shared_ptr<const engine::ui::AnimationClip> clip;
    bool playReverse = false;

    void Animate(engine::Transform& target, std::function<void()> whenFinished) override;
    void Stop() override;

private:
    void FinishPrevious();
    engine::Routine Play(engine::WeakRef<engine::GameObject> target, std::function<void()> whenFinished);

    std::function<void()> previousCallbackWhenFinished_;
};

// The dialogs' transition: showing fades in while the body grows from 0.75 to 0.95 in 0.1 s and
// settles at 1 in 0.15 s more (0.25 s); hiding fades out and shrinks to 0.75 in 0.15 s.
class ZelWindowFadeTransition final : public ATransitionComponent {
public:
    static void DescribeProperties(engine::ui::UIProperties<ZelWindowFadeTransition>& p);
    engine::WeakRef<engine::ui::CanvasGroup> canvasGroup;
    engine::WeakRef<engine::ui::RectTransform> rootDialogRT;
    bool fadeOut = false;

    void Animate(engine::Transform& target, std::function<void()> whenFinished) override;
    void Stop() override;

private:
    void RunPending();
    void KillTweens();

    std::function<void()> currentAction_;
    float startAlphaValue_ = 0;
    float endAlphaValue_ = 1;
};

}  // namespace zel
