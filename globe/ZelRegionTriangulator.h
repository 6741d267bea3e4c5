#pragma once
// The triangle list of a polygon region: a grid of extra interior points, the constrained
// triangulation, and every corner as a point of the radius-0.5 globe. Regions are independent, so
// a batch of them is triangulated on worker threads; welding and scene objects stay on the main thread.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zel {

class ZelRegionGeo;

// Consecutive triples of sphere points are triangles; entries 0 to maxIndex are used.
struct ZelTriangleList {
    std::vector<glm::vec3> points;
    int maxIndex = -1;
};

class ZelRegionTriangulator {
public:
    // Degrees between extra points: the dense grid of a few large regions and the usual one.
    static constexpr float kDenseGridStep = 1.2f;
    static constexpr float kGridStep = 3.0f;

    // The extra points of a region for grid step `step` (degrees), replacing `out`: the grid starts
    // half a step inside the region's rectangle, latitude in the outer loop and longitude in the
    // inner, and keeps the points the region contains (the same answer as ZelRegionGeo::Contains).
    // Each column of the grid is tested against the ring's edges once, not point by point.
    static void CollectExtraPoints(const ZelRegionGeo& region, float step, std::vector<glm::dvec2>& out);

    // The triangle list of a region with grid step `step`. False (no surface) for a region of fewer
    // than three vertices or one the triangulation refuses, with the reason in `error`.
    // `extraScratch` is the caller's reusable list of extra points.
    static bool BuildTriangleList(const ZelRegionGeo& region, float step, std::vector<glm::dvec2>& extraScratch,
                                  ZelTriangleList& out, std::string* error = nullptr);

    struct Job {
        const ZelRegionGeo* region = nullptr;
        float step = kGridStep;
    };
    struct Result {
        ZelTriangleList triangles;
        bool ok = false;
        std::string error;
    };
    // What runs on the worker right after a job's triangulation (the job's position and its
    // result, which it may empty), so that the next step of each region needs no second pass.
    using AfterEach = std::function<void(size_t, Result&)>;
    // One result per job, in job order, computed on up to `threads` worker threads (0: one per core
    // this process may run on). The regions must not change while this runs.
    static std::vector<Result> BuildAll(std::span<const Job> jobs, unsigned threads = 0, const AfterEach& afterEach = {});
};

}  // namespace zel
