#pragma once
// The index behind "which country lies under this point": the countries' regions binned into a grid
// of latitude/longitude cells, each cell holding, per region that may cover it, the parity of the
// ring edges that lie wholly above it and the few edges that must still be tested. A point is
// answered from its cell alone, with the same even-odd formula as ZelRegionGeo::Contains, so the
// answer is the one of walking every country in order - a sea point touches no polygon at all.

#include "globe/ZelCountryGeo.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace zel {

class ZelCountrySearchIndex {
public:
    static constexpr float kDefaultCellDegrees = 0.5f;

    struct Hit {
        int country = -1;  // position in the list the index was built from
        int region = -1;   // position in that country's region list
        explicit operator bool() const { return country >= 0; }
    };

    // Indexes `countries`, walked in `walkOrder` (positions into `countries`; empty: list order).
    // The countries and their regions must outlive the index and keep their geometry; their hidden
    // flags are read at each query.
    void Build(const std::vector<std::shared_ptr<ZelCountryGeo>>& countries, std::span<const int> walkOrder = {},
               float cellDegrees = kDefaultCellDegrees);
    bool IsBuilt() const { return !cells_.empty(); }
    void Clear();

    // The first country in walk order that is not hidden, whose rectangle of all regions is smaller
    // than `areaBelow` and contains the point, and one of whose regions contains it (the first such
    // region in list order).
    Hit Find(glm::vec2 latlon, float areaBelow = std::numeric_limits<float>::max()) const;
    // The first region of the country at `country` (list position) that contains the point, or -1.
    int FindRegionOf(int country, glm::vec2 latlon) const;

private:
    // One edge from vertex i to the vertex before it, as the point test reads it.
    struct Edge {
        float xi, yi, xj, yj;
    };
    // A region that may cover a cell. Its edges to test are a prefix of the region's column list (the
    // edges that end inside the column, highest first, down to the cell) and the edges that span the
    // whole column and pass through the cell's latitudes. The edges spanning the column wholly above
    // the cell only count, in the parity bit.
    struct Entry {
        const ZelRegionGeo* geometry;
        std::int32_t country;
        std::int32_t region;
        std::uint32_t columnBegin;
        std::uint32_t columnCount;
        std::uint32_t spanningBegin;
        // The spanning edges' count, and the parity in the top bit.
        std::uint32_t spanning;
        static constexpr std::uint32_t kParityBit = 0x80000000u;
        std::uint32_t SpanningCount() const { return spanning & ~kParityBit; }
        bool Parity() const { return (spanning & kParityBit) != 0; }
    };
    static_assert(sizeof(void*) != 8 || sizeof(Entry) == 32, "an entry is 32 bytes: the index holds a hundred thousand and more");

    bool Inside(const Entry& entry, glm::vec2 latlon) const;
    bool CountryMayContain(int country, glm::vec2 latlon) const;
    int CellOf(glm::vec2 latlon) const;

    float cell_ = kDefaultCellDegrees;
    int rows_ = 0;
    int columns_ = 0;
    // cellStart_[c] .. cellStart_[c + 1]: the entries of cell c (row-major), in walk order, then by region.
    std::vector<std::uint32_t> cellStart_;
    std::vector<Entry> cells_;
    std::vector<Edge> edges_;
    std::vector<const ZelCountryGeo*> countries_;
};

}  // namespace zel
