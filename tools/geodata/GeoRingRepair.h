#pragma once
// Repairs that turn the country rings of the world atlas, made for drawing on a sphere, into regions
// that are correct in flat (latitude, longitude): rings crossing the antimeridian are split at +-180,
// rings around a pole are closed through the pole, and a polygon whose outer ring is a degenerate line
// along the pole gives its second ring instead. Every result is checked to be a simple polygon of
// positive area.

#include <glm/vec2.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zel::tools {

// (x = latitude, y = longitude) in degrees, double precision while repairing.
using GeoRing = std::vector<glm::dvec2>;

class GeoRingRepair {
public:
    // Source points are [longitude, latitude] with the first point repeated at the end.
    static GeoRing FromLonLat(const std::vector<std::array<double, 2>>& lonlat);
    // Drops consecutive duplicates, including a last vertex equal to the first.
    template <typename Ring>
    static void DropConsecutiveDuplicates(Ring& ring);

    // Edges whose longitude changes by more than 180 degrees: they go the short way across the
    // antimeridian on the sphere but across the whole map in flat coordinates.
    static int CountAntimeridianJumps(const GeoRing& ring);
    // Sum of the longitude steps taken the short way round: 0 for an ordinary ring, +-360 for a ring
    // that goes once around a pole.
    static double NetLongitudeTurn(const GeoRing& ring);
    static bool GoesAroundAPole(const GeoRing& ring) { return std::abs(NetLongitudeTurn(ring)) > 180.0; }

    // A ring around a pole becomes the flat polygon bounded by its coastline, the two sides of the
    // +-180 meridian and the pole's latitude.
    static GeoRing CloseThroughPole(const GeoRing& ring);
    // A ring that crosses the antimeridian becomes its pieces on each side, each within [-180, 180].
    // None when the ring is not simple even with continuous longitudes.
    static std::optional<std::vector<GeoRing>> SplitAtAntimeridian(const GeoRing& ring);

    // A ring whose edges cross (the coarse atlas simplified a few borders into small twists) becomes the
    // loops between its crossings, each a ring of its own; what the even-odd rule counted inside stays
    // inside. A simple ring comes back unchanged.
    static std::vector<GeoRing> ResolveSelfIntersections(const GeoRing& ring);

    // Shoelace area with x = longitude and y = latitude (square degrees): positive counter-clockwise
    // on the map, north up.
    static double SignedArea(const GeoRing& ring);
    static void OrientCounterClockwise(GeoRing& ring);

    // The flat regions of one source polygon (outer ring first, then holes). Holes are dropped: an
    // enclave is a country of its own and the smaller country wins the point search. A polygon whose
    // outer ring has fewer than three distinct points gives no region and no error. Problems go to
    // the error text; the result is then empty.
    static std::vector<GeoRing> RegionsOfPolygon(const std::vector<GeoRing>& rings, std::string* error);

    // Why the single-precision region is not a simple polygon of positive area; none when it is.
    static std::optional<std::string> ProblemOfRegion(const std::vector<glm::vec2>& latlon);
};

template <typename Ring>
void GeoRingRepair::DropConsecutiveDuplicates(Ring& ring) {
    Ring out;
    out.reserve(ring.size());
    for (const auto& p : ring) {
        if (out.empty() || out.back() != p) {
            out.push_back(p);
        }
    }
    while (out.size() > 1 && out.front() == out.back()) {
        out.pop_back();
    }
    ring = std::move(out);
}

}  // namespace zel::tools
