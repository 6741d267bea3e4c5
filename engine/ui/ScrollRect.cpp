/*
 * Moves a content rectangle behind a view by changing its anchored position. Drag and wheel
 * handlers place the content directly, then OnLateFrame springs, coasts or clamps it, measures the
 * drag's speed and reports a changed scroll position. The limits come from two cached rectangles
 * in the view's space, which CalculateOffset reads as they are, so UpdateBounds has to run after a
 * move and before the next correction.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {
namespace {

// Softens a pull past the edge: the further the pull, the less it adds, and the result stays below
// viewSize. A pull of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The sign
// follows overStretching, and an empty view returns 0 before the division.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetRectTransform();
}

// Measures in the view's own space, so that moved, scaled or rotated parents don't affect the
// comparison. Without content or view both rectangles are equal, which makes offsets and
// normalised positions come out as 0.
void ScrollRect::UpdateBounds() {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    viewBounds_ = view ? view->GetRect() : Rect{};
    if (!c || !view) {
        contentBounds_ = viewBounds_;
        return;
    }
    // The content's corners in the view's space.
    const Affine2 toView = view->LocalToCanvas().Inverse() * c->LocalToCanvas();
    const Rect r = c->GetRect();
    // All four corners are needed: under a rotation, the transformed minimum and maximum alone
    // would not span the content.
    const Vec2 corners[4] = {toView.Apply(r.Min()), toView.Apply({r.x, r.yMax()}), toView.Apply(r.Max()), toView.Apply({r.xMax(), r.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view counts as the view's size, around the content's pivot.
    const Vec2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 300 high, content 100 high and a pivot y of 1, the excess of 200 all goes
        // below, so the content's top edge is what gets aligned with the view's top.
        const float excess = viewBounds_.Size()[axis] - (hi[axis] - lo[axis]);
        if (excess > 0) {
            lo[axis] -= excess * pivot[axis];
            hi[axis] += excess * (1 - pivot[axis]);
        }
    }
    contentBounds_ = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

// The correction that brings the content back to the view's edge once it has moved by delta from
// the cached bounds. With a view of 0..100 and content of -20..180, a delta of 30 puts the
// content's minimum at 10, a gap, so the offset is -10. Content is at least as large as the view
// here, so a gap opens on one side at a time.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    const bool enabledAxis[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabledAxis[axis]) continue;
        const float min = contentBounds_.Min()[axis] + delta[axis];
        const float max = contentBounds_.Max()[axis] + delta[axis];
        if (min > viewBounds_.Min()[axis] + 1e-3f)
            offset[axis] = viewBounds_.Min()[axis] - min;
        else if (max < viewBounds_.Max()[axis] - 1e-3f)
            offset[axis] = viewBounds_.Max()[axis] - max;
    }
    return offset;
}

// A disabled axis keeps its current coordinate whatever the caller computed. The bounds are
// refreshed after a move, so later code in the same call can rely on them.
void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 current = c->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

bool ScrollRect::CursorInView(const PointerEventData& e, Vec2& local) const {
    RectTransform* view = View();
    return view && view->ScreenPointToLocal(e.position, local);
}

// Cancels leftover inertia before a drag starts, so the content doesn't coast on under the
// pointer.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content.Get()) return;
    UpdateBounds();
    // The flag is set last: if the pointer can't be mapped into the view, no drag begins and
    // OnDrag ignores what follows.
    if (!CursorInView(e, pointerStart_)) return;
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActiveAndEnabled() || !content.Get()) return;
    Vec2 local;
    if (!CursorInView(e, local)) return;
    UpdateBounds();
    // Worked out from the drag's start rather than from the last event, so edge corrections and
    // rubber resistance don't pile up from one event to the next.
    Vec2 position = contentStart_ + (local - pointerStart_);
    // The bounds describe the content where it is now, so the offset needs the distance from
    // there, not from the drag's start.
    const Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // The content now sits at the edge, and the damped part of the pull is given back. An offset
    // of -100 in a view of 100 leaves it about 35.5 past the edge.
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewBounds_.Size()[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content.Get()) return;
    UpdateBounds();
    Vec2 delta = e.scrollDelta;
    // The wheel moves a vertical-only view up and down, and a horizontal-only one sideways.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    // With y pointing up, a positive wheel step lowers the content and shows what lies above.
    delta.y = -delta.y;
    Vec2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic content may be wheeled past its edge, and OnLateFrame pulls it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

// The order matters: move the content, sample the drag's speed against the previous frame, store
// the position, then report. Unscaled time keeps the view moving when the game's time is slowed or
// paused.
void ScrollRect::OnLateFrame() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float dt = Engine::Get().UnscaledDeltaTime();
    const Vec2 offset = CalculateOffset({0, 0});
    if (!dragging_ && (offset != Vec2(0) || velocity_ != Vec2(0)) && dt > 0) {
        Vec2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                // The target is the edge itself, and the spring starts from the current velocity,
                // so a flick runs into it without a jump.
                position[axis] = math::SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at a rate of 0.135, a speed
                // of 1000 falls to about 367 after half a second, in however many frames. Below 1
                // unit per second it is cut to 0, or it would creep on.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Inertia may have carried the position past an edge, while the bounds still belong to
            // the place before this step.
            const Vec2 clamp = CalculateOffset(position - c->AnchoredPosition());
            position += clamp;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        const Vec2 newVelocity = (c->AnchoredPosition() - previousPosition_) / dt;
        // Blends towards the measured speed to even out jerky pointer input. At 60 frames a second
        // a new sample weighs about a sixth, and from 0.1 seconds a frame it replaces the old
        // value.
        velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.0f, dt * 10);
    }
    // Stored on idle frames too, so the first sample of a drag covers one frame's movement and not
    // everything since the last drag.
    previousPosition_ = c->AnchoredPosition();
    const Vec2 normalized = NormalizedPosition();
    if (normalized != lastNormalized_) {
        // The starting value (-1, -1) marks that nothing was measured yet; the first reading is
        // stored without telling the listeners.
        const bool first = lastNormalized_ == Vec2(-1, -1);
        lastNormalized_ = normalized;
        if (!first) onValueChanged.Invoke(normalized);
    }
}

void ScrollRect::OnDisabled() {
    dragging_ = false;
    velocity_ = {0, 0};
}

// The share of the hidden width that lies left of the view. A view at 0..100 over content at
// -50..250 hides 200, giving 50 / 200 = 0.25. Overstretched content gives values outside 0..1, and
// content that fits gives just 0 or 1.
float ScrollRect::HorizontalNormalizedPosition() {
    UpdateBounds();
    const float hidden = contentBounds_.width - viewBounds_.width;
    if (hidden <= 1e-3f) return viewBounds_.x > contentBounds_.x + 1e-3f ? 1.0f : 0.0f;
    return (viewBounds_.x - contentBounds_.x) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() {
    UpdateBounds();
    const float hidden = contentBounds_.height - viewBounds_.height;
    if (hidden <= 1e-3f) return viewBounds_.y > contentBounds_.y + 1e-3f ? 1.0f : 0.0f;
    return (viewBounds_.y - contentBounds_.y) / hidden;
}

// Takes values outside 0..1 as they are and doesn't look at movementType or the horizontal and
// vertical switches. With 200 hidden and the view starting at 0, a value of 0.25 wants the
// content's minimum at -50, so content at -100 shifts by 50. Listeners hear of it from the next
// OnLateFrame, not from here.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    const float contentMin = viewBounds_.Min()[axis] - value * hidden;
    const float shift = contentMin - contentBounds_.Min()[axis];
    if (std::abs(shift) < 1e-4f) return;
    Vec2 p = c->AnchoredPosition();
    p[axis] += shift;
    c->SetAnchoredPosition(p);
    UpdateBounds();
    // Stops inertia on this axis, which would otherwise carry the content away from the place just
    // set.
    velocity_[axis] = 0;
}

// ---- Template properties ----

void ScrollRect::DescribeProperties(UIProperties<ScrollRect>& p) {
    using S = ScrollRect;
    p.Ref("content", &S::content).Ref("viewport", &S::viewport);
    p.Field("horizontal", &S::horizontal).Field("vertical", &S::vertical);
    // The names stand in the order of MovementType's values; keep the two in step.
    p.EnumField("movementType", {"Unrestricted", "Elastic", "Clamped"}, &S::movementType);
    p.Field("elasticity", &S::elasticity).Field("inertia", &S::inertia).Field("decelerationRate", &S::decelerationRate);
    p.Field("scrollSensitivity", &S::scrollSensitivity);
}

}  // namespace zel::engine::ui
