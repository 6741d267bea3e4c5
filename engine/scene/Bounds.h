#pragma once
// An axis-aligned box: a centre and half-sizes.

#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Ray.h"

namespace zel::engine {

struct Bounds {
    Vec3 center{0};
    // Half the size along each axis.
    Vec3 extents{0};

    Bounds() = default;
    Bounds(Vec3 centre, Vec3 size) : center(centre), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vec3 min, Vec3 max) { return Bounds((min + max) * 0.5f, max - min); }

    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    void SetMinMax(Vec3 min, Vec3 max) { *this = FromMinMax(min, max); }

    // Grows the box to hold the point (or the other box).
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    // Grows the size by `amount` on every axis.
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }

    // Points on the faces count as inside.
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    // Distance along the ray to the box's surface, 0 when the ray starts inside; none on a miss.
    std::optional<float> IntersectRay(const Ray& ray) const;
    // The axis-aligned box around this box transformed by `m` (rotation, scale, translation).
    Bounds Transformed(const Mat4& m) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace zel::engine
