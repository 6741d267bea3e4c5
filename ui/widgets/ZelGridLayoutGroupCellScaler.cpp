/*
 * Fits a grid's cells to this object's rectangle by solving for the gap first and deriving both
 * cell sides from it. Rescale runs whenever the rectangle changes size and once at creation for
 * templates, reading the grid's constraint count, child count and spacing afresh. Cell size and
 * spacing are written at the end, after any shrinking, so the grid never receives the trial sizes.
 */
#include "ui/widgets/ZelGridLayoutGroupCellScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelGridLayoutGroupCellScaler::Rescale() {
    GridLayoutGroup* grid = gridLayoutGroup.Get();
    RectTransform* rect = GetRectTransform();
    if (!grid || !rect) return;
    const Vec2 own = rect->GetRect().Size();
    const bool byHeight = useHeightInsteadOfWidth;
    // "Along" is the direction the cells fill, "across" the one the rows (or columns) stack in.
    const float along = byHeight ? own.y : own.x;
    const float across = byHeight ? own.x : own.y;
    float a = along * childGLGToSelfWidthRatio;
    // With less than 10 units to fill, an empty rectangle included, the grid keeps its present
    // sizes.
    if (a < 10.0f) return;
    // The padding comes from a layout group on this object, which may be another one than the grid
    // being sized. Where the share exceeds the space inside it, the cells get that space less 1
    // unit.
    if (const LayoutGroup* margins = GetGameObject().GetComponent<LayoutGroup>()) {
        const RectOffset p = margins->Padding();
        const float inner = along - static_cast<float>(byHeight ? p.top + p.bottom : p.left + p.right);
        if (a > inner) a = inner - 1.0f;
    }
    const int n = grid->ConstraintCount();
    const int m = grid->GetTransform().ChildCount() / n;
    const Vec2 spacing = grid->Spacing();
    const float acrossSpacing = byHeight ? spacing.x : spacing.y;

    float gap = 0, cellAlong = 0, cellAcross = 0;
    auto solve = [&](float r) {
        // From a = n * r * gap + (n - 1) * gap. With n = 3, r = 12 and a = 380 the gap is 380 / 38
        // = 10 and the cell 120 along; by width at the default aspect it is 78 across, rounded
        // down from 78.2.
        gap = a / (static_cast<float>(n - 1) + r * static_cast<float>(n));
        cellAlong = r * gap;
        cellAcross = byHeight ? std::floor(cellAspectRatio * cellAlong) : std::floor(cellAlong / cellAspectRatio);
    };
    const float r0 = cellWidthSpaceRatio;
    solve(r0);
    if (fitScreen) {
        // Each step takes 5% of the starting ratio off; the ratio never reaches 0.
        for (int step = 1; step <= 99; ++step) {
            const float rows = static_cast<float>(m) * cellAcross + static_cast<float>(m - 1) * acrossSpacing;
            if (rows < 0.9f * across) break;
            const float r = r0 * (1.0f - 0.05f * static_cast<float>(step));
            // Step 20 would bring the ratio to 0, so the smallest one applied is 5% of the start.
            // Lower ratios give smaller cells but wider gaps, as the filled length stays the same.
            if (r <= r0 * 1e-4f) break;
            solve(r);
        }
    }
    if (byHeight) {
        grid->SetCellSize({cellAcross, cellAlong});
        // Only the gap along the filled direction is replaced; the other spacing went into the row
        // check as it stands.
        grid->SetSpacing({spacing.x, gap});
    } else {
        grid->SetCellSize({cellAlong, cellAcross});
        grid->SetSpacing({gap, spacing.y});
    }
}

// ---- Template properties ----

void ZelGridLayoutGroupCellScaler::DescribeProperties(engine::ui::UIProperties<ZelGridLayoutGroupCellScaler>& p) {
    using S = ZelGridLayoutGroupCellScaler;
    p.Ref("gridLayoutGroup", &S::gridLayoutGroup).Field("childGLGToSelfWidthRatio", &S::childGLGToSelfWidthRatio);
    p.Field("cellAspectRatio", &S::cellAspectRatio).Field("cellWidthSpaceRatio", &S::cellWidthSpaceRatio);
    p.Field("useHeightInsteadOfWidth", &S::useHeightInsteadOfWidth).Field("fitScreen", &S::fitScreen);
}

}  // namespace zel
