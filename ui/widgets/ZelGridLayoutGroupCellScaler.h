#pragma once
// Sizes the cells of a grid to the space its own rectangle has: n cells and n - 1 gaps across
// the constrained direction fill a share of the width (or height), each cell a fixed multiple of
// a gap wide; with `fitScreen` the cells shrink until the rows fit in 90% of the other direction.

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine::ui {
class GridLayoutGroup;
}

namespace zel {

class ZelGridLayoutGroupCellScaler : public engine::ui::UIBehaviour, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelGridLayoutGroupCellScaler>& p);
    engine::WeakRef<engine::ui::GridLayoutGroup> gridLayoutGroup;
    float childGLGToSelfWidthRatio = 0.886f;
    // Width / height of a cell.
    float cellAspectRatio = 1.5340909f;
    // Cell size / gap.
    float cellWidthSpaceRatio = 12.0f;
    bool useHeightInsteadOfWidth = false;
    bool fitScreen = false;

    // Sizes the grid's cells for the current rectangle.
    void Rescale();
    void OnRectTransformDimensionsChange() override { Rescale(); }
    void OnCreated() override { CreatedByEngine(); }
    void OnStarted() override { RunCreation(); }

protected:
    // Made by a template: its rectangle may have its size already.
    void OnCreation() override {
        if (deferCreation) Rescale();
    }
};

}  // namespace zel
