/*
 * Checks where layout groups and the size fitter put and size their children. Each test builds a
 * small tree on the fixture's canvas, sets the group's options, runs a frame so that the layout is
 * solved, and compares the resulting boxes with sums worked out by hand. Boxes are read from the
 * parent's top-left corner, so expected numbers follow directly from padding, sizes and spacing.
 * Most changes are made on a tree that is already laid out, which also checks that a setter causes
 * a new layout.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {

struct LayoutTest : UITest {
    // A child's rectangle in its parent's space, measured from the parent's top-left corner with
    // y growing downwards (as the layout reads): (left, top, width, height).
    static Vec4 FromTopLeft(RectTransform* child) {
        const Rect pr = child->ParentRect()->GetRect();
        const Rect r = child->GetRect();
        const Vec3 p = child->GetTransform().LocalPosition();
        // A rectangle is relative to its own pivot, and the local position joins the two pivots.
        // With centre pivots, a 200 by 300 parent has x = -100 and yMax = 150; a 180 by 40 child
        // at (0, 110) then gives left -90 + 0 + 100 = 10 and top 150 - (20 + 110) = 20.
        return {r.x + p.x - pr.x, pr.yMax() - (r.yMax() + p.y), r.width, r.height};
    }
    // The starting size of 10 by 10 differs from the preferred size, so a correct box must come
    // from the layout. A flexible width of -1 means the child takes no share of spare width.
    RectTransform* Fixed(const std::string& name, RectTransform* parent, Vec2 preferred, float flexibleWidth = -1) {
        auto* r = Make(name, parent, {10, 10});
        auto* e = r->GetGameObject().AddComponent<LayoutElement>();
        e->SetPreferredWidth(preferred.x);
        e->SetPreferredHeight(preferred.y);
        e->SetFlexibleWidth(flexibleWidth);
        return r;
    }
};

// Counts the layout passes that reach it.
struct CountingElement : UIBehaviour, ILayoutElement {
    int passes = 0;
    // Counting in one step of the pass is enough, as the group asks for the horizontal input once
    // each time it is laid out.
    void CalculateLayoutInputHorizontal() override { ++passes; }
    float PreferredWidth() const override { return 30; }
    float PreferredHeight() const override { return 30; }
};

void ExpectBox(Vec4 got, Vec4 want, const std::string& what) {
    // The component number in a failure message reads 0 left, 1 top, 2 width, 3 height.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << what << " component " << i;
}

}  // namespace

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingSpacingAndFlexibleShare) {
    auto* list = Make("List", nullptr, {200, 300});
    auto* group = list->GetGameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the children start 10 in and 20 down, and are 200 -
    // 10 - 10 = 180 wide.
    group->SetPadding({10, 10, 20, 5});
    group->SetSpacing(4);
    group->childForceExpandHeight = false;
    auto* a = Fixed("A", list, {50, 40});
    auto* b = Fixed("B", list, {80, 60});
    Frame();
    // Widths fill the inner width (control and expand width); heights are the preferred ones.
    ExpectBox(FromTopLeft(a), {10, 20, 180, 40}, "first");
    // Top padding 20, the first child's 40 and the spacing 4 make 64.
    ExpectBox(FromTopLeft(b), {10, 64, 180, 60}, "second below the first plus spacing");
    EXPECT_FLOAT_EQ(group->PreferredHeight(), 20 + 40 + 4 + 60 + 5);

    // The top padding changed at run time moves everything down at the next frame.
    group->SetPadding({10, 10, 50, 5});
    Frame();
    EXPECT_NEAR(FromTopLeft(a).y, 50, 1e-3);
    // 50 + 40 + 4: the second child moves by the same 30 as the first.
    EXPECT_NEAR(FromTopLeft(b).y, 94, 1e-3);

    // Asked for at once, the layout is solved before the frame.
    group->SetPadding({10, 10, 30, 5});
    LayoutUtility::ForceRebuildLayoutImmediate(list);
    EXPECT_NEAR(FromTopLeft(a).y, 30, 1e-3);
    // Puts the top padding back to 50, which the check after hiding the first child relies on.
    group->SetPadding({10, 10, 50, 5});
    Frame();

    // An inactive child leaves the column; the next one moves up.
    a->GetGameObject().SetActive(false);
    Frame();
    // The hidden child takes its spacing with it, so the second starts right at the top padding.
    EXPECT_NEAR(FromTopLeft(b).y, 50, 1e-3);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareWidthByFlexibleWeightAndAlignsWhenNoneFlexes) {
    auto* row = Make("Row", nullptr, {300, 50});
    auto* group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    // The preferred widths use 100 of 300. Of the 200 left, weight 1 of 4 adds 50 and weight 3
    // adds 150, giving widths of 100 and 200.
    auto* a = Fixed("A", row, {50, 20}, 1);
    auto* b = Fixed("B", row, {50, 20}, 3);
    Frame();
    // 200 spare: a takes 1/4, b 3/4.
    ExpectBox(FromTopLeft(a), {0, 0, 100, 20}, "a");
    ExpectBox(FromTopLeft(b), {100, 0, 200, 20}, "b");

    // Without flexible children the row is aligned by the group's child alignment.
    a->GetGameObject().GetComponent<LayoutElement>()->SetFlexibleWidth(-1);
    b->GetGameObject().GetComponent<LayoutElement>()->SetFlexibleWidth(-1);
    group->SetChildAlignment(TextAnchor::LowerRight);
    Frame();
    // Both children keep their 50, so the pair begins at 300 - 100 = 200, and its top is at 50 -
    // 20 = 30.
    ExpectBox(FromTopLeft(a), {200, 30, 50, 20}, "a right-aligned, at the bottom");
    ExpectBox(FromTopLeft(b), {250, 30, 50, 20}, "b");
}

TEST_F(LayoutTest, GroupsThatDoNotControlSizesOnlyPlaceChildren) {
    auto* row = Make("Row", nullptr, {300, 100});
    auto* group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->SetSpacing(10);
    group->SetChildAlignment(TextAnchor::MiddleLeft);
    auto* a = Make("A", row, {40, 20});
    auto* b = Make("B", row, {60, 80});
    Frame();
    // The middle alignment works on each child by itself: (100 - 20) / 2 = 40 here and (100 - 80)
    // / 2 = 10 for the taller one, which starts at 40 + 10 = 50 across.
    ExpectBox(FromTopLeft(a), {0, 40, 40, 20}, "kept its size, centred vertically");
    ExpectBox(FromTopLeft(b), {50, 10, 60, 80}, "b");
}

TEST_F(LayoutTest, GridPlacesCellsByColumnCountAndStartCorner) {
    auto* grid = Make("Grid", nullptr, {400, 400});
    auto* g = grid->GetGameObject().AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 5});
    g->SetPadding({7, 0, 3, 0});
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Make("Cell" + std::to_string(i), grid, {1, 1}));
    Frame();
    struct Row {
        int cell;
        Vec4 box;
    };
    // Three columns, so cell 2 is at 7 + 2 * 110 = 227 and cell 3 opens the second row at 3 + 50 +
    // 5 = 58.
    const Row rows[] = {{0, {7, 3, 100, 50}}, {2, {227, 3, 100, 50}}, {3, {7, 58, 100, 50}}, {4, {117, 58, 100, 50}}};
    for (const Row& r : rows) ExpectBox(FromTopLeft(cells[r.cell]), r.box, "cell " + std::to_string(r.cell));
    EXPECT_FLOAT_EQ(g->PreferredHeight(), 3 + 50 + 5 + 50);

    g->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    Frame();
    // The three columns take 320 units and are mirrored within that block, so the first cell goes
    // to the third column's place at 227 and not to the edge of the 400-wide grid.
    ExpectBox(FromTopLeft(cells[0]), {227, 3, 100, 50}, "mirrored: first cell on the right");
}

TEST_F(LayoutTest, ContentSizeFitterSizesToTheWrappedTextsPreferredHeight) {
    auto* label = Make("Label", nullptr, {100, 10});
    auto* text = label->GetGameObject().AddComponent<Text>();
    text->SetFontSize(20);
    auto* fitter = label->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Ten CJK characters of 20 units in a 100-unit wide box: two lines of 24 units.
    text->SetText("中国地图上的山川河流");
    Frame();
    EXPECT_FLOAT_EQ(label->GetRect().height, 48);
    text->SetText("中国");
    Frame();
    // Two characters need 40 of the 100 units, so one line of 24 is left and the box shrinks
    // again.
    EXPECT_FLOAT_EQ(label->GetRect().height, 24);
    EXPECT_FLOAT_EQ(label->GetRect().width, 100) << "the width is not fitted";
}

TEST_F(LayoutTest, LayoutRunsOnlyForDirtyRectanglesAndOncePerFrame) {
    auto* column = Make("Column", nullptr, {200, 300});
    auto* group = column->GetGameObject().AddComponent<VerticalLayoutGroup>();
    auto* child = Make("Child", column);
    auto* counter = child->GetGameObject().AddComponent<CountingElement>();
    auto* other = Make("Other", nullptr, {200, 300});
    auto* otherCounter = Make("OtherChild", other)->GetGameObject().AddComponent<CountingElement>();
    other->GetGameObject().AddComponent<VerticalLayoutGroup>();
    Frame();
    // Later checks compare with these counts, so the number of passes needed for the first layout
    // does not matter.
    const int before = counter->passes, otherBefore = otherCounter->passes;
    // Proves that the layout reaches the counter at all; otherwise an unchanged count would say
    // nothing.
    EXPECT_GE(before, 1);
    Frames(3);
    EXPECT_EQ(counter->passes, before) << "nothing changed, no layout";
    // Three changes in one frame, one pass; the other column is left alone.
    group->SetSpacing(1);
    group->SetSpacing(2);
    group->SetPadding({1, 1, 1, 1});
    Frame();
    EXPECT_EQ(counter->passes, before + 1);
    EXPECT_EQ(otherCounter->passes, otherBefore);
}

TEST_F(LayoutTest, IgnoredElementsKeepTheirPlace) {
    auto* column = Make("Column", nullptr, {200, 300});
    column->GetGameObject().AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    auto* badge = Make("Badge", column, {20, 20}, {33, 44});
    badge->GetGameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Comes after the badge among the children, so a badge that was counted would push it down
    // from the top.
    auto* a = Fixed("A", column, {10, 30});
    Frame();
    EXPECT_EQ(badge->AnchoredPosition(), Vec2(33, 44));
    EXPECT_NEAR(FromTopLeft(a).y, 0, 1e-3) << "the ignored badge takes no room";
}
