/*
 * Turns a clip-space matrix into six inward-facing planes and tests boxes and points against them.
 * A box is rejected only when wholly behind one plane, so a box outside near a corner can still
 * pass.
 */
#include "engine/scene/Frustum.h"

#include <cmath>

namespace zel::engine {

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix (glm stores columns).
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Inside means -w <= x <= w, hence w + x >= 0 and w - x >= 0, likewise for y and z.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : planes_) {
        float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vec4& p : planes_) {
        const Vec3 n(p);
        const float r = glm::dot(box.extents, glm::abs(n));
        if (glm::dot(n, box.center) + p.w + r < 0) return false;
    }
    return true;
}

bool Frustum::Contains(Vec3 point) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), point) + p.w < 0) return false;
    return true;
}

}  // namespace zel::engine
