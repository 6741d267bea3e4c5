#pragma once
// Regions of one snapshot from its cells: every connected patch of one owner becomes polygon
// regions without holes, their outlines traced along the cell borders and simplified so that two
// neighbours share exactly the same simplified border.
//
// Steps: patches smaller than a few cells go to the neighbour they share most border with (or
// away when they border nobody); every 4-connected patch of one owner is a piece; a piece around
// a hole is cut along the cell row where the hole begins until no piece has one; each piece's
// border is traced counter-clockwise (longitude east, latitude north); the borders are split into
// arcs where three pieces meet (or a piece touches itself at a corner), and every arc is
// simplified once for both of its sides. A ring the simplification makes cross itself gets its
// arcs simplified less, down to the cell border itself. Long edges are split into parts of at most
// 1.5 degrees. A piece that touches itself at a corner passes that corner twice: each pass is moved
// a tenth of a cell into the piece.

#include "tools/atlas/AtlasGrid.h"

#include <glm/vec2.hpp>

#include <string>
#include <utility>
#include <vector>

namespace zel::tools {

struct AtlasPiece {
    // The owner of the piece's cells (an index the caller chose; 0 is nobody).
    int owner = 0;
    // The piece's cells, ascending.
    std::vector<int> cells;
    int minColumn = 0, maxColumn = 0, minRow = 0, maxRow = 0;
    // The outline in tenths of a cell from the grid's south-west corner, counter-clockwise,
    // without repeating its first point.
    std::vector<glm::ivec2> outline;
};

struct AtlasRegionSet {
    std::vector<AtlasPiece> pieces;
    // Owners whose cells touch across a cell side (the antimeridian included), each pair once,
    // smaller owner first, ascending.
    std::vector<std::pair<int, int>> neighbours;
};

struct AtlasRegionOptions {
    // Patches of fewer cells are merged away.
    int minCells = 3;
    // Largest distance of a simplified border from the traced one, in cells.
    double tolerance = 1.5;
    // Longest edge of an outline, in cells: longer ones are split, so that the globe's chords stay
    // close to its surface.
    double maxEdge = 15.0;
};

class AtlasRegions {
public:
    // `owners` holds one owner per cell (0 for nobody); small patches are merged in it. False with
    // the reason when an outline stays invalid even unsimplified (never for cells of a grid).
    static bool Build(const AtlasGrid& grid, std::vector<int>& owners, const AtlasRegionOptions& options, AtlasRegionSet& out,
                      std::string* error);

    // The 4-connected patches of equal non-zero values of a grid, each its cells ascending, in the
    // order of their first cell.
    static std::vector<std::vector<int>> Patches(const std::vector<int>& values, int width, int height);

    // Why an outline (tenths of a cell) is not a simple counter-clockwise polygon, or empty.
    static std::string ProblemOfOutline(const std::vector<glm::ivec2>& outline);

    // Degrees of an outline point.
    static glm::dvec2 LonLat(const AtlasGrid& grid, glm::ivec2 tenths) {
        return {-180.0 + tenths.x * grid.Cell() / 10.0, -90.0 + tenths.y * grid.Cell() / 10.0};
    }
};

}  // namespace zel::tools
