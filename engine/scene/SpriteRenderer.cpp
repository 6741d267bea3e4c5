#include "engine/scene/SpriteRenderer.h"

#include <utility>

namespace zel::engine {

std::optional<Bounds> SpriteRenderer::LocalBounds() const {
    if (!sprite) return std::nullopt;
    const Vec2 size = sprite->Bounds();
    const Vec2 pivot = sprite->Pivot();
    Vec2 lo = -pivot * size;
    Vec2 hi = (Vec2(1) - pivot) * size;
    // Mirroring about the pivot turns the quad's extent around it.
    if (flipX) lo.x = -std::exchange(hi.x, -lo.x);
    if (flipY) lo.y = -std::exchange(hi.y, -lo.y);
    return Bounds::FromMinMax(Vec3(lo, 0), Vec3(hi, 0));
}

}  // namespace zel::engine
