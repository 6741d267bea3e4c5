#pragma once
// One jigsaw piece as cut: the shape of its four edges, its opacity mask (the body square plus
// knobs, less holes) and its picture. Kept in a generator's grid in row-major order from the top
// row (index = row * cols + column).

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/Math.h"
#include "minigames/jigsaw/TextureUtility.h"

namespace Tessellor {

// Transparent margin around every piece's picture, in picture pixels.
inline constexpr int kPiecePadding = 14;

class PuzzleElement {
public:
    // Edge shapes: 1 knob outwards, -1 hole inwards, 0 straight.
    int top = 0, left = 0, bottom = 0, right = 0;
    // The piece's picture, transparent outside the piece.
    std::shared_ptr<Texture> texture;
    // Normalised to the texture, origin bottom-left: the top-left corner of the main body.
    zel::engine::Vec2 pivot{0, 0};
    // Normalised like pivot: the centre of the main body.
    zel::engine::Vec2 pivotToMainBodyCenterOffset{0, 0};
    // In mask pixels: x = width added by a left knob, y = height added by a top knob, width = by a
    // right knob, height = by a bottom knob.
    zel::engine::PixelRect pixelOffset;
    // Opacity 0..1 of each mask pixel, row by row from the bottom. Cutting releases it once the
    // picture is made (the picture's alpha holds it from then on).
    std::vector<float> mask;
    int maskWidth = 0, maskHeight = 0;

    PuzzleElement() = default;
    // Builds the mask. topKnobSize is (width along the edge, depth) of the top-knob template whose
    // pixels are topKnob; sideKnobSize is (length along the edge, depth) of the side-knob template,
    // whose pixels sideKnob are depth wide and length high. Stamps are clipped to the mask.
    PuzzleElement(int top, int left, int bottom, int right, int baseSize, glm::ivec2 topKnobSize, glm::ivec2 sideKnobSize,
                  const ColorArray& topKnob, const ColorArray& sideKnob, bool bodyOnly);

    // Stamps a knob (value 1: the template's alpha) or a hole (-1: multiplied by 1 - alpha) over the
    // area whose lower-left mask pixel is (x, y) and whose size is the template's, walking the
    // template from its first pixel (direction 1) or its last (-1, the shape turned by 180
    // degrees). Template pixels that fall outside the mask are skipped.
    void FillMask(int x, int y, const ColorArray& knob, int knobWidth, int knobHeight, int direction, int value);
    float MaskAt(int x, int y) const { return mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(maskWidth) + static_cast<std::size_t>(x)]; }

    // The picture block of this element (lower-left picture pixel (left, bottom), size w x h) with
    // each pixel's alpha multiplied by the mask, nearest-lower sampled, written at (pad, pad) of an
    // RGBA texture of (w + 2 pad) x (h + 2 pad). Block pixels outside the picture stay transparent.
    std::shared_ptr<Texture> ApplyMask(const Texture& picture, int left, int bottom, int w, int h, int pad) const;
};

}  // namespace Tessellor
