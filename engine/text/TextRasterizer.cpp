/*
 * Draws laid-out glyph quads into a texture by walking the pixels each quad covers. For each pixel
 * centre DrawText finds the matching point in the glyph's atlas rectangle, SamplePage reads the
 * field there, and SdfCoverage turns the value into an opacity for blending. RenderText prepares a
 * filled texture and hands it to DrawText.
 */
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zel::engine::text {
namespace {

// Bilinear sample of a page (rows bottom up) at texture coordinates, clamped at the edges.
float SamplePage(const std::uint8_t* pixels, int size, float u, float v) {
    // Texel centres lie at half steps, hence the -0.5: with size 4, u = 0.5 gives x = 1.5, an even
    // mix of texels 1 and 2. The clamp keeps x at 0 or above, so the cast below rounds down.
    const float x = std::clamp(u * static_cast<float>(size) - 0.5f, 0.0f, static_cast<float>(size - 1));
    const float y = std::clamp(v * static_cast<float>(size) - 0.5f, 0.0f, static_cast<float>(size - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, size - 1), y1 = std::min(y0 + 1, size - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int px, int py) { return static_cast<float>(pixels[static_cast<std::size_t>(py) * size + px]); };
    const float bottom = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    const float top = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return bottom + (top - bottom) * fy;
}

}  // namespace

void DrawText(const TextLayout& layout, const GlyphAtlas& atlas, Texture& target, Vec2 origin, float pixelsPerUnit) {
    const int pageSize = atlas.PageSize();
    const float baseSize = atlas.BaseSize();
    if (pageSize <= 0 || baseSize <= 0 || pixelsPerUnit <= 0) return;
    for (const auto& glyph : layout.glyphs) {
        if (glyph.size.x <= 0 || glyph.size.y <= 0) continue;
        const std::uint8_t* page = atlas.PagePixels(glyph.atlasPage);
        if (!page) continue;
        const float x0 = origin.x + glyph.position.x * pixelsPerUnit;
        const float y0 = origin.y + glyph.position.y * pixelsPerUnit;
        const float width = glyph.size.x * pixelsPerUnit, height = glyph.size.y * pixelsPerUnit;
        // Screen pixels per field pixel: font size 20 at one pixel a unit over base size 40 gives
        // 0.5. It keeps the edge about one screen pixel wide at any size.
        const float screenPerField = glyph.fontSize * pixelsPerUnit / baseSize;
        const int left = std::max(0, static_cast<int>(std::floor(x0)));
        const int bottom = std::max(0, static_cast<int>(std::floor(y0)));
        // The upper bounds are exclusive. A quad from 2.4 to 5.4 visits pixels 2 to 5, and the tx
        // test then drops pixel 5, whose centre 5.5 lies outside.
        const int right = std::min(target.Width(), static_cast<int>(std::ceil(x0 + width)));
        const int top = std::min(target.Height(), static_cast<int>(std::ceil(y0 + height)));
        for (int py = bottom; py < top; ++py) {
            const float ty = (static_cast<float>(py) + 0.5f - y0) / height;
            if (ty < 0 || ty > 1) continue;
            const float v = glyph.uv.y + (glyph.uv.w - glyph.uv.y) * ty;
            for (int px = left; px < right; ++px) {
                const float tx = (static_cast<float>(px) + 0.5f - x0) / width;
                if (tx < 0 || tx > 1) continue;
                const float u = glyph.uv.x + (glyph.uv.z - glyph.uv.x) * tx;
                const float alpha = SdfCoverage(SamplePage(page, pageSize, u, v), atlas.Spread(), screenPerField) * glyph.color.a;
                if (alpha <= 0) continue;
                const Color under = target.GetPixel(px, py);
                // Source-over with colours not premultiplied by alpha, hence the division in mix.
                // Over a fully transparent pixel the result is the glyph's own colour at `alpha`.
                const float outAlpha = alpha + under.a * (1 - alpha);
                auto mix = [&](float over, float below) {
                    return outAlpha > 0 ? (over * alpha + below * under.a * (1 - alpha)) / outAlpha : 0.0f;
                };
                target.SetPixel(px, py, {mix(glyph.color.r, under.r), mix(glyph.color.g, under.g), mix(glyph.color.b, under.b), outAlpha});
            }
        }
    }
}

std::shared_ptr<Texture> RenderText(const TextLayout& layout, const GlyphAtlas& atlas, int width, int height, Color background,
                                    float pixelsPerUnit) {
    auto texture = std::make_shared<Texture>(width, height, true);
    if (texture->Width() > 0 && texture->Height() > 0) {
        texture->SetPixels(std::vector<Color>(static_cast<std::size_t>(texture->Width()) * texture->Height(), background));
    }
    DrawText(layout, atlas, *texture, {0, 0}, pixelsPerUnit);
    return texture;
}

}  // namespace zel::engine::text
