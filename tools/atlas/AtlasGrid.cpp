/*
 * Converts between longitude and latitude and the cells of a world grid, and fills polygons into
 * it. Rasterize and Area both pass their polygon through PreparePolygon first, which unrolls rings
 * across the antimeridian and brings holes into the frame of the outer ring. Coordinates may
 * therefore run past 180 degrees until Rasterize wraps the columns back into the grid.
 */
#include "tools/atlas/AtlasGrid.h"

#include "tools/geodata/GeoRingRepair.h"

#include <algorithm>
#include <cmath>

namespace zel::tools {

namespace {

// The signed step the short way round: from 179 to -179 the plain difference is -358, which
// becomes 2. One correction is enough for longitudes within +-180.
double ShortStep(double from, double to) {
    double d = to - from;
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

// The ring without its closing repeat, in continuous longitudes (a ring across the antimeridian
// runs on past +-180), or closed through the pole when it goes around one.
LonLatRing PrepareRing(const LonLatRing& source) {
    LonLatRing ring = source;
    GeoRingRepair::DropConsecutiveDuplicates(ring);
    // Fewer than three points enclose no area. The empty result tells PreparePolygon to leave the
    // ring out.
    if (ring.size() < 3) return {};
    GeoRing latlon;
    latlon.reserve(ring.size());
    // GeoRing stores latitude first, so the coordinates are swapped here and swapped back below.
    for (const auto& p : ring) latlon.emplace_back(p.y, p.x);
    if (GeoRingRepair::GoesAroundAPole(latlon)) {
        LonLatRing out;
        for (const auto& p : GeoRingRepair::CloseThroughPole(latlon)) out.emplace_back(p.y, p.x);
        return out;
    }
    LonLatRing out;
    out.reserve(ring.size());
    out.push_back(ring[0]);
    // Steps are measured between source points but added to the last output point, so 170, -170
    // becomes 170, 190.
    for (size_t i = 1; i < ring.size(); ++i) out.emplace_back(out.back().x + ShortStep(ring[i - 1].x, ring[i].x), ring[i].y);
    return out;
}

// The shoelace sum in square degrees. The sign depends on the direction of the ring, so callers
// take the absolute value.
double SignedArea(const LonLatRing& ring) {
    double a = 0.0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) a += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
    return a / 2.0;
}

double MeanLon(const LonLatRing& ring) {
    double sum = 0.0;
    for (const auto& p : ring) sum += p.x;
    return ring.empty() ? 0.0 : sum / static_cast<double>(ring.size());
}

// All rings of a polygon in one longitude frame: holes are moved by whole turns next to the
// outer ring they lie in.
std::vector<LonLatRing> PreparePolygon(const LonLatPolygon& polygon) {
    std::vector<LonLatRing> rings;
    for (const auto& r : polygon) {
        LonLatRing ring = PrepareRing(r);
        if (ring.empty()) continue;
        if (!rings.empty()) {
            // Rounds to whole turns: with the outer ring around 185 and a hole around -175, the
            // shift is 360 and the hole moves to 185.
            const double shift = std::round((MeanLon(rings[0]) - MeanLon(ring)) / 360.0) * 360.0;
            if (shift != 0.0)
                for (auto& p : ring) p.x += shift;
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

}  // namespace

// Rounds because a quotient such as 360 / 0.1 need not be exact, and cutting it off could lose a
// column.
AtlasGrid::AtlasGrid(double cell)
    : cell_(cell), width_(static_cast<int>(std::lround(360.0 / cell))), height_(static_cast<int>(std::lround(180.0 / cell))) {}

// The clamp puts the far edges into the last cell: with a cell of 0.1, longitude 180 gives column
// 3600, which becomes 3599.
int AtlasGrid::CellAt(double lon, double lat) const {
    const int c = std::clamp(static_cast<int>(std::floor((lon + 180.0) / cell_)), 0, width_ - 1);
    const int r = std::clamp(static_cast<int>(std::floor((lat + 90.0) / cell_)), 0, height_ - 1);
    return Index(c, r);
}

// Scans each row along its centre line and fills between pairs of sorted crossings. The rings are
// taken together, so the cells of a hole fall between two pairs and are left out.
void AtlasGrid::Rasterize(const LonLatPolygon& polygon, const std::function<void(int cell)>& visit) const {
    const std::vector<LonLatRing> rings = PreparePolygon(polygon);
    if (rings.empty()) return;
    double minLat = 90.0, maxLat = -90.0;
    for (const auto& ring : rings)
        for (const auto& p : ring) {
            minLat = std::min(minLat, p.y);
            maxLat = std::max(maxLat, p.y);
        }
    const int rowFrom = std::max(0, static_cast<int>(std::floor((minLat + 90.0) / cell_ - 0.5)));
    const int rowTo = std::min(height_ - 1, static_cast<int>(std::ceil((maxLat + 90.0) / cell_ - 0.5)));
    std::vector<double> crossings;
    for (int row = rowFrom; row <= rowTo; ++row) {
        const double y = CornerLat(row) + cell_ / 2.0;
        crossings.clear();
        for (const auto& ring : rings) {
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const glm::dvec2 a = ring[i], b = ring[j];
                // Each edge includes its lower end and not its upper one, so a line through a
                // vertex is not counted twice where the ring passes on. Horizontal edges never
                // match, which also keeps the divisor from being zero.
                if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Cells whose centre x satisfies from <= x < to.
            const long first = static_cast<long>(std::ceil((crossings[k] + 180.0) / cell_ - 0.5));
            // With a cell of 0.1, crossings at 0.0 and 0.2 give columns 1800 to 1801. A span
            // starting at 0.2 begins at 1802, so neighbours neither overlap nor leave a gap.
            const long last = static_cast<long>(std::ceil((crossings[k + 1] + 180.0) / cell_ - 0.5)) - 1;
            // A span longer than the world (an unrolled ring gone round) covers each cell once.
            const long end = std::min(last, first + width_ - 1);
            for (long c = first; c <= end; ++c) {
                // The second modulo is for negative columns, as the remainder keeps the sign in
                // C++: of 3600 columns, -1 becomes 3599 and 3600 becomes 0.
                const long wrapped = ((c % width_) + width_) % width_;
                visit(Index(static_cast<int>(wrapped), row));
            }
        }
    }
}

// The size in square degrees, not corrected for latitude, so it suits comparing polygons but not
// measuring land. Rings after the first are subtracted whatever their direction.
double AtlasGrid::Area(const LonLatPolygon& polygon) {
    const std::vector<LonLatRing> rings = PreparePolygon(polygon);
    if (rings.empty()) return 0.0;
    double area = std::abs(SignedArea(rings[0]));
    for (size_t i = 1; i < rings.size(); ++i) area -= std::abs(SignedArea(rings[i]));
    return std::max(area, 0.0);
}

}  // namespace zel::tools
