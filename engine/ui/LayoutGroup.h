#pragma once
// Automatic layout: layout elements report minimum, preferred and flexible sizes; layout groups
// arrange their children in a row, a column or a grid; content size fitters size their own
// rectangle to its content. The UI system solves the layout once per frame for the rectangles
// marked dirty (width first, then heights for the widths found). Positions run from the parent's
// left and top edges, as a reader reads.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/TextAnchor.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIGeometry.h"

namespace zel::engine::ui {

template <class C>
class UIProperties;

class RectTransform;

// Sizes of a rectangle as the layout sees them: the highest-priority element with an opinion.
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
// Never below the minimum size.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
inline float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
inline float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
inline float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
inline float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
// Marks the layout that holds the rectangle for the next layout pass.
void MarkLayoutForRebuild(RectTransform* rect);
// Solves that layout now (a controller that reads sizes right after changing content).
void ForceRebuildLayoutImmediate(RectTransform* rect);
}  // namespace LayoutUtility

// Overrides the sizes of its object for the layout (-1: no opinion), or takes it out of its
// parent's layout altogether.
class LayoutElement final : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<LayoutElement>& p);
    bool IgnoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { Set(ignoreLayout_, v); }
    float MinWidth() const override { return minWidth_; }
    float MinHeight() const override { return minHeight_; }
    float PreferredWidth() const override { return preferredWidth_; }
    float PreferredHeight() const override { return preferredHeight_; }
    float FlexibleWidth() const override { return flexibleWidth_; }
    float FlexibleHeight() const override { return flexibleHeight_; }
    int LayoutPriority() const override { return layoutPriority_; }
    void SetMinWidth(float v) { Set(minWidth_, v); }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
    void SetLayoutPriority(int v) { Set(layoutPriority_, v); }

    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }

private:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty();
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1, flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

// Base of the layout groups: the children it arranges, padding, alignment and its own sizes.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    // The properties a UI template may set, for this class and its subclasses (engine/ui/UIProperties.h).
    template <class P>
    static void DescribeProperties(P& p);
    RectOffset Padding() const { return padding_; }
    void SetPadding(RectOffset p);
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);

    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }
    void CalculateLayoutInputHorizontal() override;

    // The children arranged in the last pass.
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }

    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void SetDirty();

protected:
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Places a child from the parent's left (axis 0) or top (axis 1) edge; size < 0 keeps its size.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);
    float TotalMin(int axis) const { return totalMin_[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
    Vec2 OwnSize() const;

    std::vector<RectTransform*> rectChildren_;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    Vec2 totalMin_{0, 0}, totalPreferred_{0, 0}, totalFlexible_{0, 0};
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // The properties a UI template may set, for this class and its subclasses (engine/ui/UIProperties.h).
    template <class P>
    static void DescribeProperties(P& p);
    float Spacing() const { return spacing_; }
    void SetSpacing(float s);
    // Whether children are sized by the group (from their layout sizes), and whether they take
    // the spare room.
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool control, bool expand, float& min, float& preferred, float& flexible) const;
    float spacing_ = 0;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<HorizontalLayoutGroup>& p);
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<VerticalLayoutGroup>& p);
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Children in cells of one size, row by row (or column by column).
class GridLayoutGroup final : public LayoutGroup {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<GridLayoutGroup>& p);
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s);
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 s);
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner c);
    StartAxis GetStartAxis() const { return startAxis_; }
    void SetStartAxis(StartAxis a);
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c);
    int ConstraintCount() const { return constraintCount_; }
    // At least 1.
    void SetConstraintCount(int n);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    StartAxis startAxis_ = StartAxis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its own rectangle to the minimum or preferred size of its content.
class ContentSizeFitter final : public UIBehaviour, public ILayoutSelfController {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<ContentSizeFitter>& p);
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode HorizontalFit() const { return horizontal_; }
    FitMode VerticalFit() const { return vertical_; }
    void SetHorizontalFit(FitMode m);
    void SetVerticalFit(FitMode m);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void Fit(int axis);
    void SetDirty();
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

template <class P>
void LayoutGroup::DescribeProperties(P& p) {
    p.Call("padding", &LayoutGroup::SetPadding).Call("childAlignment", &LayoutGroup::SetChildAlignment);
}

template <class P>
void HorizontalOrVerticalLayoutGroup::DescribeProperties(P& p) {
    LayoutGroup::DescribeProperties(p);
    using G = HorizontalOrVerticalLayoutGroup;
    p.Call("spacing", &G::SetSpacing)
        .Field("controlWidth", &G::childControlWidth)
        .Field("controlHeight", &G::childControlHeight)
        .Field("expandWidth", &G::childForceExpandWidth)
        .Field("expandHeight", &G::childForceExpandHeight)
        .Field("reverse", &G::reverseArrangement);
}

}  // namespace zel::engine::ui
