/*
 * Stateless float helpers for signed angles, range mapping and direction tests.
 */
#include "sdk/core/CvnMath.h"

#include <cmath>

namespace Corvana::Math {

namespace {
float Cross(zel::engine::Vec2 u, zel::engine::Vec2 v) { return u.x * v.y - u.y * v.x; }
}  // namespace

float CvnMath::AngleSigned(zel::engine::Vec3 from, zel::engine::Vec3 to, zel::engine::Vec3 axis) {
    // The factor is 180 / pi, turning radians into degrees.
    return std::atan2(glm::dot(axis, glm::cross(from, to)), glm::dot(from, to)) * 57.29578f;
}

float CvnMath::findQuadraticEquationSmallerSolution(float a, float b, float c) {
    return (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
}

// Each maximum comes before its minimum: value 5 with (10, 0, 100, 50) gives 75.
float CvnMath::RemapFromRange(float value, float inMax, float inMin, float outMax, float outMin) {
    return (value - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
}

float CvnMath::Clamp0360(float angle) {
    // 370 becomes 370 - 720 = -350, then 10; exactly 360 becomes 0.
    float result = angle - 360.0f * std::ceil(angle / 360.0f);
    if (result < 0) result += 360.0f;
    return result;
}

bool CvnMath::Vector2InBetween(zel::engine::Vec2 a, zel::engine::Vec2 c, zel::engine::Vec2 b) {
    return Cross(a, c) * Cross(a, b) >= 0 && Cross(c, a) * Cross(c, b) >= 0;
}

}  // namespace Corvana::Math
