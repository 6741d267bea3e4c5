#pragma once
// 2D and angle geometry helpers.

#include "engine/core/Math.h"

namespace Corvana::Math {

class CvnMath {
public:
    // atan2(axis . (from x to), from . to) in degrees: the angle from the first vector to the second
    // about the axis, -180 to 180.
    static float AngleSigned(zel::engine::Vec3 from, zel::engine::Vec3 to, zel::engine::Vec3 axis);
    // (-b - sqrt(b^2 - 4ac)) / (2a).
    static float findQuadraticEquationSmallerSolution(float a, float b, float c);
    // (value - inMin) / (inMax - inMin) * (outMax - outMin) + outMin, not clamped.
    static float RemapFromRange(float value, float inMax, float inMin, float outMax, float outMin);
    // The angle in [0, 360).
    static float Clamp0360(float angle);
    // Whether b lies within the angle from a to c (every b when a and c point the same way).
    static bool Vector2InBetween(zel::engine::Vec2 a, zel::engine::Vec2 c, zel::engine::Vec2 b);
};

}  // namespace Corvana::Math
