/*
 * Keeps a rectangle's anchor values and its Transform in agreement, in both directions. Setters of
 * those values first fold a direct move of the transform into the anchored position, then change a
 * value and run Recalculate. That computes the rectangle, writes the pivot point to the transform
 * and, when the rectangle changed, tells the object's components and recomputes the child
 * rectangles. Reads go through GetRect, which brings the parent chain up to date first and
 * recomputes only on a mismatch with the last write.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {
namespace {

// Each component has its own factor, so the pivot's x and y act separately.
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return a + (b - a) * t; }

// The point of the parent's rectangle that the anchored position is measured from.
Vec2 AnchorReference(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    // With anchors 0 to 1, pivot 0.25 and a parent spanning -200 to 200 on x, the reference is
    // -200 + 400 * 0.25 = -100.
    return parent.Min() + parent.Size() * Lerp(anchorMin, anchorMax, pivot);
}

}  // namespace

// Looks only at the direct parent: if that has no RectTransform the result is null, even when an
// object further up has one.
RectTransform* RectTransform::ParentRect() const {
    const std::uint64_t revision = Transform::HierarchyRevision();
    if (revision != parentCacheRevision_ || (parentCache_ && !parentCache_->IsAlive())) {
        Transform* p = GetTransform().Parent();
        parentCache_ = p ? p->GetGameObject().GetComponent<RectTransform>() : nullptr;
        parentCacheRevision_ = revision;
    }
    return parentCache_;
}

void RectTransform::SyncFromTransform() const {
    const Transform& t = GetTransform();
    // Before the first write the anchored values are the only source, so the transform's initial
    // position is not read back.
    if (!wroteOnce_ || t.Revision() == writtenRevision_) return;
    // Moved to another parent directly: like a re-parenting that keeps the local placement, the
    // anchored values stay and the position is recomputed in the new parent.
    RectTransform* parent = ParentRect();
    if (parent != writtenParent_) return;
    // Moved directly (a tween, a script): the anchored position follows the transform.
    const Rect pr = parent ? parent->GetRect() : Rect{};
    // The inverse of ApplyToTransform: with the reference at (200, 100) and the transform at (150,
    // 80), the anchored position becomes (-50, -20).
    anchoredPosition_ = Vec2(t.LocalPosition()) - AnchorReference(pr, anchorMin_, anchorMax_, pivot_);
    writtenRevision_ = t.Revision();
}

Vec2 RectTransform::AnchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

Rect RectTransform::GetRect() const {
    // While Recalculate runs, a nested read gets rect_ as it stands instead of starting a second
    // computation.
    if (recalculating_) return rect_;
    RectTransform* parent = ParentRect();
    const Rect pr = parent ? parent->GetRect() : Rect{};
    if (!wroteOnce_ || pr != parentRect_ || parent != writtenParent_ || GetTransform().Revision() != writtenRevision_)
        const_cast<RectTransform*>(this)->Recalculate();
    return rect_;
}

void RectTransform::Recalculate() {
    if (recalculating_) return;
    // Has to come before ApplyToTransform, which would otherwise overwrite a direct move with the
    // old anchored position.
    SyncFromTransform();
    recalculating_ = true;
    RectTransform* parent = ParentRect();
    const Rect pr = parent ? parent->GetRect() : Rect{};
    parentRect_ = pr;
    // For a 200 x 100 parent, anchors (0, 0) to (1, 1) and a size delta of (-20, -10), the size is
    // 180 x 90; a centred pivot then gives the rectangle (-90, -45, 180, 90).
    const Vec2 size = pr.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Rect newRect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // Evaluated before ApplyToTransform sets wroteOnce_, so the first computation notifies even if
    // the result equals the initial rect_. A pivot change counts as well, because it shifts the
    // rectangle's origin.
    const bool sizeChanged = newRect != rect_ || !wroteOnce_;
    rect_ = newRect;
    ApplyToTransform();
    // Cleared before notifying, so a callback that changes this rectangle again is not ignored.
    recalculating_ = false;
    if (sizeChanged) NotifySizeChanged();
}

void RectTransform::ApplyToTransform() {
    Transform& t = GetTransform();
    const Vec2 p = AnchorReference(parentRect_, anchorMin_, anchorMax_, pivot_) + anchoredPosition_;
    const Vec3 current = t.LocalPosition();
    // Keeps z, and after the first time skips the write when x and y already match.
    if (!wroteOnce_ || current.x != p.x || current.y != p.y) t.SetLocalPosition({p.x, p.y, current.z});
    // Taken after the write, so this object's own change is not mistaken later for a direct move.
    writtenRevision_ = t.Revision();
    writtenParent_ = ParentRect();
    wroteOnce_ = true;
}

void RectTransform::NotifySizeChanged() {
    // By index over the live list (no copy): a callback may add components to this object.
    const auto& components = GetGameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* b = dynamic_cast<UIBehaviour*>(components[i].get());
        if (b && b != this && !b->IsBeingDestroyed() && b->IsActiveAndEnabled()) b->OnRectTransformDimensionsChange();
    }
    // The recursion continues only below rectangles that changed; a parent that merely moves
    // carries its children through the transform hierarchy.
    for (Transform* child : GetTransform().Children())
        if (auto* r = child->GetGameObject().GetComponent<RectTransform>()) r->Recalculate();
}

void RectTransform::Changed() { Recalculate(); }

void RectTransform::SetAnchorMin(Vec2 v) {
    // A pending direct move must be measured against the old anchors, so this comes before they
    // change; the pivot needs the same order.
    SyncFromTransform();
    anchorMin_ = v;
    Changed();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SyncFromTransform();
    anchorMax_ = v;
    Changed();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SyncFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetPivot(Vec2 v) {
    SyncFromTransform();
    pivot_ = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Marks a pending move as seen; otherwise the sync inside Recalculate would replace v with a
    // position derived from the transform.
    SyncFromTransform();
    anchoredPosition_ = v;
    Recalculate();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    SyncFromTransform();
    // Setting the same size again causes no recomputation and no callbacks.
    if (v == sizeDelta_ && wroteOnce_) return;
    sizeDelta_ = v;
    Changed();
}

// With anchored position 10, size delta 100 and pivot 0.5 on one axis, the offsets are -40 and 60.
Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
    // OffsetMin already syncs through AnchoredPosition. The upper-right offset stays fixed: moving
    // the minimum from -40 to -20 with pivot 0.5 shrinks the size delta from 100 to 80 and shifts
    // the position from 10 to 20, leaving the maximum at 60.
    const Vec2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vec2(1) - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    // Shifting by the pivot's share of the growth keeps the lower-left offset where it was.
    anchoredPosition_ += offset * pivot_;
    Changed();
}

void RectTransform::Stretch(Vec4 insets) {
    SyncFromTransform();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Offsets: lower-left (left, bottom), upper-right (-right, -top).
    const Vec2 offMin{insets.x, insets.y};
    const Vec2 offMax{-insets.z, -insets.w};
    sizeDelta_ = offMax - offMin;
    // Insets of 10 left and 30 right give a size delta of -40 and, with pivot 0.5, a position of
    // -10; in a parent 400 wide the rectangle runs from 10 to 370.
    anchoredPosition_ = offMin + sizeDelta_ * pivot_;
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    SyncFromTransform();
    const int i = static_cast<int>(axis);
    RectTransform* parent = ParentRect();
    const Vec2 parentSize = parent ? parent->GetRect().Size() : Vec2(0);
    // Subtracts what the anchors already contribute: for 300 in a parent 400 wide with anchors 0
    // to 1, the delta is -100. Without a parent rectangle the delta is the size itself.
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    SyncFromTransform();
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // With inset 10, size 50 and pivot 0.5 the position is 35 from the left or bottom edge and -35
    // from the right or top. The other axis is not touched.
    anchoredPosition_[axis] = fromEnd ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    Changed();
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vec3(r.xMin(), r.yMin(), 0), Vec3(r.xMin(), r.yMax(), 0), Vec3(r.xMax(), r.yMax(), 0), Vec3(r.xMax(), r.yMin(), 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    // Comes before the matrix is read, because GetRect inside it may still write positions to the
    // transforms.
    auto corners = GetLocalCorners();
    const Mat4 m = GetTransform().LocalToWorldMatrix();
    for (auto& c : corners) c = Vec3(m * Vec4(c, 1));
    return corners;
}

Affine2 RectTransform::LocalToCanvas() const {
    Canvas* canvas = GetCanvas();
    Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    Affine2 m;
    const Transform* stop = root ? &root->GetTransform() : nullptr;
    // Each ancestor's map is applied after those below it, and the root canvas's own transform is
    // left out. With no canvas the walk runs to the top of the hierarchy.
    for (const Transform* t = &GetTransform(); t && t != stop; t = t->Parent()) m = Affine2::FromTransform(*t) * m;
    return m;
}

Affine2 RectTransform::LocalToScreen() const {
    GetRect();  // brings the poses up the chain up to date
    Canvas* canvas = GetCanvas();
    Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    if (!root) return LocalToCanvas();
    return root->CanvasToScreen() * LocalToCanvas();
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() const {
    const Affine2 m = LocalToScreen();
    const auto local = GetLocalCorners();
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(Vec2(local[i]));
    return out;
}

Rect RectTransform::GetScreenRect() const {
    const auto c = GetScreenCorners();
    // A rotation or negative scale can put any corner at an extreme, so all four are compared.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    const Affine2 m = LocalToScreen();
    // A map flattened by a zero scale, for example, has no inverse; local is then left unchanged.
    if (std::abs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

Vec3 RectTransform::LocalScale() const { return GetTransform().LocalScale(); }
void RectTransform::SetLocalScale(Vec3 s) {
    SyncFromTransform();
    GetTransform().SetLocalScale(s);
    // Recording the new revision keeps the scale change from being read as a direct move; the sync
    // above has already taken in any earlier one.
    writtenRevision_ = GetTransform().Revision();
}

float RectTransform::LocalRotationZ() const {
    const Vec3 e = GetTransform().LocalEulerAngles();
    return e.z;
}

void RectTransform::SetLocalRotationZ(float degrees) {
    SyncFromTransform();
    // Also resets the rotation about x and y to zero.
    GetTransform().SetLocalEulerAngles({0, 0, degrees});
    writtenRevision_ = GetTransform().Revision();
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    SyncFromTransform();
    GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, worldPositionStays);
    if (worldPositionStays) {
        // Keep where it is: the anchored position is measured anew.
        wroteOnce_ = true;
        // A deliberately stale revision makes the sync below measure the kept position against the
        // new parent, which is why writtenParent_ is set first.
        writtenRevision_ = GetTransform().Revision() - 1;
        writtenParent_ = ParentRect();
        SyncFromTransform();
    } else {
        // Marks the transform as seen, so the anchored values stay and Changed places them in the
        // new parent.
        writtenRevision_ = GetTransform().Revision();
    }
    Changed();
}

void RectTransform::OnCreated() {
    UISystem::Get();
    GetTransform().NoteSubtreeChanged();
    Recalculate();
}

void RectTransform::OnEnabled() {
    GetTransform().NoteSubtreeChanged();
    if (UISystem* system = UISystem::Find()) {
        // The set of children a layout group arranges changed.
        if (RectTransform* parent = ParentRect()) system->MarkLayoutForRebuild(parent);
    }
}

void RectTransform::OnDisabled() {
    GetTransform().NoteSubtreeChanged();
    if (UISystem* system = UISystem::Find()) {
        if (RectTransform* parent = ParentRect()) system->MarkLayoutForRebuild(parent);
    }
}

void RectTransform::OnDestroyed() {
    GetTransform().NoteSubtreeChanged();
    if (UISystem* system = UISystem::Find()) system->Forget(this);
}

// ---- Template properties ----

namespace {

// Anchor presets: where in the parent a rectangle hangs.
bool AnchorPreset(const std::string& name, Vec2& min, Vec2& max) {
    struct Preset {
        const char* name;
        Vec2 min, max;
    };
    // Anchors count from the lower-left corner, so the top edge is y = 1. Names must match
    // exactly, and min and max are written only on a match.
    static const Preset presets[] = {
        {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},   {"stretch", {0, 0}, {1, 1}},         {"top", {0.5f, 1}, {0.5f, 1}},
        {"bottom", {0.5f, 0}, {0.5f, 0}},         {"left", {0, 0.5f}, {0, 0.5f}},     {"right", {1, 0.5f}, {1, 0.5f}},
        {"top-left", {0, 1}, {0, 1}},             {"top-right", {1, 1}, {1, 1}},       {"bottom-left", {0, 0}, {0, 0}},
        {"bottom-right", {1, 0}, {1, 0}},         {"top-stretch", {0, 1}, {1, 1}},     {"bottom-stretch", {0, 0}, {1, 0}},
        {"middle-stretch", {0, 0.5f}, {1, 0.5f}}, {"left-stretch", {0, 0}, {0, 1}},    {"right-stretch", {1, 0}, {1, 1}},
        {"center-stretch", {0.5f, 0}, {0.5f, 1}},
    };
    for (const Preset& p : presets)
        if (name == p.name) {
            min = p.min;
            max = p.max;
            return true;
        }
    return false;
}

}  // namespace

void RectTransform::DescribeProperties(UIProperties<RectTransform>& p) {
    using R = RectTransform;
    p.Call("anchorMin", &R::SetAnchorMin).Call("anchorMax", &R::SetAnchorMax);
    // A preset name; a stretched preset keeps the parent's size (offsets 0) unless "size" follows.
    p.Custom("anchors", [](R& r, const TemplateJson& v, TemplateBuild& b) {
        std::string name;
        if (!b.ReadString(v, name, b.Property())) return false;
        Vec2 min, max;
        if (!AnchorPreset(name, min, max)) {
            b.Warn(std::string(b.Property()) + ": no anchor preset '" + name + "'");
            return false;
        }
        r.SetAnchors(min, max);
        // Only stretched axes lose their size: "top-stretch" zeroes the width and keeps the
        // height.
        Vec2 size = r.SizeDelta();
        if (min.x != max.x) size.x = 0;
        if (min.y != max.y) size.y = 0;
        r.SetSizeDelta(size);
        return true;
    });
    p.Call("pivot", &R::SetPivot).Call("position", &R::SetAnchoredPosition).Call("size", &R::SetSizeDelta);
    p.Call("offsetMin", &R::SetOffsetMin).Call("offsetMax", &R::SetOffsetMax);
    // Insets from the parent's edges (left, bottom, right, top), stretched.
    p.With<Vec4>("insets", [](R& r, Vec4 v) { r.Stretch(v); });
    p.With<Vec2>("scale", [](R& r, Vec2 s) { r.SetLocalScale({s.x, s.y, 1}); });
    p.Call("rotation", &R::SetLocalRotationZ);
}

}  // namespace zel::engine::ui
