/*
 * Turns a glyph's coverage bitmap into a signed distance field, and draws the plain box outline
 * bitmap. The field comes from two grids of squared distances, one to the shape and one to the
 * background. Each grid is seeded from coverage, run through the same column and row transform,
 * and then combined into one byte per pixel, where 128 is the edge and higher values lie inside.
 */
#include "engine/text/SdfGenerator.h"

#include <algorithm>
#include <cmath>

namespace zel::engine::text {
namespace {

// Large but finite, so differences of two "infinite" seeds stay 0 instead of NaN.
constexpr float kFar = 1e20f;

// One line of Felzenszwalb and Huttenlocher's squared distance transform, in place.
void TransformLine(float* grid, int offset, int stride, int length, std::vector<float>& f, std::vector<int>& v,
                   std::vector<float>& z) {
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    f[0] = grid[offset];
    for (int q = 1, k = 0; q < length; ++q) {
        // f keeps the original values, since the second loop overwrites grid while still reading
        // them.
        f[q] = grid[offset + q * stride];
        const float q2 = static_cast<float>(q) * static_cast<float>(q);
        float s = 0;
        do {
            const int r = v[k];
            // Where the parabolas rooted at q and r cross. Equal seeds at 0 and 4 give 16 / 4 / 2
            // = 2. A crossing at or before z[k] means r's parabola is never lowest, so it is
            // dropped.
            s = (f[q] - f[r] + q2 - static_cast<float>(r) * static_cast<float>(r)) / static_cast<float>(q - r) / 2.0f;
        } while (s <= z[k] && --k > -1);
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kFar;
    }
    for (int q = 0, k = 0; q < length; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        const float d = static_cast<float>(q - v[k]);
        grid[offset + q * stride] = f[v[k]] + d * d;
    }
}

void Transform(std::vector<float>& grid, int width, int height) {
    const int longest = std::max(width, height);
    // z needs one entry more than the line, for the end marker written at z[k + 1].
    std::vector<float> f(longest), z(longest + 1);
    std::vector<int> v(longest);
    for (int x = 0; x < width; ++x) TransformLine(grid.data(), x, width, height, f, v, z);
    // Rows must start from the finished column results: a seed 4 rows and 3 columns away gives 16,
    // then 16 + 9 = 25.
    for (int y = 0; y < height; ++y) TransformLine(grid.data(), y * width, 1, width, f, v, z);
}

}  // namespace

DistanceField MakeDistanceField(const CoverageBitmap& coverage, int padding, float spread) {
    DistanceField field;
    padding = std::max(padding, 0);
    field.width = coverage.width + 2 * padding;
    field.height = coverage.height + 2 * padding;
    const std::size_t count = static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.height);
    // outside[i]: squared distance to the shape; inside[i]: squared distance to the background. Edge
    // pixels seed both with how far their coverage puts the edge from their centre.
    std::vector<float> outside(count, kFar), inside(count, 0.0f);
    for (int y = 0; y < coverage.height; ++y) {
        for (int x = 0; x < coverage.width; ++x) {
            const float a = coverage.pixels[static_cast<std::size_t>(y) * coverage.width + x] / 255.0f;
            const std::size_t i = static_cast<std::size_t>(y + padding) * field.width + (x + padding);
            if (a >= 1.0f) {
                outside[i] = 0;
                inside[i] = kFar;
            } else if (a > 0.0f) {
                // Coverage 0.25 puts the edge 0.25 pixels away, so outside gets 0.0625 and inside
                // 0.
                const float d = 0.5f - a;
                outside[i] = d > 0 ? d * d : 0;
                inside[i] = d < 0 ? d * d : 0;
            }
        }
    }
    Transform(outside, field.width, field.height);
    Transform(inside, field.width, field.height);
    field.pixels.resize(count);
    const float scale = spread > 0 ? 128.0f / spread : 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // Square roots come last because both passes add squares.
        const float signedDistance = std::sqrt(inside[i]) - std::sqrt(outside[i]);
        // With spread 6, 3 pixels outside gives 128 - 64 = 64; 6 pixels inside gives 256, clamped
        // to 255.
        field.pixels[i] = static_cast<std::uint8_t>(std::clamp(std::lround(128.0f + signedDistance * scale), 0L, 255L));
    }
    return field;
}

CoverageBitmap MakeBoxCoverage(int width, int height, int stroke) {
    CoverageBitmap box;
    box.width = std::max(width, 1);
    box.height = std::max(height, 1);
    // At most half the shorter side, yet at least 1: a 5 by 9 box allows 2.
    stroke = std::clamp(stroke, 1, std::max(1, std::min(box.width, box.height) / 2));
    box.pixels.assign(static_cast<std::size_t>(box.width) * box.height, 0);
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            const bool edge = x < stroke || y < stroke || x >= box.width - stroke || y >= box.height - stroke;
            if (edge) box.pixels[static_cast<std::size_t>(y) * box.width + x] = 255;
        }
    }
    return box;
}

}  // namespace zel::engine::text
