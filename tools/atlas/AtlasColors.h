#pragma once
// Colours of the atlas's entities: each entity has one colour text "#RRGGBB" of its own for every
// snapshot; entities that border each other in any snapshot get colours of different families,
// and no colour falls into the band the globe keeps for water (blue above 230, red and green below
// 10 on the 0-255 scale).

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zel::tools {

struct AtlasColor {
    std::uint8_t r = 0, g = 0, b = 0;
    // "#RRGGBB", upper-case digits.
    std::string Text() const;
    bool InWaterBand() const { return b > 230 && r < 10 && g < 10; }
    friend bool operator<(const AtlasColor& a, const AtlasColor& c) { return std::tie(a.r, a.g, a.b) < std::tie(c.r, c.g, c.b); }
    friend bool operator==(const AtlasColor&, const AtlasColor&) = default;
};

class AtlasColors {
public:
    // The colour families, in the order they are handed out (hues spread round the circle, then
    // lighter and deeper tones of each).
    static const std::vector<AtlasColor>& Families();

    // Colours for `entities` (ids), neighbours (pairs of ids) in different families; a family is
    // found for the entities with most neighbours first. Every colour is distinct. False when the
    // neighbours need more families than there are.
    static bool Assign(const std::vector<int>& entities, const std::set<std::pair<int, int>>& neighbours, std::map<int, AtlasColor>& out,
                       std::string* error);
};

}  // namespace zel::tools
