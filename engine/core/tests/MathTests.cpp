/*
 * Pins the conventions of the math helpers: a left-handed space with y up, angles in degrees, and
 * Euler angles applied z, then x, then y. Rotations are checked by what they do to the axis
 * vectors or against a product of single-axis turns. The later tests cover angles between vectors,
 * degenerate input and smoothing over time.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace zel::engine;
using namespace zel::engine::math;

namespace {
void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, PositiveRotationAboutXTakesUpTowardForward) {
    // Left-handed, y up: +90 degrees about +x takes +y to +z and +z to -y.
    ExpectVec(AngleAxis(90, Right()) * Up(), Forward());
    ExpectVec(AngleAxis(90, Right()) * Forward(), -Up());
    // A zero vector has no direction to scale to unit length, so this input needs its own result.
    Quat q = AngleAxis(30, Vec3(0));
    EXPECT_EQ(q, Identity()) << "a zero axis gives the identity";
}

TEST(Math, EulerAnglesApplyZThenXThenYAndReadBackInRange) {
    struct Case {
        const char* name;
        Vec3 euler;
    } cases[] = {{"yaw", {0, 45, 0}}, {"pitch", {30, 0, 0}}, {"roll", {0, 0, 60}}, {"mixed", {20, 200, 310}},
                 {"negative pitch", {-30, 10, 0}}};
    for (auto& c : cases) {
        Quat q = Euler(c.euler);
        // The rightmost factor acts first, so this product turns about z, then x, then y.
        Quat expected = AngleAxis(c.euler.y, Up()) * AngleAxis(c.euler.x, Right()) * AngleAxis(c.euler.z, Forward());
        // q and -q are the same rotation, so the dot product may be 1 or -1; only its size counts.
        EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5) << c.name;
        Vec3 back = ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << c.name;
            EXPECT_LT(back[i], 360.0f) << c.name;
        }
        // Different angles can describe one rotation, so the rotations are compared and not the
        // angles.
        EXPECT_NEAR(std::abs(glm::dot(Euler(back), q)), 1.0f, 1e-5) << c.name << ": read back gives the same rotation";
    }
    ExpectVec(ToEuler(Euler({-30, 10, 0})), {330, 10, 0});
}

TEST(Math, LookRotationPointsForwardAtTheTarget) {
    Quat q = LookRotation({1, 0, 0});
    ExpectVec(q * Forward(), {1, 0, 0});
    ExpectVec(q * Up(), {0, 1, 0});
    ExpectVec(LookRotation({0, 0, 1}) * Right(), {1, 0, 0});
}

TEST(Math, TheThreeAngleFunctionsDiffer) {
    EXPECT_NEAR(Angle({1, 0, 0}, {0, 1, 0}), 90, 1e-4);
    // The turn from x to y is positive about +z, so measured about -z it is -90.
    EXPECT_NEAR(SignedAngle({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), -90, 1e-4);
    EXPECT_EQ(Angle({0, 0, 0}, {1, 0, 0}), 0);
    // A vector this short gives zero instead of being scaled up to length 1.
    ExpectVec(Normalize(Vec3(1e-6f, 0, 0)), Vec3(0));
    ExpectVec(ProjectOnPlane({1, 1, 0}, {0, 1, 0}), {1, 0, 0});
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 600; ++i) {
        // v carries the speed from one call to the next, so the same variable must be passed each
        // time.
        x = SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10, 1e-3);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
}
