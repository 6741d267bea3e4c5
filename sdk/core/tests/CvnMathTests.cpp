#include "sdk/core/CvnMath.h"

#include <gtest/gtest.h>

using Corvana::Math::CvnMath;
using zel::engine::Vec2;
using zel::engine::Vec3;

TEST(CvnMath, AngleSignedAboutAnAxis) {
    EXPECT_NEAR(CvnMath::AngleSigned({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(CvnMath::AngleSigned({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(CvnMath::AngleSigned({1, 0, 0}, {-1, 0, 0.0001f}, {0, 1, 0}), -179.994f, 1e-2f);
}

TEST(CvnMath, SmallerQuadraticRootAndRemap) {
    EXPECT_FLOAT_EQ(CvnMath::findQuadraticEquationSmallerSolution(1, -3, 2), 1.0f);
    // The argument order is value, in max, in min, out max, out min; not clamped.
    EXPECT_FLOAT_EQ(CvnMath::RemapFromRange(5, 10, 0, 100, 0), 50.0f);
    EXPECT_FLOAT_EQ(CvnMath::RemapFromRange(15, 10, 0, 1, 0), 1.5f);
}

TEST(CvnMath, Clamp0360Table) {
    struct Row {
        float in, out;
    } rows[] = {{0, 0}, {360, 0}, {370, 10}, {-10, 350}, {720, 0}, {-370, 350}, {359.5f, 359.5f}};
    for (const auto& row : rows) EXPECT_NEAR(CvnMath::Clamp0360(row.in), row.out, 1e-4f) << row.in;
}

TEST(CvnMath, Vector2InBetween) {
    EXPECT_TRUE(CvnMath::Vector2InBetween({1, 0}, {0, 1}, {1, 1}));
    EXPECT_FALSE(CvnMath::Vector2InBetween({1, 0}, {0, 1}, {-1, -1}));
    EXPECT_FALSE(CvnMath::Vector2InBetween({1, 0}, {0, 1}, {1, -1}));
    // With a and c pointing the same way, every b is accepted.
    for (Vec2 b : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, -1), Vec2(3, 7)}) EXPECT_TRUE(CvnMath::Vector2InBetween({1, 0}, {2, 0}, b));
}
