/*
 * Finds which countries border each other by looking for outline edges they have in common. Find
 * walks every ring, turns each edge into a key built from the exact bits of its end points, and
 * remembers the first country that brought it. When a different country brings the same edge, the
 * two are entered in each other's sets, by their index in the input.
 */
#include "tools/geodata/CountryNeighbours.h"

#include <bit>
#include <cstdint>
#include <map>
#include <tuple>

namespace zel::tools {

namespace {

using PointKey = std::pair<uint64_t, uint64_t>;

// Comparing bits leaves no tolerance: coordinates that differ in the last digit give different
// keys, so shared borders must use identical points.
PointKey KeyOf(const glm::dvec2& p) { return {std::bit_cast<uint64_t>(p.x), std::bit_cast<uint64_t>(p.y)}; }

}  // namespace

std::vector<std::set<int>> CountryNeighbours::Find(const std::vector<std::vector<GeoRing>>& countries) {
    // An edge is keyed by its two end points in a fixed order, so both directions meet.
    std::map<std::pair<PointKey, PointKey>, int> firstOwner;
    std::vector<std::set<int>> result(countries.size());
    for (size_t c = 0; c < countries.size(); ++c) {
        for (const GeoRing& ring : countries[c]) {
            for (size_t i = 0; i < ring.size(); ++i) {
                PointKey a = KeyOf(ring[i]);
                // The modulo joins the last point back to the first; an empty ring never gets
                // here, so it cannot divide by zero.
                PointKey b = KeyOf(ring[(i + 1) % ring.size()]);
                if (b < a) {
                    std::swap(a, b);
                }
                // try_emplace keeps the existing owner. If country 2 stored edge P-Q and country 5
                // brings Q-P, the swap gives the same key, it->second is 2, and sets 5 and 2 gain
                // each other. An edge met again within one country adds nothing.
                const auto [it, inserted] = firstOwner.try_emplace({a, b}, static_cast<int>(c));
                if (!inserted && it->second != static_cast<int>(c)) {
                    result[c].insert(it->second);
                    result[static_cast<size_t>(it->second)].insert(static_cast<int>(c));
                }
            }
        }
    }
    return result;
}

}  // namespace zel::tools
