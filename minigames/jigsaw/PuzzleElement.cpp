/*
 * Builds the opacity mask of one jigsaw piece and cuts the piece out of the picture with it. The
 * constructor sizes the mask to the body square plus any knobs, fills the body with 1, then lets
 * FillMask stamp knobs and holes at the edges. ApplyMask later stretches that mask over a block of
 * the picture and multiplies it into the alpha. Both count rows from the bottom, and ApplyMask
 * needs the mask still in place: without it the result is fully transparent.
 */
#include "minigames/jigsaw/PuzzleElement.h"

#include <algorithm>

namespace Tessellor {

PuzzleElement::PuzzleElement(int top_, int left_, int bottom_, int right_, int baseSize, glm::ivec2 topKnobSize, glm::ivec2 sideKnobSize,
                             const ColorArray& topKnob, const ColorArray& sideKnob, bool bodyOnly)
    : top(top_), left(left_), bottom(bottom_), right(right_) {
    const int B = std::max(baseSize, 1);
    const int tw = std::max(topKnobSize.x, 0), th = std::max(topKnobSize.y, 0);
    const int lw = std::max(sideKnobSize.x, 0), lh = std::max(sideKnobSize.y, 0);
    maskWidth = B;
    maskHeight = B;
    if (top == 1) {
        maskHeight += th;
        pixelOffset.y = static_cast<float>(th);
    }
    if (bottom == 1) {
        maskHeight += th;
        pixelOffset.height = static_cast<float>(th);
    }
    if (left == 1) {
        maskWidth += lh;
        pixelOffset.x = static_cast<float>(lh);
    }
    if (right == 1) {
        maskWidth += lh;
        pixelOffset.width = static_cast<float>(lh);
    }
    const int px = static_cast<int>(pixelOffset.x), py = static_cast<int>(pixelOffset.y);
    mask.assign(static_cast<std::size_t>(maskWidth) * static_cast<std::size_t>(maskHeight), 0.0f);
    // Only knobs enlarge the mask; holes are cut from the body. With B = 100 and knobs 30 deep at
    // top and bottom, the mask is 160 high and the body fills rows 30 to 129.
    for (int y = maskHeight - py - B; y < maskHeight - py; ++y)
        std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(y) * maskWidth + px, B, 1.0f);
    if (bodyOnly) return;
    // Halvings truncate towards zero. A knob's base touches the body and its tip points outwards; a
    // hole's base lies on the edge with its tip pointing into the body.
    const int topX = px + (B - tw) / 2;
    // A knob and the hole it enters read the template in the same direction: a bottom hole and the
    // top knob of the piece below both pass 1. One stores alpha and the other 1 - alpha, so the
    // two edges complement each other.
    if (top != 0) FillMask(topX, maskHeight - th, topKnob, tw, th, top, top);
    if (bottom != 0) FillMask(topX, 0, topKnob, tw, th, -bottom, bottom);
    // The side template is lh wide (its depth) and lw high (its length along the edge).
    const int sideY = maskHeight - py - B + (B - lw) / 2;
    if (left != 0) FillMask(0, sideY, sideKnob, lh, lw, left, left);
    if (right != 0) FillMask(maskWidth - lh, sideY, sideKnob, lh, lw, -right, right);
}

void PuzzleElement::FillMask(int x, int y, const ColorArray& knob, int knobWidth, int knobHeight, int direction, int value) {
    if (knobWidth <= 0 || knobHeight <= 0) return;
    const std::size_t n = static_cast<std::size_t>(knobWidth) * static_cast<std::size_t>(knobHeight);
    if (knob.size() < n) return;
    for (int ty = 0; ty < knobHeight; ++ty) {
        const int my = y + ty;
        if (my < 0 || my >= maskHeight) continue;
        for (int tx = 0; tx < knobWidth; ++tx) {
            const int mx = x + tx;
            if (mx < 0 || mx >= maskWidth) continue;
            const std::size_t k = static_cast<std::size_t>(ty) * knobWidth + tx;
            const float alpha = knob[direction >= 0 ? k : n - 1 - k].a;
            float& m = mask[static_cast<std::size_t>(my) * maskWidth + mx];
            // A knob lands outside the body where the mask is still 0, so it can overwrite; a hole
            // multiplies, so holes whose areas overlap both keep their cut.
            if (value == 1) m = alpha;
            else if (value == -1) m *= 1.0f - alpha;
        }
    }
}

std::shared_ptr<Texture> PuzzleElement::ApplyMask(const Texture& picture, int left_, int bottom_, int w, int h, int pad) const {
    w = std::max(w, 1);
    h = std::max(h, 1);
    const int tw = w + 2 * pad, th = h + 2 * pad;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4, 0);
    const std::vector<std::uint8_t>& source = picture.Rgba();
    const int W = picture.Width(), H = picture.Height();
    const bool maskOk = maskWidth > 0 && maskHeight > 0 && mask.size() == static_cast<std::size_t>(maskWidth) * static_cast<std::size_t>(maskHeight);
    if (maskOk && source.size() == static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * 4) {
        for (int j = 0; j < h; ++j) {
            const int sy = bottom_ + j;
            if (sy < 0 || sy >= H) continue;
            // The scaled row stays inside the mask because j is below h: with a mask 160 high and
            // h = 80, j = 10 reads row 20.
            const float* maskRow = &mask[static_cast<std::size_t>((maskHeight * j) / h) * static_cast<std::size_t>(maskWidth)];
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(j + pad) * tw + pad) * 4];
            const std::uint8_t* in = &source[static_cast<std::size_t>(sy) * W * 4];
            for (int i = 0; i < w; ++i, out += 4) {
                const int sx = left_ + i;
                if (sx < 0 || sx >= W) continue;
                const float m = maskRow[(maskWidth * i) / w];
                if (m <= 0.0f) continue;
                const std::uint8_t* p = in + static_cast<std::size_t>(sx) * 4;
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
                // Adding 0.5 rounds to the nearest value, and the cap at 1 keeps the result within
                // 255: alpha 255 under a mask of 0.5 gives 128.
                out[3] = static_cast<std::uint8_t>(static_cast<float>(p[3]) * std::min(m, 1.0f) + 0.5f);
            }
        }
    }
    return std::make_shared<Texture>(tw, th, std::move(rgba), true);
}

}  // namespace Tessellor
