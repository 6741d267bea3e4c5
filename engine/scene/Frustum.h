#pragma once
// The six planes of a view-projection matrix (OpenGL clip space), for culling boxes.

#include <array>

#include "engine/core/Math.h"
#include "engine/scene/Bounds.h"

namespace zel::engine {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);

    // Whether any part of the box may be inside (a box touching a plane counts).
    bool Intersects(const Bounds& box) const;
    bool Contains(Vec3 point) const;

private:
    // (normal, distance) with the normal pointing inwards.
    std::array<Vec4, 6> planes_{};
};

}  // namespace zel::engine
