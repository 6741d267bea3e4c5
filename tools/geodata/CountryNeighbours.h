#pragma once
// Countries that share a border: two countries are neighbours when their source rings share an edge.
// The atlas stores each shared border once and both countries reuse it, so shared edges have exactly
// equal end points.

#include "tools/geodata/GeoRingRepair.h"

#include <set>
#include <vector>

namespace zel::tools {

class CountryNeighbours {
public:
    // countries[i] holds the rings of country i; the result holds each country's neighbour indices.
    static std::vector<std::set<int>> Find(const std::vector<std::vector<GeoRing>>& countries);
};

}  // namespace zel::tools
