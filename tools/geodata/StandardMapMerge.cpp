/*
 * Moves, joins and compares country regions with CGAL polygon sets. FollowBorder and Join turn
 * rings into sets through ToSet, work on these in exact arithmetic, and return to double rings
 * through ToRings, which refuses a region with a hole. Overlaps tests ring by ring, behind a
 * bounding box check, and CentreLineOfDash is plain vector arithmetic on one outline. No state is
 * kept between calls.
 */
#include "tools/geodata/StandardMapMerge.h"

#include <CGAL/Boolean_set_operations_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/Polygon_set_2.h>
#include <CGAL/Polygon_with_holes_2.h>

#include <glm/common.hpp>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace zel::tools {

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Point = Kernel::Point_2;
using Polygon = CGAL::Polygon_2<Kernel>;
using PolygonWithHoles = CGAL::Polygon_with_holes_2<Kernel>;
using PolygonSet = CGAL::Polygon_set_2<Kernel>;

// Longitude as x and latitude as y, so that the regions' counter-clockwise order is CGAL's.
Polygon ToPolygon(const GeoRing& ring) {
    Polygon polygon;
    for (const glm::dvec2& p : ring) {
        polygon.push_back(Point(p.y, p.x));
    }
    // CGAL's set operations need a counter-clockwise boundary, and asking for the orientation
    // needs a simple polygon, so the rings must be simple.
    if (polygon.orientation() == CGAL::CLOCKWISE) {
        polygon.reverse_orientation();
    }
    return polygon;
}

// Joining merges rings that touch or overlap into one piece, so the set may have fewer pieces than
// there were rings. Rings with fewer than three vertices bound nothing and are passed over.
PolygonSet ToSet(const std::vector<GeoRing>& rings) {
    PolygonSet set;
    for (const GeoRing& ring : rings) {
        if (ring.size() >= 3) {
            set.join(ToPolygon(ring));
        }
    }
    return set;
}

// The corners run counter-clockwise as long as each minimum is below its maximum.
PolygonSet BoxSet(const GeoBox& box) {
    Polygon polygon;
    polygon.push_back(Point(box.minLon, box.minLat));
    polygon.push_back(Point(box.maxLon, box.minLat));
    polygon.push_back(Point(box.maxLon, box.maxLat));
    polygon.push_back(Point(box.minLon, box.maxLat));
    return PolygonSet(polygon);
}

std::vector<PolygonWithHoles> Pieces(const PolygonSet& set) {
    std::vector<PolygonWithHoles> pieces;
    set.polygons_with_holes(std::back_inserter(pieces));
    return pieces;
}

double AreaOf(const PolygonWithHoles& piece) {
    double area = CGAL::to_double(piece.outer_boundary().area());
    for (auto hole = piece.holes_begin(); hole != piece.holes_end(); ++hole) {
        // CGAL keeps holes clockwise, with a negative area; the absolute value makes the
        // subtraction right whatever the direction.
        area -= std::abs(CGAL::to_double(hole->area()));
    }
    return area;
}

// The pieces large enough to be a border of the standard map's own.
PolygonSet WithoutSlivers(const PolygonSet& set, double* area) {
    // The limit applies to each connected piece, not to their sum. The areas kept are added to
    // what the caller's total already holds, which lets FollowBorder pass the same total twice.
    PolygonSet kept;
    for (const PolygonWithHoles& piece : Pieces(set)) {
        const double a = AreaOf(piece);
        if (a >= StandardMapMerge::kSmallestMove) {
            kept.join(piece);
            *area += a;
        }
    }
    return kept;
}

std::optional<std::vector<GeoRing>> ToRings(const PolygonSet& set, std::string* error) {
    std::vector<GeoRing> rings;
    for (const PolygonWithHoles& piece : Pieces(set)) {
        // A GeoRing has no place for a hole, so the conversion stops and names the first vertex of
        // the first hole. The error pointer is written without a test and must not be null.
        if (piece.has_holes()) {
            const Point& at = *piece.holes_begin()->vertices_begin();
            *error = "a region would get a hole near latitude " + std::to_string(CGAL::to_double(at.y())) + ", longitude " +
                     std::to_string(CGAL::to_double(at.x()));
            return std::nullopt;
        }
        GeoRing ring;
        for (auto v = piece.outer_boundary().vertices_begin(); v != piece.outer_boundary().vertices_end(); ++v) {
            ring.emplace_back(CGAL::to_double(v->y()), CGAL::to_double(v->x()));
        }
        // Neighbouring exact vertices can round to the same double.
        GeoRingRepair::DropConsecutiveDuplicates(ring);
        if (ring.size() >= 3) {
            rings.push_back(std::move(ring));
        }
    }
    return rings;
}

}  // namespace

std::optional<double> StandardMapMerge::FollowBorder(std::vector<GeoRing>& a, std::vector<GeoRing>& b,
                                                     const std::vector<GeoRing>& standardA, const std::vector<GeoRing>& standardB,
                                                     const GeoBox& box, std::string* error) {
    // Both units are taken as they stand before any move, and both moves are worked out from
    // these, so neither affects the other. With a from longitude 0 to 1, b from 1 to 2, both one
    // degree high, and the standard border at 1.2, toA is the strip from 1 to 1.2, toB is empty
    // and the area moved is 0.2.
    const PolygonSet setA = ToSet(a);
    const PolygonSet setB = ToSet(b);
    const PolygonSet within = BoxSet(box);
    PolygonSet toA = ToSet(standardA);
    // Cutting with b means that a can gain only what b holds now; land of a third unit or open sea
    // stays out of the move.
    toA.intersection(setB);
    toA.intersection(within);
    PolygonSet toB = ToSet(standardB);
    toB.intersection(setA);
    toB.intersection(within);
    double moved = 0.0;
    toA = WithoutSlivers(toA, &moved);
    toB = WithoutSlivers(toB, &moved);
    PolygonSet newA = setA;
    // The same two pieces are taken from one unit and added to the other, which keeps the common
    // border identical on both sides.
    newA.difference(toB);
    newA.join(toA);
    PolygonSet newB = setB;
    newB.difference(toA);
    newB.join(toB);
    // A piece of one unit that the moves (or the box) cut off inside the other would be an island of it
    // there, which the regions cannot hold: it goes to the unit around it.
    auto keepEnclosed = [](PolygonSet& keeper, PolygonSet& other, double* area) {
        PolygonSet enclosed;
        for (const PolygonWithHoles& piece : Pieces(keeper)) {
            for (auto hole = piece.holes_begin(); hole != piece.holes_end(); ++hole) {
                // A hole's boundary runs clockwise, so it is turned before it can be joined as an
                // area.
                Polygon h = *hole;
                if (h.orientation() == CGAL::CLOCKWISE) {
                    h.reverse_orientation();
                }
                enclosed.join(h);
            }
        }
        // Limits the filling to what the other unit holds. A hole around anything else stays open,
        // and ToRings then reports it.
        enclosed.intersection(other);
        for (const PolygonWithHoles& piece : Pieces(enclosed)) {
            *area += AreaOf(piece);
        }
        keeper.join(enclosed);
        other.difference(enclosed);
    };
    keepEnclosed(newA, newB, &moved);
    // Runs on the sets as the first call left them, so an area handed to a is no longer part of b.
    keepEnclosed(newB, newA, &moved);
    auto ringsA = ToRings(newA, error);
    // The second conversion is skipped when the first fails, so testing ringsB covers both and the
    // first reason is kept.
    auto ringsB = ringsA ? ToRings(newB, error) : std::nullopt;
    if (!ringsB) {
        return std::nullopt;
    }
    // Assigned after both conversions have succeeded, so a failure leaves the caller's regions as
    // they were.
    a = std::move(*ringsA);
    b = std::move(*ringsB);
    return moved;
}

std::optional<std::vector<GeoRing>> StandardMapMerge::Join(const std::vector<GeoRing>& into, const std::vector<GeoRing>& part,
                                                           std::string* error) {
    PolygonSet set = ToSet(into);
    // The union may close a ring around a gap; ToRings turns that into an error.
    set.join(ToSet(part));
    return ToRings(set, error);
}

bool StandardMapMerge::Overlaps(const GeoRing& ring, const std::vector<GeoRing>& regions) {
    // The start values lie far outside any degree value, so the first vertex replaces them.
    glm::dvec2 lo(1e9), hi(-1e9);
    for (const glm::dvec2& p : ring) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Polygon polygon = ToPolygon(ring);
    for (const GeoRing& region : regions) {
        glm::dvec2 rlo(1e9), rhi(-1e9);
        for (const glm::dvec2& p : region) {
            rlo = glm::min(rlo, p);
            rhi = glm::max(rhi, p);
        }
        // Boxes that are apart cannot overlap, which spares building the exact polygon for distant
        // regions.
        if (rhi.x < lo.x || rlo.x > hi.x || rhi.y < lo.y || rlo.y > hi.y) {
            continue;
        }
        if (CGAL::do_intersect(polygon, ToPolygon(region))) {
            return true;
        }
    }
    return false;
}

// For the outline (0,0), (0,4), (1,4), (1,0) the short edges are 1 and 3. Side A is (1,4), (1,0),
// side B is (0,0), (0,4), and the line runs from (0.5, 0) to (0.5, 4).
std::vector<glm::dvec2> StandardMapMerge::CentreLineOfDash(const GeoRing& outline) {
    GeoRing ring = outline;
    GeoRingRepair::DropConsecutiveDuplicates(ring);
    const size_t n = ring.size();
    // Two sides with equally many vertices make an even count of at least four.
    if (n < 4 || n % 2 != 0) {
        return {};
    }
    // Squared length, which sorts the same as the length itself.
    auto length = [&](size_t i) {
        const glm::dvec2 d = ring[(i + 1) % n] - ring[i];
        return d.x * d.x + d.y * d.y;
    };
    std::vector<size_t> edges(n);
    std::iota(edges.begin(), edges.end(), size_t{0});
    std::sort(edges.begin(), edges.end(), [&](size_t p, size_t q) { return length(p) < length(q); });
    const size_t first = std::min(edges[0], edges[1]);
    const size_t second = std::max(edges[0], edges[1]);
    // The two sides between the ends: vertices first+1 .. second, and second+1 .. first (going round).
    std::vector<glm::dvec2> sideA(ring.begin() + static_cast<long>(first) + 1, ring.begin() + static_cast<long>(second) + 1);
    std::vector<glm::dvec2> sideB;
    // Starts after the second end and wraps past the last vertex; it stops at the vertex where the
    // first end begins.
    for (size_t i = (second + 1) % n;; i = (i + 1) % n) {
        sideB.push_back(ring[i]);
        if (i == first) {
            break;
        }
    }
    if (sideA.size() != sideB.size()) {
        return {};
    }
    std::vector<glm::dvec2> line;
    for (size_t k = 0; k < sideB.size(); ++k) {
        // Going round the outline the two sides run in opposite directions, so side A is read
        // backwards to pair facing points.
        line.push_back((sideB[k] + sideA[sideA.size() - 1 - k]) * 0.5);
    }
    return line;
}

}  // namespace zel::tools
