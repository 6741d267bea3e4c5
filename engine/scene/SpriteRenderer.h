#pragma once
// Draws a sprite as a quad in the object's xy plane: the sprite's size in world units (its pixels
// over its pixels per unit) around its pivot, tinted by a colour, optionally mirrored about the
// pivot. Without a material the renderer's default sprite material is used (alpha blended, in the
// transparent queue).

#include <memory>

#include "engine/core/Color.h"
#include "engine/assets/Sprite.h"
#include "engine/scene/Renderer.h"

namespace zel::engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    // The quad's corners in the object's space, flips applied: (min x, min y) and (max x, max y);
    // none without a sprite.
    std::optional<Bounds> LocalBounds() const override;
    RenderKind Kind() const override { return RenderKind::Sprite; }
};

}  // namespace zel::engine
