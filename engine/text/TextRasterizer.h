#pragma once
// Text drawn on the CPU from the glyph atlas, by the threshold the renderer's text shader uses:
// tests check where glyphs put ink, and text can be looked at as a picture without a GPU.

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/text/TextService.h"

namespace zel::engine::text {

// Coverage of a pixel from its field byte (0..255): the signed distance (v - 128) / 128 * spread in
// field pixels, scaled to screen pixels, gives a one-pixel-wide smooth edge centred on 128.
inline float SdfCoverage(float fieldValue, float spread, float screenPixelsPerFieldPixel) {
    const float distance = (fieldValue - 128.0f) / 128.0f * spread * screenPixelsPerFieldPixel;
    return math::Clamp01(distance + 0.5f);
}

// Draws a layout into `target`: the layout's box bottom-left at pixel `origin` of the texture
// (bottom-left origin), `pixelsPerUnit` pixels a layout unit; each glyph's colour is blended over
// what is there.
void DrawText(const TextLayout& layout, const GlyphAtlas& atlas, Texture& target, Vec2 origin = {0, 0},
              float pixelsPerUnit = 1.0f);

// A texture of width x height pixels filled with `background`, the layout drawn at its bottom-left.
std::shared_ptr<Texture> RenderText(const TextLayout& layout, const GlyphAtlas& atlas, int width, int height,
                                    Color background = {0, 0, 0, 0}, float pixelsPerUnit = 1.0f);

}  // namespace zel::engine::text
