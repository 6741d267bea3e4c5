#pragma once
// Where an entity's name stands: inside its largest patch of cells, at the cell farthest from the
// patch's border, and whether the patch is large enough for a name at all.

#include "tools/atlas/AtlasGrid.h"

#include <map>
#include <vector>

namespace zel::tools {

struct AtlasLabelPlace {
    double latitude = 0.0, longitude = 0.0;
    // Cells from the spot to the nearest cell outside the patch, and the patch's size.
    int depth = 0;
    int cells = 0;
};

class AtlasLabels {
public:
    // For every entity (non-zero value) of `entities` (one per cell), its label place.
    static std::map<int, AtlasLabelPlace> Place(const AtlasGrid& grid, const std::vector<int>& entities);
};

}  // namespace zel::tools
