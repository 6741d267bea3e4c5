#pragma once
// A shareable curve with trapezoid integration.

#include <functional>

#include "engine/core/AnimationCurve.h"

namespace Corvana::Math {

class CvnAnimationCurveAsset {
public:
    // A new asset holds the straight line from (0, 0) to (1, 1).
    CvnAnimationCurveAsset() : curve(zel::engine::AnimationCurve::Linear(0, 0, 1, 1)) {}
    explicit CvnAnimationCurveAsset(zel::engine::AnimationCurve c) : curve(std::move(c)) {}

    operator const zel::engine::AnimationCurve&() const { return curve; }

    // Integrate of the curve's value function.
    float IntegrateCurve(float start, float end, int steps) const;

    // Trapezoid rule with `steps` (at least 1) equal steps; 0 when high equals low.
    static float Integrate(const std::function<float(float)>& f, float low, float high, int steps);

    zel::engine::AnimationCurve curve;
};

}  // namespace Corvana::Math
