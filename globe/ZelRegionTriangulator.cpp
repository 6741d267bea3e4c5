#include "globe/ZelRegionTriangulator.h"

#include "engine/core/WorkerPool.h"

#include "globe/ZelConversion.h"
#include "globe/ZelRegionGeo.h"
#include "globe/ZelTriangulation.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

namespace zel {

namespace {

// Grid coordinates as the loops produce them: summed in single precision from min + step / 2 while
// below max - step / 2.
std::vector<float> GridLine(float min, float max, float step) {
    std::vector<float> values;
    const float half = step / 2.0f;
    for (float v = min + half; v < max - half; v += step) values.push_back(v);
    return values;
}

}  // namespace

void ZelRegionTriangulator::CollectExtraPoints(const ZelRegionGeo& region, float step, std::vector<glm::dvec2>& out) {
    out.clear();
    const std::vector<glm::vec2>& ring = region.latlon();
    if (ring.empty() || !(step > 0.0f)) return;
    const Rect& rect = region.latlonRect2D();
    const std::vector<float> rows = GridLine(rect.xMin(), rect.xMax(), step);
    const std::vector<float> columns = GridLine(rect.yMin(), rect.yMax(), step);
    if (rows.empty() || columns.empty()) return;

    // inside[r * columns + c]: whether the point of row r and column c is in the region.
    std::vector<unsigned char> inside(rows.size() * columns.size(), 0);
    std::vector<float> crossings;
    const size_t n = ring.size();
    for (size_t c = 0; c < columns.size(); ++c) {
        const float py = columns[c];
        if (!(rect.yMin() <= py && py < rect.yMax())) continue;
        // The crossing test counts an edge for the point (px, py) when the edge spans py (half-open)
        // and px lies below the edge's latitude at py. For a column py is fixed, so each spanning
        // edge gives one latitude, computed exactly as the point test computes it.
        crossings.clear();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = ring[i].x, yi = ring[i].y, xj = ring[j].x, yj = ring[j].y;
            if ((yi <= py && py < yj) || (yj <= py && py < yi)) crossings.push_back(xi + (py - yi) * (xj - xi) / (yj - yi));
        }
        if (crossings.empty()) continue;
        std::sort(crossings.begin(), crossings.end());
        for (size_t r = 0; r < rows.size(); ++r) {
            const float px = rows[r];
            if (!(rect.xMin() <= px && px < rect.xMax())) continue;
            const auto above = crossings.end() - std::upper_bound(crossings.begin(), crossings.end(), px);
            inside[r * columns.size() + c] = static_cast<unsigned char>(above % 2);
        }
    }
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < columns.size(); ++c)
            if (inside[r * columns.size() + c]) out.emplace_back(rows[r], columns[c]);
}

bool ZelRegionTriangulator::BuildTriangleList(const ZelRegionGeo& region, float step, std::vector<glm::dvec2>& extraScratch,
                                              ZelTriangleList& out, std::string* error) {
    out.points.clear();
    out.maxIndex = -1;
    const std::vector<glm::vec2>& ring = region.latlon();
    if (ring.size() < 3) {
        if (error) *error = "fewer than three vertices";
        return false;
    }
    CollectExtraPoints(region, step, extraScratch);
    // Kept per thread between regions: the triangles' corners before they go onto the sphere.
    thread_local std::vector<glm::dvec2> corners;
    if (!ZelTriangulation::Triangulate(std::span<const glm::vec2>(ring), extraScratch, corners, error)) return false;
    out.points.reserve(corners.size());
    for (const glm::dvec2 p : corners) out.points.push_back(ZelConversion::GetSpherePointFromLatLon(p.x, p.y, 0.0));
    out.maxIndex = static_cast<int>(out.points.size()) - 1;
    return true;
}

std::vector<ZelRegionTriangulator::Result> ZelRegionTriangulator::BuildAll(std::span<const Job> jobs, unsigned threads,
                                                                          const AfterEach& afterEach) {
    std::vector<Result> results(jobs.size());
    if (jobs.empty()) return results;
    // Largest rings first, so that no thread is left with a big one at the end.
    std::vector<size_t> order(jobs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    auto size = [&](size_t i) { return jobs[i].region ? jobs[i].region->latlon().size() : 0; };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return size(a) > size(b); });

    std::atomic<size_t> next{0};
    auto work = [&] {
        std::vector<glm::dvec2> scratch;
        for (size_t k = next++; k < order.size(); k = next++) {
            const size_t i = order[k];
            Result& result = results[i];
            if (!jobs[i].region) {
                result.error = "no region";
                continue;
            }
            result.ok = BuildTriangleList(*jobs[i].region, jobs[i].step, scratch, result.triangles, &result.error);
            if (afterEach) afterEach(i, result);
        }
    };
    if (threads == 0) threads = engine::WorkerPool::UsableCores();
    threads = static_cast<unsigned>(std::min<size_t>(threads, jobs.size()));
    std::vector<std::thread> workers;
    workers.reserve(threads > 0 ? threads - 1 : 0);
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();
    return results;
}

}  // namespace zel
