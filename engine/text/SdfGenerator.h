#pragma once
// Signed distance fields from coverage bitmaps, by an exact Euclidean distance transform seeded with
// the partial coverage of edge pixels, so overlapping contours and thin strokes need no care.
//
// Encoding of a field byte v: the signed distance to the edge, in field pixels, is
// (v - 128) / 128 * spread, positive inside; 128 is the edge.

#include <cstdint>
#include <vector>

namespace zel::engine::text {

// An 8-bit picture, rows from the top down (as FreeType renders them).
struct CoverageBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 0 outside, 255 inside
};

// A field of (width + 2 * padding) x (height + 2 * padding) bytes, rows from the top down.
struct DistanceField {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The field of a coverage bitmap with `padding` pixels of margin on each side; distances beyond
// `spread` pixels are clamped.
DistanceField MakeDistanceField(const CoverageBitmap& coverage, int padding, float spread);

// The box drawn for a character the font lacks (or when there is no font): a rectangle outline of
// `width` x `height` pixels with strokes `stroke` pixels thick.
CoverageBitmap MakeBoxCoverage(int width, int height, int stroke);

}  // namespace zel::engine::text
