#include "globe/ZelCountrySearchIndex.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zel {

namespace {

// Margin in degrees by which an edge must clear a cell before it is classified without testing.
// It covers the rounding of the crossing formula (a few units in the last place of a latitude)
// and of the cell a point is put in, so every classification agrees with the exact test.
constexpr double kMargin = 1e-3;

}  // namespace

void ZelCountrySearchIndex::Clear() {
    cellStart_.clear();
    cells_.clear();
    edges_.clear();
    countries_.clear();
    rows_ = columns_ = 0;
}

void ZelCountrySearchIndex::Build(const std::vector<std::shared_ptr<ZelCountryGeo>>& countries, std::span<const int> walkOrder,
                                  float cellDegrees) {
    Clear();
    cell_ = cellDegrees > 0.0f ? cellDegrees : kDefaultCellDegrees;
    rows_ = static_cast<int>(std::ceil(180.0 / cell_));
    columns_ = static_cast<int>(std::ceil(360.0 / cell_));
    for (const auto& c : countries) countries_.push_back(c.get());
    std::vector<int> walk(walkOrder.begin(), walkOrder.end());
    if (walk.empty()) {
        walk.resize(countries.size());
        std::iota(walk.begin(), walk.end(), 0);
    }

    // The entries as they are made, with their cells: sorted into the cells at the end.
    struct Placed {
        std::uint32_t cell;
        Entry entry;
    };
    std::vector<Placed> placed;
    // Per column of the region at hand, its edges in ring order: those ending inside the column and
    // those spanning it. Kept between regions (no allocation once grown).
    std::vector<std::vector<Edge>> partialOf, spanningOf;
    std::vector<float> partialMaxX;
    const double cell = cell_;
    for (size_t rank = 0; rank < walk.size(); ++rank) {
        const int countryIndex = walk[rank];
        const ZelCountryGeo* country = countries_[static_cast<size_t>(countryIndex)];
        if (!country) continue;
        const RegionList& regions = country->regions();
        for (size_t r = 0; r < regions.size(); ++r) {
            const ZelRegionGeo* region = regions[r].get();
            if (!region || region->latlon().empty()) continue;
            const std::vector<glm::vec2>& ring = region->latlon();
            const Rect& rect = region->latlonRect2D();
            const int row0 = std::clamp(static_cast<int>(std::floor((rect.xMin() - kMargin + 90.0) / cell)), 0, rows_ - 1);
            const int row1 = std::clamp(static_cast<int>(std::floor((rect.xMax() + kMargin + 90.0) / cell)), 0, rows_ - 1);
            const int col0 = std::clamp(static_cast<int>(std::floor((rect.yMin() - kMargin + 180.0) / cell)), 0, columns_ - 1);
            const int col1 = std::clamp(static_cast<int>(std::floor((rect.yMax() + kMargin + 180.0) / cell)), 0, columns_ - 1);
            const auto span = static_cast<size_t>(col1 - col0 + 1);
            if (partialOf.size() < span) partialOf.resize(span), spanningOf.resize(span);
            for (size_t k = 0; k < span; ++k) partialOf[k].clear(), spanningOf[k].clear();
            // Each edge goes to the columns it reaches: the exact test below decides, over a range of
            // columns a little wider than the edge's longitudes.
            const size_t n = ring.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Edge e{ring[i].x, ring[i].y, ring[j].x, ring[j].y};
                // An edge along a line of longitude never counts.
                if (e.yi == e.yj) continue;
                const double lo = std::min(e.yi, e.yj), hi = std::max(e.yi, e.yj);
                const int first = std::max(col0, static_cast<int>(std::floor((lo - kMargin + 180.0) / cell)) - 1);
                const int last = std::min(col1, static_cast<int>(std::floor((hi + kMargin + 180.0) / cell)) + 1);
                for (int c = first; c <= last; ++c) {
                    const double y0 = -180.0 + c * cell;
                    const double y1 = y0 + cell;
                    if (hi <= y0 - kMargin || lo >= y1 + kMargin) continue;
                    const auto k = static_cast<size_t>(c - col0);
                    (lo <= y0 - kMargin && hi >= y1 + kMargin ? spanningOf[k] : partialOf[k]).push_back(e);
                }
            }
            for (int c = col0; c <= col1; ++c) {
                std::vector<Edge>& partial = partialOf[static_cast<size_t>(c - col0)];
                const std::vector<Edge>& spanning = spanningOf[static_cast<size_t>(c - col0)];
                // Edges ending inside the column, highest first: the ones a cell must test are those
                // that reach down to it, a prefix of this list.
                std::sort(partial.begin(), partial.end(),
                          [](const Edge& a, const Edge& b) { return std::max(a.xi, a.xj) > std::max(b.xi, b.xj); });
                partialMaxX.clear();
                for (const Edge& e : partial) partialMaxX.push_back(std::max(e.xi, e.xj));
                const auto columnBegin = static_cast<std::uint32_t>(edges_.size());
                edges_.insert(edges_.end(), partial.begin(), partial.end());
                for (int row = row0; row <= row1; ++row) {
                    const double x0 = -90.0 + row * cell;
                    const double x1 = x0 + cell;
                    const auto reach = std::find_if(partialMaxX.begin(), partialMaxX.end(),
                                                    [x0](float maxX) { return maxX < x0 - kMargin; });
                    const auto columnCount = static_cast<std::uint32_t>(reach - partialMaxX.begin());
                    bool parity = false;
                    const auto spanningBegin = static_cast<std::uint32_t>(edges_.size());
                    for (const Edge& e : spanning) {
                        const double lo = std::min(e.xi, e.xj), hi = std::max(e.xi, e.xj);
                        if (lo > x1 + kMargin) {
                            parity = !parity;  // wholly above and across the column: always crossed
                        } else if (hi >= x0 - kMargin) {
                            edges_.push_back(e);
                        }
                    }
                    const auto spanningCount = static_cast<std::uint32_t>(edges_.size()) - spanningBegin;
                    if (columnCount == 0 && spanningCount == 0 && !parity) continue;
                    placed.push_back({static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(columns_) + static_cast<std::uint32_t>(c),
                                      Entry{region, countryIndex, static_cast<std::int32_t>(r), columnBegin, columnCount, spanningBegin,
                                            spanningCount | (parity ? Entry::kParityBit : 0u)}});
                }
            }
        }
    }
    // Into the cells, keeping the order they were made in (walk order, then region).
    cellStart_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_) + 1, 0);
    for (const Placed& p : placed) ++cellStart_[p.cell + 1];
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cells_.resize(placed.size());
    std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (const Placed& p : placed) cells_[next[p.cell]++] = p.entry;
    edges_.shrink_to_fit();
}

int ZelCountrySearchIndex::CellOf(glm::vec2 latlon) const {
    if (rows_ == 0 || !std::isfinite(latlon.x) || !std::isfinite(latlon.y)) return -1;
    const int row = std::clamp(static_cast<int>(std::floor((static_cast<double>(latlon.x) + 90.0) / cell_)), 0, rows_ - 1);
    const int column = std::clamp(static_cast<int>(std::floor((static_cast<double>(latlon.y) + 180.0) / cell_)), 0, columns_ - 1);
    return row * columns_ + column;
}

bool ZelCountrySearchIndex::Inside(const Entry& entry, glm::vec2 latlon) const {
    if (!entry.geometry->latlonRect2D().Contains(latlon)) return false;
    const float px = latlon.x;
    const float py = latlon.y;
    bool inside = entry.Parity();
    auto test = [&](std::uint32_t begin, std::uint32_t count) {
        for (const Edge* e = edges_.data() + begin, *end = e + count; e != end; ++e) {
            // The even-odd test of ZelRegionGeo::Contains, term for term.
            if (((e->yi <= py && py < e->yj) || (e->yj <= py && py < e->yi)) &&
                px < e->xi + (py - e->yi) * (e->xj - e->xi) / (e->yj - e->yi)) {
                inside = !inside;
            }
        }
    };
    test(entry.columnBegin, entry.columnCount);
    test(entry.spanningBegin, entry.SpanningCount());
    return inside;
}

ZelCountrySearchIndex::Hit ZelCountrySearchIndex::Find(glm::vec2 latlon, float areaBelow) const {
    const int cell = CellOf(latlon);
    if (cell < 0) return {};
    for (std::uint32_t k = cellStart_[static_cast<size_t>(cell)], end = cellStart_[static_cast<size_t>(cell) + 1]; k < end; ++k) {
        const Entry& entry = cells_[k];
        const ZelCountryGeo* country = countries_[static_cast<size_t>(entry.country)];
        if (country->hidden || !(country->regionsRect2DArea() < areaBelow) || !country->regionsRect2D().Contains(latlon)) continue;
        if (Inside(entry, latlon)) return {entry.country, entry.region};
    }
    return {};
}

int ZelCountrySearchIndex::FindRegionOf(int country, glm::vec2 latlon) const {
    const int cell = CellOf(latlon);
    if (cell < 0 || country < 0 || static_cast<size_t>(country) >= countries_.size()) return -1;
    for (std::uint32_t k = cellStart_[static_cast<size_t>(cell)], end = cellStart_[static_cast<size_t>(cell) + 1]; k < end; ++k) {
        const Entry& entry = cells_[k];
        if (entry.country == country && Inside(entry, latlon)) return entry.region;
    }
    return -1;
}

}  // namespace zel
