/*
 * Grows clusters outward from dense points, then hands back grouped and left-over points. A first
 * walk labels each index; a second sorts the points by label, which keeps the input order. Each
 * neighbour search scans the whole input, so the work grows with the square of its size.
 */
#include "history/ZelSpherePointsDbscanAlgorithm.h"

#include <glm/geometric.hpp>

#include <deque>

namespace zel {

double ZelSpherePointsDbscanAlgorithm::GetVector3DistanceDouble(glm::vec3 a, glm::vec3 b) {
    return static_cast<double>(glm::distance(a, b));
}

ZelSpherePointsDbscanAlgorithm::Result ZelSpherePointsDbscanAlgorithm::ComputeClusterDbscan(const std::vector<glm::vec3>& points,
                                                                                             double epsilon, int minimumPoints) {
    const size_t n = points.size();
    // 0 unvisited, -1 noise so far, k > 0 cluster k.
    std::vector<int> label(n, 0);
    std::vector<size_t> neighbours;
    auto regionOf = [&](size_t p, std::vector<size_t>& out) {
        out.clear();
        for (size_t q = 0; q < n; ++q)
            if (GetVector3DistanceDouble(points[p], points[q]) <= epsilon) out.push_back(q);
    };
    int cluster = 0;
    for (size_t p = 0; p < n; ++p) {
        if (label[p] != 0) continue;
        regionOf(p, neighbours);
        // With a minimum of 3, p needs two others in reach. The noise label may still change
        // below.
        if (static_cast<int>(neighbours.size()) < minimumPoints) {
            label[p] = -1;
            continue;
        }
        label[p] = ++cluster;
        // The queue may hold p and repeats; the label test drops them.
        std::deque<size_t> grow(neighbours.begin(), neighbours.end());
        std::vector<size_t> reach;
        while (!grow.empty()) {
            const size_t q = grow.front();
            grow.pop_front();
            // Its own search already found too few neighbours, so it joins without being expanded.
            if (label[q] == -1) label[q] = cluster;  // a border point
            if (label[q] != 0) continue;
            label[q] = cluster;
            regionOf(q, reach);
            if (static_cast<int>(reach.size()) >= minimumPoints) grow.insert(grow.end(), reach.begin(), reach.end());
        }
    }
    Result result;
    for (size_t p = 0; p < n; ++p) {
        if (label[p] > 0) {
            result.Clusters[label[p]].push_back(points[p]);
        } else {
            result.Noise.push_back(points[p]);
        }
    }
    return result;
}

}  // namespace zel
