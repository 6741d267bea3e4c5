#pragma once
// Controls: the base of everything a pointer presses (states, colour transitions, whether the
// canvas groups above let it take input), buttons, toggles and toggle groups, and sliders.

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/core/Event.h"

namespace zel::engine::ui {

template <class C>
class UIProperties;

class Graphic;
class RectTransform;

// Tints of a control's target graphic per state; the graphic's colour is multiplied by them.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    // The properties a UI template may set, for this class and its subclasses (engine/ui/UIProperties.h).
    template <class P>
    static void DescribeProperties(P& p);
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    WeakRef<Graphic> targetGraphic;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable itself and under canvas groups that allow interaction.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const { return state_; }
    // Shows the state anew (the canvas groups above changed).
    void RefreshState() { EvaluateAndTransition(false); }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    // Shows a state; the colour tint by default (a control with several graphics overrides it).
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant);

private:
    SelectionState Evaluate() const;
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    SelectionState state_ = SelectionState::Normal;
};

// Runs its click listeners when pressed and released over it.
class Button : public Selectable, public IPointerClickHandler {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<Button>& p);
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // What a click does: the listeners, when the button is active and interactable.
    void Press();
};

class ToggleGroup;

// An on/off switch; its graphic (a check mark) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<Toggle>& p);
    enum class ToggleTransition { None, Fade };
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    WeakRef<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Notifies the listeners when the value changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    // Sets the graphic and shows the current state on it at once.
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnabled() override;
    void OnStarted() override { ShowGraphic(true); }
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic(bool instant);
    bool isOn_ = true;
    WeakRef<ToggleGroup> group_;
};

// At most one toggle of the group is on; with `allowSwitchOff` false, one always is.
class ToggleGroup final : public UIBehaviour {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<ToggleGroup>& p);
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    bool AnyTogglesOnExcept(const Toggle* except) const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& Toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // A group that may not be empty switches its first toggle on.
    void EnsureValidState();
    std::vector<Toggle*> toggles_;
};

// A value between a minimum and a maximum, shown by a fill and a handle, set by pressing and
// dragging along its direction.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<Slider>& p);
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    WeakRef<RectTransform> fillRect;
    WeakRef<RectTransform> handleRect;
    Event<float> onValueChanged;

    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnEnabled() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    Direction direction_ = Direction::LeftToRight;
    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
};

template <class P>
void Selectable::DescribeProperties(P& p) {
    p.Call("interactable", &Selectable::SetInteractable).Ref("targetGraphic", &Selectable::targetGraphic);
    p.EnumField("transition", {"None", "ColorTint"}, &Selectable::transition);
    p.Field("colors", &Selectable::colors);
}

}  // namespace zel::engine::ui
