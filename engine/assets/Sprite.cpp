/*
 * Gives sprites a usable rectangle and scale, and keeps atlas sprites in a map keyed by their
 * names.
 */
#include "engine/assets/Sprite.h"

namespace zel::engine {

Sprite::Sprite(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
    if (texture_) {
        // Without a texture the rectangle stays empty and the name blank.
        rect_ = {0, 0, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())};
        name = texture_->name;
    }
}

// A scale of 0 or less becomes 100, as Bounds divides by it. The name stays empty until set.
Sprite::Sprite(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    // Files the sprite under its present name, replacing a namesake; later renaming does not move
    // it.
    if (sprite) sprites_[sprite->name] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::GetSprites() const {
    std::vector<std::shared_ptr<Sprite>> out;
    // Comes out in name order.
    for (auto& [n, s] : sprites_) out.push_back(s);
    return out;
}

}  // namespace zel::engine
