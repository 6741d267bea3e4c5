/*
 * Feeds points to a UILine and reads back its mesh, checking the quad count, the extents, the mesh
 * version and the raycast answer.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UITestSupport.h"
#include "engine/ui/UILine.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace {

struct UILineTest : zel::engine::ui::testing::UITest {};

}  // namespace

TEST_F(UILineTest, EachSegmentIsOneQuadOfTheThicknessAndCoincidingPointsDrawNothing) {
    GameObject* o = Objects::Create("line", &canvasRect->GetTransform());
    o->AddComponent<RectTransform>();
    auto* line = o->AddComponent<UILine>();
    line->SetThickness(4);
    EXPECT_EQ(line->GetMesh().QuadCount(), 0u) << "no points";
    // Four points make three gaps, but the first has zero length, so two quads remain.
    line->SetPoints({{0, 0}, {0, 0}, {10, 0}, {10, 20}});
    const UIMesh& mesh = line->GetMesh();
    ASSERT_EQ(mesh.QuadCount(), 2u) << "the repeated point adds no segment";
    // The first segment runs along x, two units either side, half a thickness past each end.
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f;
    // Vertices 0 to 3 are the first quad, from (0, 0) to (10, 0).
    for (std::size_t i = 0; i < 4; ++i) {
        minY = std::min(minY, mesh.vertices[i].position.y);
        maxY = std::max(maxY, mesh.vertices[i].position.y);
        minX = std::min(minX, mesh.vertices[i].position.x);
    }
    EXPECT_FLOAT_EQ(minY, -2);
    EXPECT_FLOAT_EQ(maxY, 2);
    EXPECT_FLOAT_EQ(minX, -2);
    const auto version = line->MeshVersion();
    line->SetPoint(3, {10, 20});
    // Asking for the mesh again gives a postponed rebuild its chance to run before the versions
    // are compared.
    line->GetMesh();
    EXPECT_EQ(line->MeshVersion(), version) << "an unchanged point does not rebuild";
    // Index 5 is past the four points, so the list grows to six.
    line->SetPoint(5, {30, 20});
    EXPECT_EQ(line->Points().size(), 6u);
    EXPECT_FALSE(line->IsRaycastLocationValid({0, 0}));
}
