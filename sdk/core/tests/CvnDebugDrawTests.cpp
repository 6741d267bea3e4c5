/*
 * Checks the geometry of debug boxes and casts without drawing anything. The fixture installs a
 * line sink that records each segment with its duration, and the tests compare the recorded list
 * with expected corners. The order of the lines matters, because the tests find edges by index.
 */
#include "sdk/core/CvnDebugDraw.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Corvana::Debugging;
using zel::engine::Color;
using zel::engine::Quat;
using zel::engine::Vec3;

namespace {

struct Line {
    Vec3 from, to;
    float duration;
};

class DebugDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        CvnDebugDraw::SetLineSink([this](Vec3 a, Vec3 b, Color, float d) { lines.push_back({a, b, d}); });
    }
    // The sink is shared by the whole class and captures this fixture, so it must be removed
    // before the fixture is destroyed.
    void TearDown() override { CvnDebugDraw::SetLineSink({}); }
    std::vector<Line> lines;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

TEST_F(DebugDrawTest, BoxCornersFromHalfExtents) {
    CvnDebugDraw::Box box(Vec3(10, 20, 30), Vec3(1, 2, 3));
    // Back is the +z side and front the -z side: 30 + 3 against 30 - 3.
    ExpectNear(box.backTopLeft(), Vec3(10 - 1, 20 + 2, 30 + 3));
    ExpectNear(box.frontBottomRight(), Vec3(11, 18, 27));
    CvnDebugDraw::Box turned(Vec3(0), Vec3(1, 1, 1), zel::engine::math::AngleAxis(90, {0, 1, 0}));
    // The box is centred on the origin, so a turned corner is simply its offset from the centre
    // rotated.
    ExpectNear(turned.frontTopLeft(), zel::engine::math::AngleAxis(90, {0, 1, 0}) * Vec3(-1, 1, -1));
}

TEST_F(DebugDrawTest, DrawBoxDrawsTheTwelveEdgesInOrder) {
    CvnDebugDraw::Box b(Vec3(0), Vec3(1, 2, 3));
    CvnDebugDraw::DrawBox(b, Color(1, 0, 0), 2.5f);
    ASSERT_EQ(lines.size(), 12u);
    ExpectNear(lines[0].from, b.frontTopLeft());
    ExpectNear(lines[0].to, b.frontTopRight());
    ExpectNear(lines[4].from, b.backTopLeft());
    ExpectNear(lines[11].from, b.frontBottomLeft());
    ExpectNear(lines[11].to, b.backBottomLeft());
    for (const auto& l : lines) EXPECT_EQ(l.duration, 2.5f);
}

TEST_F(DebugDrawTest, BoxCastWithAZeroDirectionDrawsOnePlace) {
    CvnDebugDraw::DrawBoxCastBox(Vec3(1, 1, 1), Vec3(1), zel::engine::math::Identity(), Vec3(0), 5, Color(), 3);
    // Eight lines join the corners of the start and end boxes, then each box adds its twelve
    // edges.
    ASSERT_EQ(lines.size(), 8u + 24u);
    for (int i = 0; i < 8; ++i) {
        ExpectNear(lines[i].from, lines[i].to);
        EXPECT_EQ(lines[i].duration, 3.0f);
    }
    for (size_t i = 8; i < lines.size(); ++i) EXPECT_EQ(lines[i].duration, 0.0f) << "both boxes last one frame";
    // The second box starts at 8 + 12 = 20. With no direction it lies on the first, so their first
    // edges coincide.
    ExpectNear(lines[8].from, lines[20].from);
}

TEST_F(DebugDrawTest, CastCentreAndPivotRotation) {
    // Only the direction's orientation counts: length 10 with distance 2 moves the centre by 2.
    // The tiny vector on the next line counts as no direction, so the centre stays.
    ExpectNear(CvnDebugDraw::CastCenterOnCollision(Vec3(1, 0, 0), Vec3(0, 0, 10), 2), Vec3(1, 0, 2));
    ExpectNear(CvnDebugDraw::CastCenterOnCollision(Vec3(1, 0, 0), Vec3(0, 0, 1e-6f), 2), Vec3(1, 0, 0));
    // The offset from the pivot, (1, 0, 0), turns into (-1, 0, 0); adding the pivot gives the
    // origin.
    ExpectNear(CvnDebugDraw::RotatePointAroundPivot(Vec3(2, 0, 0), Vec3(1, 0, 0), zel::engine::math::AngleAxis(180, {0, 1, 0})),
               Vec3(0, 0, 0));
    CvnDebugDraw::SetLineSink({});
    CvnDebugDraw::DrawBox(CvnDebugDraw::Box(Vec3(0), Vec3(1)), Color(), 0);  // without a sink, nothing happens
}
