/*
 * Keeps an axis-aligned box and answers growth, overlap, ray and transform queries on it. Growing
 * works on the corners and SetMinMax turns them back into a centre and half-sizes. A default box
 * is a point at the origin, so encapsulating into it keeps the origin inside.
 */
#include "engine/scene/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zel::engine {

void Bounds::Encapsulate(Vec3 point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) { SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max())); }

bool Bounds::Contains(Vec3 p) const {
    Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    // Centres 3 apart with half-sizes 1 and 2 give 3 <= 3, so boxes that only touch count as
    // intersecting.
    Vec3 d = glm::abs(center - o.center);
    Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    // Slabs; an axis the ray runs parallel to must already hold the origin.
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    Vec3 lo = Min(), hi = Max();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        // Because tMin starts at 0, a box behind the origin misses: a slab spanning -3 to -1
        // leaves tMax at -1, below tMin.
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    if (ray.direction == Vec3(0)) return std::nullopt;
    return tMin;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    Vec3 c = Vec3(m * Vec4(center, 1.0f));
    // Each new half-size is the sum of the absolute matrix row times the old half-sizes.
    Vec3 e;
    for (int row = 0; row < 3; ++row)
        e[row] = std::abs(m[0][row]) * extents.x + std::abs(m[1][row]) * extents.y + std::abs(m[2][row]) * extents.z;
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

}  // namespace zel::engine
