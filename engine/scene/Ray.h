#pragma once
// A half-line: an origin and a unit direction.

#include "engine/core/Math.h"

namespace zel::engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalised (a zero direction stays zero and hits nothing).
    Ray(Vec3 from, Vec3 dir) : origin(from), direction(math::Normalize(dir)) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace zel::engine
