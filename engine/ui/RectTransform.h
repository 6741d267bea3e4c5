#pragma once
// The rectangle of a UI object, placed in its parent's rectangle by anchors, pivot, anchored
// position and size delta (the model of phone game engines' UIs):
//
//   size          = parentSize * (anchorMax - anchorMin) + sizeDelta
//   pivot point   = parentMin + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   rect          = (-pivot * size, size), in the object's own space
//
// The pivot point is written to the object's Transform (x and y of its local position), so the
// transform hierarchy carries rectangles into the canvas. Changes apply at once: a rectangle whose
// size changes recomputes its children and tells the UIBehaviours on its object.

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIGeometry.h"

namespace zel::engine::ui {

template <class C>
class UIProperties;

class RectTransform final : public UIBehaviour {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<RectTransform>& p);
    enum class Edge { Left, Right, Top, Bottom };

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const;
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Lower-left and upper-right corners relative to the anchors.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Stretches to the parent's rectangle with the given insets (left, bottom, right, top).
    void Stretch(Vec4 insets = Vec4(0));
    // Keeps the anchors and sets the rectangle's width or height.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of the parent, inset from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in the object's own space (x, y relative to the pivot).
    Rect GetRect() const;
    // The rectangle as last computed, without bringing it up to date (the UI system's frame pass,
    // which knows nothing moved).
    const Rect& CachedRect() const { return rect_; }
    Vec2 Size() const { return GetRect().Size(); }
    // Corners in the object's space and in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;
    // Corners in screen pixels (origin bottom-left) through the canvas; same order.
    std::array<Vec2, 4> GetScreenCorners() const;
    // The screen-space bounding rectangle of the corners.
    Rect GetScreenRect() const;
    // The map from this object's space into its root canvas's space (identity without a canvas).
    Affine2 LocalToCanvas() const;
    // The map from this object's space to screen pixels.
    Affine2 LocalToScreen() const;
    // Screen pixels to this object's space; false when the point cannot be mapped.
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;

    Vec3 LocalScale() const;
    void SetLocalScale(Vec3 s);
    // Rotation about the screen axis, in degrees.
    float LocalRotationZ() const;
    void SetLocalRotationZ(float degrees);

    // The rectangle of the parent object, or null.
    RectTransform* ParentRect() const;
    // Re-parents under another UI object; by default the anchored values are kept.
    void SetParent(RectTransform* parent, bool worldPositionStays = false);

    // Recomputes from the current values and the parent's rectangle; the system calls it when the
    // hierarchy changed behind the rectangle's back.
    void Recalculate();
    // Set by the layout components that drive this rectangle (a layout group, a fitter).
    bool IsDrivenByLayout() const { return drivenByLayout_; }
    void SetDrivenByLayout(bool driven) { drivenByLayout_ = driven; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Changed();
    void SyncFromTransform() const;
    void ApplyToTransform();
    void NotifySizeChanged();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    // The last computed rectangle and parent rectangle.
    Rect rect_{-50, -50, 100, 100};
    Rect parentRect_{};
    // The transform's revision right after this rectangle last wrote its position; another value
    // means someone moved the transform directly, and the anchored position follows it.
    mutable std::uint32_t writtenRevision_ = 0;
    mutable bool wroteOnce_ = false;
    mutable RectTransform* writtenParent_ = nullptr;
    mutable RectTransform* parentCache_ = nullptr;
    mutable std::uint64_t parentCacheRevision_ = ~0ull;
    bool drivenByLayout_ = false;
    bool recalculating_ = false;
};

}  // namespace zel::engine::ui
