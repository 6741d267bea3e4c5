/*
 * Tracks the size, created flag and version of a camera's drawing target, and resizes its one
 * colour texture in place so that holders keep a valid pointer.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>

#include "engine/assets/Texture.h"

namespace zel::engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits),
      color_(Texture::MakeRenderTarget(width_, height_)) {}

void RenderTexture::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    // Resizing a created texture raises the version twice, here and below, so compare versions for
    // inequality only.
    Release();
    width_ = width;
    height_ = height;
    color_->SetRenderTargetSize(width_, height_);
    ++version_;
}

void RenderTexture::Create() { created_ = true; }

void RenderTexture::Release() {
    if (!created_) return;
    created_ = false;
    ++version_;
}

}  // namespace zel::engine
