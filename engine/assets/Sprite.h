#pragma once
// Sprites (a rectangle of a texture with a pivot) and sprite atlases (named sprites of one texture).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/assets/Texture.h"

namespace zel::engine {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Sprite {
public:
    Sprite() = default;
    // The whole texture, pivot in the centre.
    explicit Sprite(std::shared_ptr<Texture> texture);
    Sprite(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit = 100.0f);

    std::string name;
    // Nine-slice borders in pixels (left, bottom, right, top): the parts that a sliced image keeps
    // unscaled at its edges.
    Vec4 border{0, 0, 0, 0};
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    // In pixels of the texture, origin lower left.
    const PixelRect& Rect() const { return rect_; }
    // 0..1 within the rectangle.
    Vec2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units.
    Vec2 Bounds() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

private:
    std::shared_ptr<Texture> texture_;
    PixelRect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

class SpriteAtlas {
public:
    std::string name;
    void Add(std::shared_ptr<Sprite> sprite);
    // The sprite of that name, or none.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
    std::vector<std::shared_ptr<Sprite>> GetSprites() const;
    std::size_t SpriteCount() const { return sprites_.size(); }

private:
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace zel::engine
