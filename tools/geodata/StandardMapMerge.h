#pragma once
// Moves areas between the detailed country regions so that they follow the standard map where its
// outline of a unit differs from the detail's: the standard map's outlines are simplified, so only
// the reviewed places follow its lines, and everything else keeps the detail. Every move is an exact
// polygon set operation, and what one unit gains its neighbour loses, so neighbours still meet along
// the same points without gaps or overlaps.

#include "tools/geodata/GeoRingRepair.h"

#include <optional>
#include <string>
#include <vector>

namespace zel::tools {

// A box of latitude and longitude in degrees.
struct GeoBox {
    double minLat = 0.0, minLon = 0.0, maxLat = 0.0, maxLon = 0.0;
    bool Contains(const glm::dvec2& latlon) const {
        return latlon.x >= minLat && latlon.x <= maxLat && latlon.y >= minLon && latlon.y <= maxLon;
    }
};

class StandardMapMerge {
public:
    // Areas below this (square degrees, about one square kilometre) are left where the detail has them:
    // they are the standard map's simplification, not a border of its own.
    static constexpr double kSmallestMove = 1e-4;

    // Within the box, the border between units a and b follows the standard map: what the standard map
    // gives a (standardA) inside b moves to a, what it gives b inside a moves to b. The regions are
    // simple, counter-clockwise, (latitude, longitude) rings without holes, and so are the results.
    // Returns the area moved (square degrees), or none with the reason when a result would have a hole.
    static std::optional<double> FollowBorder(std::vector<GeoRing>& a, std::vector<GeoRing>& b,
                                              const std::vector<GeoRing>& standardA, const std::vector<GeoRing>& standardB,
                                              const GeoBox& box, std::string* error);

    // A unit the standard map does not print joins the unit it belongs to: the union of both.
    static std::optional<std::vector<GeoRing>> Join(const std::vector<GeoRing>& into, const std::vector<GeoRing>& part,
                                                    std::string* error);

    // Whether a ring shares any area with the regions (an island of the standard map that the detail
    // already draws does).
    static bool Overlaps(const GeoRing& ring, const std::vector<GeoRing>& regions);

    // The centre line of a dash drawn as a thin closed outline: its two long sides between the two
    // shortest edges (the dash's ends), paired point by point. Empty when the outline is no dash.
    static std::vector<glm::dvec2> CentreLineOfDash(const GeoRing& outline);
};

}  // namespace zel::tools
