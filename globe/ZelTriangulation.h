#pragma once
// The constrained Delaunay triangulation that turns a polygon region into triangles. It keeps every
// polygon edge and every extra point as a vertex and covers exactly the polygon's inside.

#include <glm/vec2.hpp>

#include <span>
#include <string>
#include <vector>

namespace zel {

class ZelTriangulation {
public:
    // Triangulates the polygon (vertices in order, closing back to the first; x = latitude,
    // y = longitude) with the extra points inside it. On success `corners` holds three points per
    // triangle, counter-clockwise in (x, y) and taken exactly from the input, so shared corners
    // compare equal. Crossing edges or a polygon without area give false, no triangles and the
    // reason in `error`. Thread-safe: calls share nothing.
    static bool Triangulate(std::span<const glm::dvec2> polygon, std::span<const glm::dvec2> extraPoints,
                            std::vector<glm::dvec2>& corners, std::string* error = nullptr);
    // The same for a ring as the region geometry keeps it, read in place (no copy of the ring).
    static bool Triangulate(std::span<const glm::vec2> polygon, std::span<const glm::dvec2> extraPoints,
                            std::vector<glm::dvec2>& corners, std::string* error = nullptr);
};

}  // namespace zel
