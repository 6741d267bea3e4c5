/*
 * Works out by hand where rectangles should land in their parent, in the world and on the screen,
 * and compares that with what the transforms report. The fixture centres a panel of 400 x 200
 * units on the canvas; apart from the scaler table, the tests measure that panel or hang children
 * under it. GetRect is relative to a rectangle's own pivot, so the tests that compare with the
 * parent's edges add the local position first. The screen is 750 x 1334 pixels, which puts its
 * centre at (375, 667).
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/UIBehaviour.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {

struct RectTransformTest : UITest {
    RectTransform* panel = nullptr;
    RectTransformTest() {
        panel = Make("Panel", nullptr, {400, 200});
        UISystem::Get().Refresh();
    }
};

// Counts notifications, so that a test can tell one call from none and from repeated ones.
struct SizeListener : UIBehaviour {
    int calls = 0;
    void OnRectTransformDimensionsChange() override { ++calls; }
};

// Compares field by field with a tolerance, since the values have been through float arithmetic;
// the text in what tells table rows apart when one fails.
void ExpectRect(const Rect& r, const Rect& expected, const char* what) {
    EXPECT_NEAR(r.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(r.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(r.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(r.height, expected.height, 1e-3) << what;
}

}  // namespace

TEST_F(RectTransformTest, RootCanvasCoversTheScreenAtTheScalersReferenceSize) {
    // The position is the lower-left corner seen from the pivot in the centre: -750 / 2 = -375 and
    // -1334 / 2 = -667.
    ExpectRect(canvasRect->GetRect(), {-375, -667, 750, 1334}, "no scaler");
    auto* scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {375, 667};
    // Match 0 goes by the width: 750 / 375 = 2. The height gives 1334 / 667 = 2 as well, so this
    // case does not show which side was used; the table in the next test does.
    scaler->matchWidthOrHeight = 0;
    UISystem::Get().Refresh();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    ExpectRect(canvasRect->GetRect(), {-187.5f, -333.5f, 375, 667}, "scaled by 2");
    // The panel's 400 x 200 units cover 800 x 400 pixels around the screen's centre.
    ExpectRect(panel->GetScreenRect(), {375 - 400, 667 - 200, 800, 400}, "panel on screen");
}

TEST_F(RectTransformTest, ScalerModesWeighWidthAndHeight) {
    struct Row {
        const char* name;
        CanvasScaler::MatchMode mode;
        float match;
        Vec2 screen;
        float expected;
    };
    // Reference 100 x 100; a 400 x 100 screen is 4x as wide and as tall as 1x.
    const Row rows[] = {
        {"width", CanvasScaler::MatchMode::MatchWidthOrHeight, 0, {400, 100}, 4},
        {"height", CanvasScaler::MatchMode::MatchWidthOrHeight, 1, {400, 100}, 1},
        {"half way in log space", CanvasScaler::MatchMode::MatchWidthOrHeight, 0.5f, {400, 100}, 2},
        {"expand takes the smaller", CanvasScaler::MatchMode::Expand, 0, {400, 100}, 1},
        {"shrink takes the larger", CanvasScaler::MatchMode::Shrink, 0, {400, 100}, 4},
        {"empty screen", CanvasScaler::MatchMode::MatchWidthOrHeight, 0, {0, 0}, 1},
    };
    // This scaler belongs to no canvas, so a row depends on nothing but its settings and the
    // screen size passed in. Half way in log space means log2(4) = 2 and log2(1) = 0 average to 1,
    // and 2^1 = 2; a plain average would give 2.5. An empty screen yields 1, not 0.
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {100, 100};
    for (const Row& row : rows) {
        scaler.screenMatchMode = row.mode;
        scaler.matchWidthOrHeight = row.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(row.screen), row.expected, 1e-4) << row.name;
    }
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
    struct Row {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        // Expected rectangle in the parent's space (parent is 400 x 200 centred on its pivot).
        Rect inParent;
    };
    // In the second row the anchor is the parent's corner (-200, 100); adding (10, -20) puts the
    // pivot at (-190, 80), and the rectangle hangs 50 below it, from y = 30. In the third the size
    // is added to the anchored span: 400 - 20 = 380 wide, centred on x = 5, so the left edge is 5
    // - 190 = -185.
    const Row rows[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {-190, 100 - 20 - 50, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -40}, {-200 + 15, -100 + 20, 380, 160}},
        {"stretched horizontally at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 30}, {-200, -100 + 8, 400, 30}},
    };
    // One child serves all rows, so a row has to set all the values; anything left out would carry
    // over from the row before.
    auto* child = Make("Child", panel);
    for (const Row& row : rows) {
        child->SetAnchors(row.anchorMin, row.anchorMax);
        child->SetPivot(row.pivot);
        child->SetAnchoredPosition(row.anchoredPosition);
        child->SetSizeDelta(row.sizeDelta);
        const Rect local = child->GetRect();
        const Vec3 p = child->GetTransform().LocalPosition();
        ExpectRect({local.x + p.x, local.y + p.y, local.width, local.height}, row.inParent, row.name);
        // Corners in world space: lower-left, upper-left, upper-right, lower-right.
        const auto corners = child->GetWorldCorners();
        // World corners can be compared with parent space directly because the panel's pivot lies
        // at the world origin with a scale of 1.
        EXPECT_NEAR(corners[0].x, row.inParent.xMin(), 1e-3) << row.name;
        EXPECT_NEAR(corners[2].y, row.inParent.yMax(), 1e-3) << row.name;
        // The offsets describe the same rectangle: setting them back changes nothing.
        const Vec2 offMin = child->OffsetMin(), offMax = child->OffsetMax();
        // Both offsets were read before either is written, so the second call cannot pick up a
        // change made by the first.
        child->SetOffsetMin(offMin);
        child->SetOffsetMax(offMax);
        ExpectRect(child->GetRect(), local, row.name);
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeOnly) {
    auto* child = Make("Child", panel);
    child->Stretch();
    child->SetOffsetMin({10, 20});
    // The offsets are measured from the anchored corners: the left edge is -200 + 10 = -190 and
    // the right 200 - 30 = 170, which makes 360; the bottom is -100 + 20 = -80 and the top 100 -
    // 40 = 60, which makes 140.
    child->SetOffsetMax({-30, -40});
    const Rect r = child->GetRect();
    const Vec3 p = child->GetTransform().LocalPosition();
    ExpectRect({r.x + p.x, r.y + p.y, r.width, r.height}, {-190, -80, 360, 140}, "inset");
}

TEST_F(RectTransformTest, ParentResizeReachesStretchedChildrenAndTellsTheirBehaviours) {
    auto* child = Make("Child", panel);
    child->Stretch({10, 10, 10, 10});
    // Added after Stretch, so the child's own set-up is not counted and the single call expected
    // below comes from the panel's resize.
    auto* listener = child->GetGameObject().AddComponent<SizeListener>();
    auto* fixed = Make("Fixed", panel, {50, 50});
    auto* fixedListener = fixed->GetGameObject().AddComponent<SizeListener>();
    panel->SetSizeDelta({600, 300});
    // The margins of 10 on both sides stay: 600 - 20 = 580 and 300 - 20 = 280.
    EXPECT_FLOAT_EQ(child->GetRect().width, 580);
    EXPECT_FLOAT_EQ(child->GetRect().height, 280);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(fixedListener->calls, 0) << "a child of fixed size keeps its size";
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
    auto* child = Make("Child", panel, {10, 10}, {5, 5});
    child->GetTransform().SetLocalPosition({40, -30, 0});
    // With centred anchors the anchor point is the panel's pivot, so local and anchored position
    // are the same numbers.
    EXPECT_EQ(child->AnchoredPosition(), Vec2(40, -30));
    // And the anchored position survives a resize of the parent (centred anchors do not move).
    panel->SetSizeDelta({800, 800});
    EXPECT_EQ(child->AnchoredPosition(), Vec2(40, -30));
    EXPECT_EQ(Vec2(child->GetTransform().LocalPosition()), Vec2(40, -30));
}

TEST_F(RectTransformTest, ScaleAndRotationCarryIntoScreenCorners) {
    auto* child = Make("Child", panel, {100, 50});
    child->SetLocalScale({2, 2, 1});
    Rect r = child->GetScreenRect();
    // Scaling works about the centred pivot: 200 x 100 pixels reach 100 and 50 pixels from the
    // screen's centre.
    ExpectRect(r, {375 - 100, 667 - 50, 200, 100}, "scaled");
    child->SetLocalScale({1, 1, 1});
    child->SetLocalRotationZ(90);
    r = child->GetScreenRect();
    ExpectRect(r, {375 - 25, 667 - 50, 50, 100}, "turned a quarter");
    Vec2 local;
    // The point is 40 pixels above the centre. After a quarter turn anticlockwise the child's x
    // axis points up, so the point lies at (40, 0) in its space.
    ASSERT_TRUE(child->ScreenPointToLocal({375, 667 + 40}, local));
    EXPECT_NEAR(local.x, 40, 1e-3) << "screen up is the turned rectangle's +x";
    EXPECT_NEAR(local.y, 0, 1e-3);
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredValuesOrWorldPlace) {
    auto* a = Make("A", nullptr, {100, 100}, {100, 0});
    // The child starts at 100 + 20 = 120 in the world. Moved to the panel it keeps the value 20,
    // which is now also its world x; going back to A with the world place kept gives 20 - 100 =
    // -80.
    auto* child = Make("Child", a, {10, 10}, {20, 0});
    child->SetParent(panel);
    EXPECT_EQ(child->AnchoredPosition(), Vec2(20, 0)) << "kept its anchored position";
    child->SetParent(a, true);
    EXPECT_NEAR(child->AnchoredPosition().x, -80, 1e-3) << "kept its place in the world";
}
