/*
 * Builds rectangles from corner pairs and tests them through the edge getters, which also order
 * negative sizes.
 */
#include "globe/Rect.h"

#include <algorithm>

namespace zel {

Rect Rect::MinMax(glm::vec2 a, glm::vec2 b) {
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

bool Rect::Contains(glm::vec2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

bool Rect::Overlaps(const Rect& other) const {
    // Strict comparisons: rectangles that merely share an edge do not overlap.
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

}  // namespace zel
