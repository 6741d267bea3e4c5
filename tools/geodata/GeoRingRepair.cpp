/*
 * Turns the rings of one source polygon into flat regions. RegionsOfPolygon picks the ring that
 * counts and sends it by its longitude turn and jumps to CloseThroughPole, to SplitAtAntimeridian
 * or straight on; what comes out then passes through ResolveSelfIntersections and
 * OrientCounterClockwise. ProblemOfRegion stands apart and checks single-precision vertices. The
 * functions share no state. Rings hold (latitude, longitude) while CGAL points are built as
 * (longitude, latitude), so the coordinates swap at every conversion.
 */
#include "tools/geodata/GeoRingRepair.h"

#include <CGAL/Boolean_set_operations_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/Polygon_with_holes_2.h>

#include <cmath>
#include <iterator>

namespace zel::tools {

namespace {

using ExactKernel = CGAL::Exact_predicates_exact_constructions_kernel;
using ExactPolygon = CGAL::Polygon_2<ExactKernel>;
using ExactPolygonWithHoles = CGAL::Polygon_with_holes_2<ExactKernel>;
using CheckKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CheckPolygon = CGAL::Polygon_2<CheckKernel>;

// In square degrees. Rounding can leave a tiny shoelace sum for collinear points, so areas are
// compared with this and not with zero.
constexpr double kDegenerateArea = 1e-9;

// For longitudes within [-180, 180] one correction is enough: from 170 to -170 the difference is
// -340, which becomes +20. A step of exactly 180 either way is left as it is, in line with the
// strict test in CountAntimeridianJumps.
double ShortStep(double from, double to) {
    double d = to - from;
    if (d > 180.0) {
        d -= 360.0;
    } else if (d < -180.0) {
        d += 360.0;
    }
    return d;
}

}  // namespace

GeoRing GeoRingRepair::FromLonLat(const std::vector<std::array<double, 2>>& lonlat) {
    GeoRing ring;
    ring.reserve(lonlat.size());
    for (const auto& p : lonlat) {
        // The source gives longitude first, a GeoRing holds latitude first.
        ring.emplace_back(p[1], p[0]);
    }
    // Takes off the repeated closing point as well. The other functions close the ring with a
    // modulo index, so a repeated point would give them an edge of no length.
    DropConsecutiveDuplicates(ring);
    return ring;
}

int GeoRingRepair::CountAntimeridianJumps(const GeoRing& ring) {
    int jumps = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::dvec2& a = ring[i];
        // The modulo brings in the closing edge from the last vertex to the first, which may be
        // the one that jumps.
        const glm::dvec2& b = ring[(i + 1) % ring.size()];
        if (std::abs(b.y - a.y) > 180.0) {
            ++jumps;
        }
    }
    return jumps;
}

// Vertices at longitudes -120, 0 and 120 give steps of 120, 120 and, over the seam, -240 + 360 =
// 120, together 360. For a ring that only straddles the seam the steps out and back cancel to
// about 0.
double GeoRingRepair::NetLongitudeTurn(const GeoRing& ring) {
    double turn = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        turn += ShortStep(ring[i].y, ring[(i + 1) % ring.size()].y);
    }
    return turn;
}

// Expects a ring with one jumping edge, which RegionsOfPolygon checks first. For longitudes -120,
// 0, 120 at latitude -70 the run ends at 120 and the closing edge meets the seam halfway, so the
// vertices added are (-70, 180), (-90, 180), (-90, -180) and (-70, -180).
GeoRing GeoRingRepair::CloseThroughPole(const GeoRing& ring) {
    const size_t n = ring.size();
    if (n < 2) {
        return ring;
    }
    // Start right after the edge that jumps across the antimeridian, so the longitudes run
    // continuously from one side of the map to the other.
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        if (std::abs(ring[(i + 1) % n].y - ring[i].y) > 180.0) {
            start = (i + 1) % n;
            break;
        }
    }
    GeoRing run;
    // At most four vertices are added below: two on the seam and two at the pole.
    run.reserve(n + 4);
    for (size_t k = 0; k < n; ++k) {
        run.push_back(ring[(start + k) % n]);
    }
    const double east = NetLongitudeTurn(ring) > 0.0 ? 180.0 : -180.0;  // the side the run ends on
    double meanLat = 0.0;
    for (const auto& p : ring) {
        meanLat += p.x;
    }
    // The mean latitude tells which pole the ring surrounds; a mean of exactly 0 counts as north.
    const double poleLat = meanLat < 0.0 ? -90.0 : 90.0;

    // Where the closing edge (last point to first point, the short way) meets the seam.
    const glm::dvec2 last = run.back();
    const glm::dvec2 first = run.front();
    // The first point is moved on by a full turn, so that the closing edge is a short line in
    // continuous longitudes and can be interpolated: from 120 to -120 becomes from 120 to 240.
    const double firstUnwrapped = first.y + (east > 0.0 ? 360.0 : -360.0);
    const double span = firstUnwrapped - last.y;
    // The span is 0 when the run ends on one side of the seam and starts on the other, as with 180
    // and -180; t = 0 then avoids the division and takes the last point's latitude.
    const double t = span == 0.0 ? 0.0 : (east - last.y) / span;
    const double seamLat = last.x + t * (first.x - last.x);

    // A run that already ends or starts on the seam needs no extra seam vertex there: one would fold
    // the outline back on itself along the meridian.
    if (last.y != east) {
        run.emplace_back(seamLat, east);
    }
    run.emplace_back(poleLat, east);
    run.emplace_back(poleLat, -east);
    if (first.y != -east) {
        run.emplace_back(seamLat, -east);
    }
    DropConsecutiveDuplicates(run);
    return run;
}

// Unrolls the ring to continuous longitudes, cuts it with three map-wide strips and shifts what
// lies in each strip back to [-180, 180].
std::optional<std::vector<GeoRing>> GeoRingRepair::SplitAtAntimeridian(const GeoRing& ring) {
    if (ring.size() < 3) {
        return std::nullopt;
    }
    // Continuous longitudes: the ring as it lies on the sphere, unrolled onto a map wider than 360.
    GeoRing unwrapped;
    unwrapped.reserve(ring.size());
    unwrapped.push_back(ring.front());
    for (size_t i = 1; i < ring.size(); ++i) {
        const glm::dvec2 prev = unwrapped.back();
        // Adds the short step to the previous unrolled longitude: after 170 a source value of -170
        // becomes 190, so the edge no longer runs across the whole map.
        unwrapped.emplace_back(ring[i].x, prev.y + ShortStep(ring[i - 1].y, ring[i].y));
    }
    DropConsecutiveDuplicates(unwrapped);

    ExactPolygon polygon;
    for (const auto& p : unwrapped) {
        polygon.push_back(ExactKernel::Point_2(p.y, p.x));
    }
    // The orientation test and the CGAL intersection below both need a simple polygon, so this
    // test has to come first.
    if (polygon.size() < 3 || !polygon.is_simple()) {
        return std::nullopt;
    }
    // CGAL's set operations take outer boundaries counter-clockwise.
    if (polygon.orientation() == CGAL::CLOCKWISE) {
        polygon.reverse_orientation();
    }

    std::vector<GeoRing> pieces;
    // The unrolled ring starts on the middle map and may run over either side of it. A vertex at
    // 190 falls in the strip for k = 1, from 180 to 540, and comes back as 190 - 360 = -170.
    for (int k = -1; k <= 1; ++k) {
        const double west = -180.0 + 360.0 * k;
        const double east = 180.0 + 360.0 * k;
        ExactPolygon strip;
        // The strip reaches past the poles, so that its long sides on the meridians do the cutting
        // and its ends do not touch the ring.
        strip.push_back(ExactKernel::Point_2(west, -91.0));
        strip.push_back(ExactKernel::Point_2(east, -91.0));
        strip.push_back(ExactKernel::Point_2(east, 91.0));
        strip.push_back(ExactKernel::Point_2(west, 91.0));
        std::vector<ExactPolygonWithHoles> parts;
        CGAL::intersection(polygon, strip, std::back_inserter(parts));
        for (const ExactPolygonWithHoles& part : parts) {
            GeoRing piece;
            // A simple polygon cut by a rectangle leaves pieces without holes, so the outer
            // boundary describes the whole piece.
            for (auto it = part.outer_boundary().vertices_begin(); it != part.outer_boundary().vertices_end(); ++it) {
                piece.emplace_back(CGAL::to_double(it->y()), CGAL::to_double(it->x()) - 360.0 * k);
            }
            // Vertices that differ in exact arithmetic can become equal once rounded to double.
            DropConsecutiveDuplicates(piece);
            if (piece.size() >= 3) {
                pieces.push_back(std::move(piece));
            }
        }
    }
    return pieces;
}

// Looks for the first pair of edges that meet, cuts the ring there into two loops that share the
// meeting point, and calls itself on both. The ring (0,0), (2,2), (2,0), (0,2) meets itself at
// (1,1), between edges 0 and 2, and gives two triangles of area 1. The result is empty when both
// loops are degenerate.
std::vector<GeoRing> GeoRingRepair::ResolveSelfIntersections(const GeoRing& ring) {
    const size_t n = ring.size();
    if (n < 4) {
        return {ring};
    }
    auto point = [&ring](size_t i) { return CheckKernel::Point_2(ring[i].y, ring[i].x); };
    for (size_t i = 0; i < n; ++i) {
        const CheckKernel::Segment_2 a(point(i), point((i + 1) % n));
        // Starts two edges on, because neighbouring edges share a vertex and would count as
        // meeting.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;  // adjacent through the closing edge
            }
            const CheckKernel::Segment_2 b(point(j), point((j + 1) % n));
            // A cheap yes-or-no test; the exact segments are built for the pairs that pass it.
            if (!CGAL::do_intersect(a, b)) {
                continue;
            }
            const ExactKernel::Segment_2 ea(ExactKernel::Point_2(ring[i].y, ring[i].x),
                                            ExactKernel::Point_2(ring[(i + 1) % n].y, ring[(i + 1) % n].x));
            const ExactKernel::Segment_2 eb(ExactKernel::Point_2(ring[j].y, ring[j].x),
                                            ExactKernel::Point_2(ring[(j + 1) % n].y, ring[(j + 1) % n].x));
            const auto hit = CGAL::intersection(ea, eb);
            // The intersection is a point or, for edges that lie on each other, a segment; the
            // pointer is null for a segment.
            const auto* at = hit ? boost::get<ExactKernel::Point_2>(&*hit) : nullptr;
            if (!at) {
                return {ring};  // overlapping edges: left for the simplicity check to report
            }
            const glm::dvec2 x(CGAL::to_double(at->y()), CGAL::to_double(at->x()));
            // Loop A takes vertices i+1 to j, loop B takes j+1 round to i, so each vertex goes to
            // one loop and both keep their direction of travel.
            GeoRing loopA{x};
            for (size_t k = i + 1; k <= j; ++k) {
                loopA.push_back(ring[k]);
            }
            GeoRing loopB{x};
            for (size_t k = j + 1; k < n; ++k) {
                loopB.push_back(ring[k]);
            }
            for (size_t k = 0; k <= i; ++k) {
                loopB.push_back(ring[k]);
            }
            std::vector<GeoRing> loops;
            for (GeoRing* loop : {&loopA, &loopB}) {
                // If the edges merely touch at a vertex, the meeting point equals that vertex and
                // would stand twice in a row.
                DropConsecutiveDuplicates(*loop);
                if (loop->size() >= 3 && std::abs(SignedArea(*loop)) >= kDegenerateArea) {
                    for (GeoRing& piece : ResolveSelfIntersections(*loop)) {
                        loops.push_back(std::move(piece));
                    }
                }
            }
            return loops;
        }
    }
    return {ring};
}

// The corners (0,0), (0,1), (1,1), (1,0) in (latitude, longitude) give +1, and the reverse order
// gives -1. A ring with fewer than three vertices gives 0.
double GeoRingRepair::SignedArea(const GeoRing& ring) {
    double twice = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::dvec2& a = ring[i];
        const glm::dvec2& b = ring[(i + 1) % ring.size()];
        twice += a.y * b.x - b.y * a.x;  // x = longitude, y = latitude
    }
    return twice * 0.5;
}

void GeoRingRepair::OrientCounterClockwise(GeoRing& ring) {
    if (SignedArea(ring) < 0.0) {
        std::reverse(ring.begin(), ring.end());
    }
}

std::vector<GeoRing> GeoRingRepair::RegionsOfPolygon(const std::vector<GeoRing>& rings, std::string* error) {
    std::vector<GeoRing> regions;
    if (rings.empty()) {
        return regions;
    }
    GeoRing outer = rings.front();
    if (outer.size() < 3) {
        return regions;
    }
    // An outer ring of collinear points (a line along the pole) bounds nothing; the coastline it was
    // meant to enclose is the polygon's second ring.
    if (std::abs(SignedArea(outer)) < kDegenerateArea && rings.size() > 1) {
        outer = rings[1];
    }
    // The pole test comes first because a ring around a pole also jumps at the seam and would
    // otherwise be sent to the split.
    if (GoesAroundAPole(outer)) {
        // CloseThroughPole opens the ring at one jumping edge; a second one would stay in the run
        // as a line across the map.
        if (CountAntimeridianJumps(outer) != 1) {
            if (error) {
                *error = "a ring around a pole crosses the antimeridian more than once";
            }
            return {};
        }
        regions.push_back(CloseThroughPole(outer));
    } else if (CountAntimeridianJumps(outer) > 0) {
        auto pieces = SplitAtAntimeridian(outer);
        if (!pieces) {
            if (error) {
                *error = "a ring crossing the antimeridian is not simple";
            }
            return {};
        }
        regions = std::move(*pieces);
    } else {
        regions.push_back(std::move(outer));
    }
    std::vector<GeoRing> resolved;
    for (GeoRing& region : regions) {
        for (GeoRing& loop : ResolveSelfIntersections(region)) {
            // The two loops of a twisted ring can wind in opposite directions, so each is turned
            // by itself.
            OrientCounterClockwise(loop);
            resolved.push_back(std::move(loop));
        }
    }
    return resolved;
}

// Works on the float vertices because rounding can make edges meet that were apart in double
// precision.
std::optional<std::string> GeoRingRepair::ProblemOfRegion(const std::vector<glm::vec2>& latlon) {
    if (latlon.size() < 3) {
        return "fewer than three vertices";
    }
    CheckPolygon polygon;
    GeoRing ring;
    for (const glm::vec2 p : latlon) {
        polygon.push_back(CheckKernel::Point_2(p.y, p.x));
        ring.emplace_back(p.x, p.y);
    }
    // GCC mistakes the kernel, an empty traits object, for an uninitialised value here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    const bool simple = polygon.is_simple();
#pragma GCC diagnostic pop
    if (!simple) {
        return "not a simple polygon";
    }
    // A clockwise region fails here too, since its area comes out negative.
    if (SignedArea(ring) <= 0.0) {
        return "area is not positive";
    }
    return std::nullopt;
}

}  // namespace zel::tools
