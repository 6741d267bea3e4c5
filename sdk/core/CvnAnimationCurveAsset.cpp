/*
 * Approximates the area under a curve by sampling it at evenly spaced points.
 */
#include "sdk/core/CvnAnimationCurveAsset.h"

#include <stdexcept>

namespace Corvana::Math {

float CvnAnimationCurveAsset::IntegrateCurve(float start, float end, int steps) const {
    return Integrate([this](float t) { return curve.Evaluate(t); }, start, end, steps);
}

float CvnAnimationCurveAsset::Integrate(const std::function<float(float)>& f, float low, float high, int steps) {
    // Tested before steps, so an empty range gives 0 even with an invalid step count.
    if (high == low) return 0.0f;
    if (steps < 1) throw std::invalid_argument("steps");
    float h = (high - low) / static_cast<float>(steps);
    // End points count half, inner points fully.
    float sum = (f(low) + f(high)) / 2.0f;
    for (int i = 1; i < steps; ++i) sum += f(low + static_cast<float>(i) * h);
    return h * sum;
}

}  // namespace Corvana::Math
