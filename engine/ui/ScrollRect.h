#pragma once
// A scroll view: its content moves inside a viewport by dragging and the mouse wheel, keeps
// moving after a flick (inertia) and springs back past its edges (elastic) or stops at them
// (clamped). Normalised positions run 0..1: horizontally 0 at the left, vertically 1 at the top.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/UIGeometry.h"

namespace zel::engine::ui {

template <class C>
class UIProperties;

class RectTransform;

class ScrollRect final : public UIBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<ScrollRect>& p);
    enum class MovementType { Unrestricted, Elastic, Clamped };

    WeakRef<RectTransform> content;
    // The visible area; the scroll view's own rectangle when unset.
    WeakRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back.
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the speed kept after one second.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Event<Vec2> onValueChanged;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool IsDragging() const { return dragging_; }

    float HorizontalNormalizedPosition();
    float VerticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    Vec2 NormalizedPosition() { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void OnLateFrame() override;
    void OnDisabled() override;

private:
    RectTransform* View() const;
    // Content and view rectangles in the view's space.
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    void SetNormalizedPosition(float value, int axis);
    bool CursorInView(const PointerEventData& e, Vec2& local) const;

    Rect viewBounds_, contentBounds_;
    Vec2 velocity_{0, 0};
    Vec2 pointerStart_{0, 0};
    Vec2 contentStart_{0, 0};
    Vec2 previousPosition_{0, 0};
    Vec2 lastNormalized_{-1, -1};
    bool dragging_ = false;
};

}  // namespace zel::engine::ui
