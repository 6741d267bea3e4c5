/*
 * Checks the values AnimationCurve gives on straight, eased and stepped segments and outside its
 * keys.
 */
#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

using zel::engine::AnimationCurve;
using zel::engine::Keyframe;

TEST(AnimationCurve, LinearCurveIsAStraightLineClampedOutside) {
    auto line = AnimationCurve::Linear(0, 0, 1, 1);
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-6f) << t;
    EXPECT_EQ(line.Evaluate(-3), 0.0f);
    EXPECT_EQ(line.Evaluate(7), 1.0f);
}

TEST(AnimationCurve, HermiteSegmentsAndSteps) {
    // Flat tangents: the smoothstep between the keys.
    AnimationCurve ease({{0, 0, 0, 0}, {2, 1, 0, 0}});
    EXPECT_NEAR(ease.Evaluate(1), 0.5f, 1e-6f);
    // With flat tangents the curve is 3s² - 2s³. Time 0.5 in a span of 2 gives s = 0.25, so 0.1875
    // - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.15625f, 1e-6f);
    float inf = std::numeric_limits<float>::infinity();
    // The infinite tangent holds the first key's 2 right up to the second key's time.
    AnimationCurve step({{0, 2, 0, inf}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 2.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, EmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    AnimationCurve one;
    one.AddKey({4, 9, 0, 0});
    EXPECT_EQ(one.Evaluate(-1), 9.0f);
    EXPECT_EQ(one.Evaluate(10), 9.0f);
}
