#pragma once
// What the layout pass asks of components. An element reports minimum, preferred and flexible
// sizes (computed bottom-up, width first, then height for the widths found); a controller sets
// the rectangles it drives (top-down). -1 means "no opinion" for a size.

namespace zel::engine::ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    // Among the elements of one object, the highest priority with an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its children (layout groups): its parent chain forms one layout root.
class ILayoutGroup : public ILayoutController {};
// A controller of its own rectangle (size fitters).
class ILayoutSelfController : public ILayoutController {};

// An element that asks its parent's layout group to leave it alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace zel::engine::ui
