/*
 * Checks trapezoid integration, through an asset and through the static function, and the asset's
 * conversions to and from a curve.
 */
#include "sdk/core/CvnAnimationCurveAsset.h"

#include <gtest/gtest.h>

using Corvana::Math::CvnAnimationCurveAsset;

TEST(AnimationCurveAsset, DefaultLineIntegratesToOneHalf) {
    CvnAnimationCurveAsset asset;
    EXPECT_NEAR(asset.IntegrateCurve(0, 1, 100), 0.5f, 1e-5f);
    EXPECT_EQ(asset.IntegrateCurve(0.3f, 0.3f, 10), 0.0f);
}

TEST(AnimationCurveAsset, TrapezoidRule) {
    // x^2 on [0, 2] in 2 steps: h = 1, (0 + 4) / 2 + 1 = 3.
    EXPECT_FLOAT_EQ(CvnAnimationCurveAsset::Integrate([](float x) { return x * x; }, 0, 2, 2), 3.0f);
    // One step is enough for a constant: 3 * (2 + 2) / 2 = 6.
    EXPECT_FLOAT_EQ(CvnAnimationCurveAsset::Integrate([](float) { return 2.0f; }, 1, 4, 1), 6.0f);
    // Limits in falling order flip the sign: (0 - 2) * 1 = -2. Zero steps are refused by an
    // exception.
    EXPECT_FLOAT_EQ(CvnAnimationCurveAsset::Integrate([](float) { return 1.0f; }, 2, 0, 4), -2.0f);
    EXPECT_THROW(CvnAnimationCurveAsset::Integrate([](float) { return 1.0f; }, 0, 1, 0), std::invalid_argument);
}

TEST(AnimationCurveAsset, ConvertsToAndFromACurve) {
    CvnAnimationCurveAsset asset(zel::engine::AnimationCurve::Constant(0, 10, 3));
    const zel::engine::AnimationCurve& curve = asset;
    EXPECT_EQ(curve.Evaluate(5), 3.0f);
    EXPECT_NEAR(asset.IntegrateCurve(0, 10, 7), 30.0f, 1e-4f);
}
