/*
 * Turns pointer events into control states, clicks, toggle switches and slider values. Selectable
 * keeps the pointer flags and derives from them one state to show as a tint; the other controls
 * build on it and call its handlers first where they extend them. Toggles and their group work on
 * each other: a toggle registers while enabled, asks the group before going off and has it switch
 * the others off when it goes on. Values change first and listeners run afterwards, so a listener
 * reads the new value.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {

// ---- Selectable ----

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // Forgets a press in progress, so the control doesn't come back looking pressed. The hover
    // flag stays, so it can return highlighted.
    if (!on) pointerDown_ = false;
    EvaluateAndTransition(false);
}

// Walks from the control's own object up to the root. An enabled group that forbids interaction
// settles it as false, and one that ignores its parents ends the walk, so a blocking group further
// up has no effect. Disabled groups are skipped.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->IsEnabled()) {
                if (!g->interactable) return false;
                if (g->ignoreParentGroups) return true;
            }
    }
    return true;
}

// The order is the priority: a press held while the pointer slides off the control still shows as
// pressed until OnPointerUp.
Selectable::SelectionState Selectable::Evaluate() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// An inactive control shows nothing new here, as OnEnabled evaluates it afresh. With `instant` the
// state is applied even when unchanged.
void Selectable::EvaluateAndTransition(bool instant) {
    if (!IsActiveAndEnabled()) return;
    const SelectionState s = Evaluate();
    if (s == state_ && !instant) return;
    state_ = s;
    DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    // The multiplier scales alpha as well: at 2, a disabled tint of 0.78 with alpha 0.5 becomes
    // 1.56 with alpha 1.
    const float m = colors.colorMultiplier;
    g->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, instant ? 0.0f : colors.fadeDuration, true, true);
}

// Hovering is recorded even while the control can't be used, so it highlights at once if enabled
// under the pointer.
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control blocked during a press doesn't stay
    // pressed.
    pointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnCreated() {
    // A target assigned earlier is kept; otherwise the graphic on the same object is taken, if it
    // has one.
    if (!targetGraphic.WasSet())
        if (auto* g = GetGameObject().GetComponent<Graphic>()) targetGraphic = g;
}

// Applied without a fade, so the control doesn't appear in an old tint and drift to the right one.
void Selectable::OnEnabled() {
    state_ = Evaluate();
    DoStateTransition(state_, true);
}

// Clears both pointer flags, since the matching exit or release may not reach a disabled control.
// The transition is called directly because EvaluateAndTransition does nothing once the control is
// inactive.
void Selectable::OnDisabled() {
    pointerDown_ = false;
    pointerInside_ = false;
    // A control switched off on a screen still shown looks switched off; one that goes with its
    // object is left in its plain look for when it comes back.
    const bool stillShown = GetGameObject().IsActiveInHierarchy() && !GetGameObject().IsBeingDestroyed();
    state_ = stillShown ? SelectionState::Disabled : SelectionState::Normal;
    DoStateTransition(state_, true);
}

// ---- Button ----

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    // Checked here and not in the click handler, so calls from code obey the same rule as the
    // pointer.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle ----

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group first; its list holds plain pointers and would go on switching this
    // toggle.
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = group;
    // An inactive toggle just remembers the group and registers in OnEnabled. One that joins while
    // on switches the others off.
    if (group && IsActiveAndEnabled()) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic = g;
    ShowGraphic(true);
}

// With A on in a group that may not be empty, switching A off finds no other toggle on and
// returns, with no event. Switching B on sets B, has the group turn A off, and then tells B's
// listeners, so A's hear false before B's hear true.
void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = group_.Get();
    // A group that may not be empty keeps its last toggle on.
    if (!on && group && IsActiveAndEnabled() && !group->allowSwitchOff && !group->AnyTogglesOnExcept(this)) return;
    isOn_ = on;
    if (on && group && IsActiveAndEnabled()) group->NotifyToggleOn(this, notify);
    ShowGraphic(toggleTransition == ToggleTransition::None);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// Registers before announcing itself. Of several toggles that are on, the last one enabled stays
// on, and the others' listeners are told they went off.
void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    if (ToggleGroup* group = group_.Get()) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
    ShowGraphic(true);
}

// Leaves the group but keeps its value, so a toggle that was on claims the group again when
// enabled.
void Toggle::OnDisabled() {
    Selectable::OnDisabled();
    if (ToggleGroup* group = group_.Get()) group->Unregister(this);
}

void Toggle::OnDestroyed() {
    // The group stores plain pointers, so one left behind would dangle.
    if (ToggleGroup* group = group_.Get()) group->Unregister(this);
}

// ---- ToggleGroup ----

void ToggleGroup::Register(Toggle* t) {
    // SetGroup and OnEnabled can both register the same toggle, so a duplicate is ignored.
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
// Does nothing for a toggle not in the list, so leaving on disable and again on destruction is
// fine.
void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

// Walks a copy, because a listener may enable, disable or regroup toggles and so change the list.
// The flag is written directly: going through Toggle::Set would apply the group's rule against
// switching off once more.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != toggle && t->isOn_) {
            t->isOn_ = false;
            t->ShowGraphic(t->toggleTransition == Toggle::ToggleTransition::None);
            if (notify) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn_; });
}

bool ToggleGroup::AnyTogglesOnExcept(const Toggle* except) const {
    return std::any_of(toggles_.begin(), toggles_.end(), [except](Toggle* t) { return t != except && t->isOn_; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn_) out.push_back(t);
    return out;
}

// Lifts the rule for the duration, or Toggle::Set would refuse to switch the last one off.
// Listeners called meanwhile see allowSwitchOff as true.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->Set(false, notify);
    allowSwitchOff = old;
}

// ---- Slider ----

float Slider::Clamp(float v) const {
    // The bounds are sorted first, as std::clamp needs low before high and a slider's range may
    // run backwards.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // An unchanged value can still need redrawing: 5 fills half of 0..10 but a quarter of 0..20.
    // Listeners aren't called.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // Fits the current value to the new range and tells listeners if that moved it: 8 becomes 5
    // under 0..5.
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

// Equal bounds give 0 instead of dividing by zero. A backwards range works too: 2.5 in 10..0 is
// -7.5 / -10 = 0.75.
float Slider::NormalizedValue() const { return max_ == min_ ? 0.0f : std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f); }
void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

// Shows the value through anchors, so the parts follow when their parent is resized. At 0.25 the
// fill spans 0..0.25 of its parent, or 0.75..1 when reversed. The fill is stretched fully across
// the other axis, while the handle keeps its own anchors there.
void Slider::UpdateVisuals() {
    const int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 min{0, 0}, max{1, 1};
        if (reversed)
            min[axis] = 1 - t;
        else
            max[axis] = t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = reversed ? 1 - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The pointer is measured in the rectangle the handle or fill is anchored to, so the handle
    // lands under it; the slider's own rectangle is the last resort.
    RectTransform* area = handleRect.Get() ? handleRect->ParentRect() : (fillRect.Get() ? fillRect->ParentRect() : nullptr);
    if (!area) area = GetRectTransform();
    Vec2 local;
    if (!area || !area->ScreenPointToLocal(e.position, local)) return;
    const Rect r = area->GetRect();
    const int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
    const float length = r.Size()[axis];
    if (length <= 0) return;
    // With an area of -100..100 and the pointer at 50, t is 0.75, or 0.25 when reversed. A pointer
    // beyond the ends gives the end value.
    float t = std::clamp((local[axis] - r.Min()[axis]) / length, 0.0f, 1.0f);
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

// Pressing moves the value straight to the pointer. The check is repeated because the base
// handler's early return wouldn't stop UpdateDrag.
void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    // fillRect and handleRect are plain fields, and assigning them draws nothing, so their anchors
    // are set here.
    UpdateVisuals();
}

// ---- Template properties ----

void Button::DescribeProperties(UIProperties<Button>& p) { Selectable::DescribeProperties(p); }

void Toggle::DescribeProperties(UIProperties<Toggle>& p) {
    Selectable::DescribeProperties(p);
    // Set silently, so building a screen doesn't look like a user's switch. The graphic and group
    // go through their setters, which show the state and join the group; a target without the
    // right component is ignored.
    p.Call("isOn", &Toggle::SetIsOnWithoutNotify);
    p.RefWith("graphic", [](Toggle& toggle, GameObject& target, TemplateBuild&) {
        if (auto* g = target.GetComponent<Graphic>()) toggle.SetGraphic(g);
    });
    p.RefWith("group", [](Toggle& toggle, GameObject& target, TemplateBuild&) {
        if (auto* g = target.GetComponent<ToggleGroup>()) toggle.SetGroup(g);
    });
    p.EnumField("transition", {"None", "Fade"}, &Toggle::toggleTransition);
}

void ToggleGroup::DescribeProperties(UIProperties<ToggleGroup>& p) { p.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void Slider::DescribeProperties(UIProperties<Slider>& p) {
    Selectable::DescribeProperties(p);
    // The value is clamped to the range in force when it is set: 50 set while the range is still
    // 0..1 becomes 1, so the range has to be applied first. Unlike the value, the range and
    // whole-number setters notify listeners when they change it.
    p.With<Vec2>("range", [](Slider& s, Vec2 r) { s.SetRange(r.x, r.y); });
    p.Call("value", &Slider::SetValueWithoutNotify).Call("wholeNumbers", &Slider::SetWholeNumbers);
    p.Enum<Slider::Direction>("direction", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}, [](Slider& s, Slider::Direction d) { s.SetDirection(d); });
    p.Ref("fillRect", &Slider::fillRect).Ref("handleRect", &Slider::handleRect);
}

}  // namespace zel::engine::ui
