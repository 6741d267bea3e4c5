/*
 * Measures and places the children of layout groups, one axis at a time. Each group first gathers
 * its children and sums their sizes into totals, then reads those totals back to place the
 * children inside its own rectangle. Sizes are looked up through the layout elements on an object,
 * and a group is such an element itself, so a nested group must have its totals calculated before
 * the group around it. For one group the order is horizontal input, horizontal placement, vertical
 * input, vertical placement, because a flexible grid derives its row count from its final width.
 * Property setters only mark the rectangle dirty, and the UI system runs the passes.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {
namespace {

// Scans the components for the value of the highest priority; at equal priority the larger value
// wins. A negative value counts as no opinion and is skipped before its priority is looked at, so
// an element of priority 1 that returns -1 does not hide a 40 from priority 0. The fallback is
// returned when nobody has an opinion or the object is inactive.
template <class Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float fallback) {
    float value = fallback;
    int priority = INT_MIN;
    const GameObject& o = rect.GetGameObject();
    if (!o.IsActiveInHierarchy()) return fallback;
    for (const auto& c : o.Components()) {
        if (!c || !c->IsEnabled() || c->IsBeingDestroyed()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        const float v = get(*e);
        if (v < 0) continue;
        const int p = e->LayoutPriority();
        // A higher priority replaces the value even when its own is smaller: 80 at priority 0
        // followed by 30 at priority 1 gives 30.
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

// One active and enabled ignorer that says yes is enough; a disabled one has no say, so the object
// stays in its parent's layout.
bool IgnoresLayout(const GameObject& o) {
    for (const auto& c : o.Components())
        if (c && c->IsActiveAndEnabled())
            if (auto* i = dynamic_cast<ILayoutIgnorer*>(c.get()); i && i->IgnoreLayout()) return true;
    return false;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : LayoutProperty(rect, [](ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred = axis == 0 ? LayoutProperty(rect, [](ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                                      : LayoutProperty(rect, [](ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // The two sizes may come from different components, so preferred can be the smaller one: a
    // minimum of 50 with a preferred size of 30 gives 50. The interpolation in
    // SetChildrenAlongAxis relies on this order.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : LayoutProperty(rect, [](ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

void LayoutUtility::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect) return;
    if (UISystem* system = UISystem::Find()) system->MarkLayoutForRebuild(rect);
}

// Marks the rectangle and then refreshes the whole UI system at once, so other layouts already
// waiting may be solved in the same call.
void LayoutUtility::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    UISystem& system = UISystem::Get();
    system.MarkLayoutForRebuild(rect);
    system.Refresh();
}

// ---- LayoutElement ----

void LayoutElement::SetDirty() {
    if (RectTransform* r = GetRectTransform()) LayoutUtility::MarkLayoutForRebuild(r);
}

// ---- LayoutGroup ----

void LayoutGroup::SetPadding(RectOffset p) {
    if (p == padding_) return;
    padding_ = p;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    if (a == childAlignment_) return;
    childAlignment_ = a;
    SetDirty();
}

// Requests made while a layout pass runs are dropped. The pass resizes rectangles itself, and a
// size change comes back here through OnRectTransformDimensionsChange; without the check the group
// could mark itself again from its own pass.
void LayoutGroup::SetDirty() {
    UISystem* system = UISystem::Find();
    if (!system || system->IsRebuildingLayout()) return;
    if (RectTransform* r = GetRectTransform()) system->MarkLayoutForRebuild(r);
}

// Gives the children of the last pass back control of their rectangles, then empties the list so
// that no pointers to them are kept while the group is disabled.
void LayoutGroup::OnDisabled() {
    for (RectTransform* c : rectChildren_)
        if (c->IsAlive()) c->SetDrivenByLayout(false);
    rectChildren_.clear();
    SetDirty();
}

// Rebuilds the child list that the later passes of both axes reuse, so it has to run before them;
// subclasses call it first in their own override. Children keep the order of the transform
// hierarchy, and those that are inactive, being destroyed, ignoring layout or without a
// RectTransform are left out.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (Transform* t : GetTransform().Children()) {
        GameObject& o = t->GetGameObject();
        if (!o.IsActiveSelf() || o.IsBeingDestroyed() || IgnoresLayout(o)) continue;
        if (auto* r = o.GetComponent<RectTransform>()) {
            r->SetDrivenByLayout(true);
            rectChildren_.push_back(r);
        }
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

Vec2 LayoutGroup::OwnSize() const {
    RectTransform* r = GetRectTransform();
    return r ? r->GetRect().Size() : Vec2(0);
}

// Turns the anchor into a fraction of the free room: 0 at the left or top, 0.5 in the middle, 1 at
// the right or bottom. Anchors are numbered three to a row, so the value 5 gives 5 % 3 = 2, hence
// 1.0 across, and 5 / 3 = 1, hence 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Finds where the content block begins, padding included. With a width of 300, left padding 10,
// right padding 20 and content of 150, the surplus is 120, and centred content starts at 10 + 60 =
// 70. When the content is too large the surplus is negative, so centred or right-aligned content
// moves out past the leading padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float surplus = OwnSize()[axis] - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    if (size < 0) size = child.GetRect().Size()[axis];
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// ---- Horizontal and vertical ----

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    if (s == spacing_) return;
    spacing_ = s;
    SetDirty();
}

// Fills all three sizes for one child. A child the group does not control counts with its current
// size as both minimum and preferred, so it neither shrinks nor grows. Forced expansion raises the
// flexible size to at least 1, so children that ask for nothing share the spare room equally.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool control, bool expand, float& min,
                                                    float& preferred, float& flexible) const {
    if (!control) {
        min = preferred = child.GetRect().Size()[axis];
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis runs across the arrangement: the height of a row or the width of a
    // column. There the largest child decides the total; along the arrangement the children add
    // up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        // The loop added spacing after every child, the last one included, so one is taken back.
        // Three children of 20 with spacing 5 and padding 10 give 10 + 75 - 5 = 80.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Places the children on one axis from the totals CalcAlongAxis stored for that same axis, so that
// call must come first, with the same child list.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = OwnSize()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int count = static_cast<int>(rectChildren_.size());
    // Reversal only changes the order in which children are visited; the totals do not depend on
    // it.
    auto childAt = [&](int i) -> RectTransform& { return *rectChildren_[static_cast<std::size_t>(reverseArrangement ? count - 1 - i : i)]; };
    if (alongOtherAxis) {
        const float inner = size - static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform& child = childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, control, expand, min, preferred, flexible);
            // Across the arrangement each child is fitted on its own. With 200 inside the padding,
            // a minimum of 50 and a preferred size of 120, a child with no flexible size gets 120,
            // while a flexible one fills the 200.
            const float required = std::clamp(inner, min, flexible > 0 ? size : std::max(min, preferred));
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside the space worked out for it.
                const float offsetInCell = (required - child.GetRect().Size()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float flexibleMultiplier = 0;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        // With no flexible child to absorb the surplus, the whole block is moved by the alignment
        // instead. The total already contains the padding and GetStartOffset adds it again, so it
        // is subtracted here. Otherwise the surplus is shared by flexible size: 100 spare over a
        // total of 2 gives 50 per unit.
        if (TotalFlexible(axis) == 0)
            pos = GetStartOffset(axis, TotalPreferred(axis) - static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical()));
        else if (TotalFlexible(axis) > 0)
            flexibleMultiplier = surplus / TotalFlexible(axis);
    }
    float minMaxLerp = 0;
    // Says how far the children get from minimum to preferred size. With totals of 100 and 300 and
    // a size of 200 the factor is 0.5, so a child with 20 and 80 gets 50. Below the total minimum
    // it stays 0, and the children keep their minimum and overflow. Equal totals are skipped to
    // avoid dividing by zero.
    if (TotalMin(axis) != TotalPreferred(axis)) minMaxLerp = std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        RectTransform& child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, control, expand, min, preferred, flexible);
        const float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child.GetRect().Size()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the computed share, not by the child's real size, so an uncontrolled child
        // still takes up its full share.
        pos += childSize + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
// Uses the children gathered by the horizontal pass and does not collect them again.
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// ---- Grid ----

void GridLayoutGroup::SetCellSize(Vec2 s) {
    if (s == cellSize_) return;
    cellSize_ = s;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vec2 s) {
    if (s == spacing_) return;
    spacing_ = s;
    SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
    if (c == startCorner_) return;
    startCorner_ = c;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(StartAxis a) {
    if (a == startAxis_) return;
    startAxis_ = a;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    if (c == constraint_) return;
    constraint_ = c;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int n) {
    // Clamped before the comparison, so setting 0 when the count is already 1 does not trigger a
    // rebuild. The count is later used as a divisor.
    n = std::max(1, n);
    if (n == constraintCount_) return;
    constraintCount_ = n;
    SetDirty();
}

namespace {
// Rounds up, so a partly filled row or column counts as a whole one: 7 children in rows of 3 need
// 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren_.size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, constraintCount_);
    } else {
        // Without a constraint the grid prefers a roughly square shape, 4 columns for 10 children,
        // but can shrink to the single column set above.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(Padding().Horizontal());
    // Each cell is counted with its spacing and the surplus one is removed at the end. The
    // flexible size of -1 means no opinion, so a grid does not ask its parent for spare room.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren_.size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // The row count depends on the width the horizontal pass has already given this rectangle.
        const float width = OwnSize().x;
        // One spacing is added to the width because the last column has none after it: 320 wide
        // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small extra keeps a
        // rounding error from losing a column that fits exactly.
        const int cellsX = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(Padding().Horizontal()) + spacing_.x + 0.001f) /
                                                                   (cellSize_.x + spacing_.x))));
        minRows = CeilDiv(n, cellsX);
    }
    const float space = static_cast<float>(Padding().Vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int n = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes first (the heights of the cells' contents depend on their widths).
        for (RectTransform* child : rectChildren_) {
            // The position 0 is provisional; the vertical pass sets the final place on both axes.
            SetChildAlongAxis(*child, 0, 0, cellSize_.x);
        }
        return;
    }
    const Vec2 size = OwnSize();
    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = cellSize_.x + spacing_.x <= 0 ? INT_MAX
                                               : std::max(1, static_cast<int>(std::floor((size.x - static_cast<float>(Padding().Horizontal()) +
                                                                                          spacing_.x + 0.001f) /
                                                                                         (cellSize_.x + spacing_.x))));
        cellsY = cellSize_.y + spacing_.y <= 0 ? INT_MAX
                                               : std::max(1, static_cast<int>(std::floor((size.y - static_cast<float>(Padding().Vertical()) +
                                                                                          spacing_.y + 0.001f) /
                                                                                         (cellSize_.y + spacing_.y))));
    }
    // Splits the corner into a right flag and a bottom flag by its declaration order: LowerLeft is
    // 2, so 2 % 2 = 0 is left and 2 / 2 = 1 is bottom. Reordering the enum would break this.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis_ == StartAxis::Horizontal) {
        // Children run along the start axis and wrap after this many cells. The actual counts are
        // cut down to the cells in use, so that alignment works on the occupied block: 5 children
        // with room for 3 columns and 4 rows use 3 by 2 cells.
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, perMainAxis)));
    }
    const Vec2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                        static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
    const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis_ == StartAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the index within the occupied block, so with 3 columns the first child goes to
        // column 2 when starting from the right.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& child = *rectChildren_[static_cast<std::size_t>(i)];
        // Both axes are written here because a cell's column and row are only worked out in this
        // pass.
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
    }
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m == horizontal_) return;
    horizontal_ = m;
    SetDirty();
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m == vertical_) return;
    vertical_ = m;
    SetDirty();
}

// Ignores requests during a layout pass for the same reason as LayoutGroup::SetDirty: Fit resizes
// this very rectangle.
void ContentSizeFitter::SetDirty() {
    UISystem* system = UISystem::Find();
    if (!system || system->IsRebuildingLayout()) return;
    if (RectTransform* r = GetRectTransform()) system->MarkLayoutForRebuild(r);
}

// Reads the size reported by the layout elements on its own object, such as a layout group beside
// it, so their input for this axis must be calculated before this runs. An unconstrained axis is
// left untouched.
void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontal_ : vertical_;
    RectTransform* r = GetRectTransform();
    if (mode == FitMode::Unconstrained || !r) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*r, axis) : LayoutUtility::GetPreferredSize(*r, axis);
    r->SetSizeWithCurrentAnchors(axis == 0 ? Axis::Horizontal : Axis::Vertical, size);
}

// ---- Template properties ----

void VerticalLayoutGroup::DescribeProperties(UIProperties<VerticalLayoutGroup>& p) { HorizontalOrVerticalLayoutGroup::DescribeProperties(p); }

// The shared properties are registered by the base class template, instantiated with this class's
// own property table.
void HorizontalLayoutGroup::DescribeProperties(UIProperties<HorizontalLayoutGroup>& p) { HorizontalOrVerticalLayoutGroup::DescribeProperties(p); }

void GridLayoutGroup::DescribeProperties(UIProperties<GridLayoutGroup>& p) {
    using G = GridLayoutGroup;
    LayoutGroup::DescribeProperties(p);
    p.Call("cellSize", &G::SetCellSize).Call("spacing", &G::SetSpacing);
    // The names here and in the two lists below follow the declaration order of their enums; keep
    // both in step when adding a value.
    p.Enum<G::Corner>("startCorner", {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}, [](G& g, G::Corner c) { g.SetStartCorner(c); });
    p.Enum<G::StartAxis>("startAxis", {"Horizontal", "Vertical"}, [](G& g, G::StartAxis a) { g.SetStartAxis(a); });
    p.Enum<G::Constraint>("constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"}, [](G& g, G::Constraint c) { g.SetConstraint(c); });
    p.Call("constraintCount", &G::SetConstraintCount);
}

void LayoutElement::DescribeProperties(UIProperties<LayoutElement>& p) {
    using E = LayoutElement;
    p.Call("ignoreLayout", &E::SetIgnoreLayout).Call("minWidth", &E::SetMinWidth).Call("minHeight", &E::SetMinHeight);
    p.Call("preferredWidth", &E::SetPreferredWidth).Call("preferredHeight", &E::SetPreferredHeight);
    p.Call("flexibleWidth", &E::SetFlexibleWidth).Call("flexibleHeight", &E::SetFlexibleHeight).Call("layoutPriority", &E::SetLayoutPriority);
}

void ContentSizeFitter::DescribeProperties(UIProperties<ContentSizeFitter>& p) {
    using F = ContentSizeFitter;
    // Goes through the setters, so a value coming from a template also marks the layout dirty.
    p.Enum<F::FitMode>("horizontal", {"Unconstrained", "MinSize", "PreferredSize"}, [](F& f, F::FitMode m) { f.SetHorizontalFit(m); });
    p.Enum<F::FitMode>("vertical", {"Unconstrained", "MinSize", "PreferredSize"}, [](F& f, F::FitMode m) { f.SetVerticalFit(m); });
}

}  // namespace zel::engine::ui
