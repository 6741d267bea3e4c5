#include "engine/ui/UIGeometry.h"

#include "engine/core/Transform.h"

namespace zel::engine::ui {

Affine2 Affine2::FromTransform(const Transform& t) {
    const glm::mat3 r = glm::mat3_cast(t.LocalRotation());
    const Vec3 s = t.LocalScale();
    const Vec3 p = t.LocalPosition();
    // Columns of the rotation times the scale, seen in the x-y plane.
    return {r[0][0] * s.x, r[0][1] * s.x, r[1][0] * s.y, r[1][1] * s.y, p.x, p.y};
}

}  // namespace zel::engine::ui
