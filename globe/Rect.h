#pragma once
// Axis-aligned rectangle (x, y, width, height) with the half-open containment the globe code relies on.
// Latitude/longitude rectangles put latitude on x and longitude on y.

#include <glm/vec2.hpp>

namespace zel {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xIn, float yIn, float widthIn, float heightIn)
        : x(xIn), y(yIn), width(widthIn), height(heightIn) {}

    // Rectangle spanning two corners in any order.
    static Rect MinMax(glm::vec2 a, glm::vec2 b);

    float xMin() const { return width >= 0.0f ? x : x + width; }
    float yMin() const { return height >= 0.0f ? y : y + height; }
    float xMax() const { return width >= 0.0f ? x + width : x; }
    float yMax() const { return height >= 0.0f ? y + height : y; }
    glm::vec2 min() const { return {xMin(), yMin()}; }
    glm::vec2 max() const { return {xMax(), yMax()}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }

    // Inside means xMin <= p.x < xMax and yMin <= p.y < yMax: the far edges are outside.
    bool Contains(glm::vec2 p) const;
    // True when each rectangle's maximum is strictly greater than the other's minimum on both axes.
    bool Overlaps(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

}  // namespace zel
