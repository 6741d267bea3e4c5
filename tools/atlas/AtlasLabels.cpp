/*
 * Finds the spot for each entity's name. Place takes the patches from AtlasRegions::Patches, keeps
 * the largest per entity and runs a two-pass distance transform over a padded box around it. The
 * cell with the greatest distance becomes the label place, stored with that distance in cells and
 * the patch's size.
 */
#include "tools/atlas/AtlasLabels.h"

#include "tools/atlas/AtlasRegions.h"

#include <algorithm>
#include <climits>

namespace zel::tools {

std::map<int, AtlasLabelPlace> AtlasLabels::Place(const AtlasGrid& grid, const std::vector<int>& entities) {
    const int width = grid.Width(), height = grid.Height();
    // The largest 4-connected patch of every entity (the first found on equal size).
    std::map<int, std::vector<int>> largest;
    for (auto& patch : AtlasRegions::Patches(entities, width, height)) {
        auto& best = largest[entities[static_cast<size_t>(patch.front())]];
        if (patch.size() > best.size()) best = std::move(patch);
    }

    std::map<int, AtlasLabelPlace> places;
    for (auto& [entity, cells] : largest) {
        int c0 = width, c1 = 0, r0 = height, r1 = 0;
        for (int cell : cells) {
            c0 = std::min(c0, cell % width), c1 = std::max(c1, cell % width);
            r0 = std::min(r0, cell / width), r1 = std::max(r1, cell / width);
        }
        // Chamfer distance (3 along a side, 4 across a corner) to the nearest cell outside.
        const int w = c1 - c0 + 3, h = r1 - r0 + 3;
        // The margin of one cell on every side stays 0, so both passes can read neighbours without
        // bounds checks and the grid's edge counts as outside.
        std::vector<int> d(static_cast<size_t>(w) * h, 0);
        // Half of INT_MAX leaves room to add 3 or 4 without overflow.
        for (int cell : cells) d[static_cast<size_t>(cell / width - r0 + 1) * w + (cell % width - c0 + 1)] = INT_MAX / 2;
        auto at = [&](int x, int y) -> int& { return d[static_cast<size_t>(y) * w + x]; };
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
                if (at(x, y))
                    at(x, y) = std::min({at(x, y), at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
        for (int y = h - 2; y >= 1; --y)
            for (int x = w - 2; x >= 1; --x)
                if (at(x, y))
                    at(x, y) = std::min({at(x, y), at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
        int bestX = 0, bestY = 0, bestD = -1;
        // The strict comparison keeps the first of equal cells, the one in the lowest row and then
        // the lowest column.
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
                if (at(x, y) > bestD) bestD = at(x, y), bestX = x, bestY = y;
        AtlasLabelPlace place;
        const int column = bestX - 1 + c0, row = bestY - 1 + r0;
        place.longitude = grid.CornerLon(column) + grid.Cell() / 2;
        place.latitude = grid.CornerLat(row) + grid.Cell() / 2;
        // A cell beside the outside has distance 3 and so depth 1; a distance of 10 (two sides and
        // a corner) gives 3.
        place.depth = bestD / 3;
        place.cells = static_cast<int>(cells.size());
        places[entity] = place;
    }
    return places;
}

}  // namespace zel::tools
