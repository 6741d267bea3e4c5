// The only source that sees the triangulation library.
#include "globe/ZelTriangulation.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <boost/iterator/transform_iterator.hpp>

#include <deque>
#include <exception>

namespace zel {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// Per face: how many polygon edges separate it from the unbounded outside (-1: not reached yet).
struct FaceInfo {
    int nesting = -1;
    bool Inside() const { return nesting % 2 == 1; }
};
using VertexBase = CGAL::Triangulation_vertex_base_2<Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Crossing constraints would need new points, which this tag refuses with an exception: a ring whose
// edges cross is reported rather than triangulated into something else. An extra point that lies
// exactly on an edge only splits that edge, which the tag allows.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::No_constraint_intersection_requiring_constructions_tag>;
using Point = Cdt::Point;

// Floods outward-in: faces reached from the outside without crossing a constraint get level 0, those
// behind one constraint level 1, and so on. Odd levels are inside the polygon.
void MarkNesting(Cdt& cdt) {
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info().nesting = -1;
    std::deque<Cdt::Face_handle> border{cdt.infinite_face()};
    int level = 0;
    while (!border.empty()) {
        std::deque<Cdt::Face_handle> next;
        std::deque<Cdt::Face_handle> queue;
        for (Cdt::Face_handle start : border) {
            if (start->info().nesting != -1) continue;
            queue.push_back(start);
            start->info().nesting = level;
            while (!queue.empty()) {
                Cdt::Face_handle f = queue.front();
                queue.pop_front();
                for (int i = 0; i < 3; ++i) {
                    Cdt::Face_handle n = f->neighbor(i);
                    if (n->info().nesting != -1) continue;
                    if (cdt.is_constrained(Cdt::Edge(f, i))) {
                        next.push_back(n);
                    } else {
                        n->info().nesting = level;
                        queue.push_back(n);
                    }
                }
            }
        }
        border.swap(next);
        ++level;
    }
}

// The vertices go straight from the caller's storage into the triangulation, as CGAL points.
template <class Vec>
bool TriangulateRing(std::span<const Vec> polygon, std::span<const glm::dvec2> extraPoints, std::vector<glm::dvec2>& corners,
                     std::string* error) {
    corners.clear();
    auto fail = [&](const char* reason) {
        corners.clear();
        if (error) *error = reason;
        return false;
    };
    if (polygon.size() < 3) return fail("fewer than three vertices");
    auto toPoint = [](const auto& p) { return Point(static_cast<double>(p.x), static_cast<double>(p.y)); };
    try {
        Cdt cdt;
        cdt.insert_constraint(boost::make_transform_iterator(polygon.begin(), toPoint),
                              boost::make_transform_iterator(polygon.end(), toPoint), true);
        if (!extraPoints.empty())
            cdt.insert(boost::make_transform_iterator(extraPoints.begin(), toPoint), boost::make_transform_iterator(extraPoints.end(), toPoint));
        // Collinear vertices give a triangulation of dimension 1, which has no faces to walk.
        if (cdt.dimension() != 2) return fail("the polygon has no area");
        MarkNesting(cdt);
        corners.reserve(cdt.number_of_faces() * 3);
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
            if (!f->info().Inside()) continue;
            for (int i = 0; i < 3; ++i) {
                const Point& p = f->vertex(i)->point();
                corners.emplace_back(p.x(), p.y());
            }
        }
    } catch (const Cdt::Intersection_of_constraints_exception&) {
        return fail("the polygon's edges cross");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    if (corners.empty()) return fail("the polygon has no inside");
    if (error) error->clear();
    return true;
}

}  // namespace

bool ZelTriangulation::Triangulate(std::span<const glm::dvec2> polygon, std::span<const glm::dvec2> extraPoints,
                                   std::vector<glm::dvec2>& corners, std::string* error) {
    return TriangulateRing(polygon, extraPoints, corners, error);
}

bool ZelTriangulation::Triangulate(std::span<const glm::vec2> polygon, std::span<const glm::dvec2> extraPoints,
                                   std::vector<glm::dvec2>& corners, std::string* error) {
    return TriangulateRing(polygon, extraPoints, corners, error);
}

}  // namespace zel
