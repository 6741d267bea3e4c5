#pragma once
// DBSCAN clustering of points on the globe (the overlays spread the boxes of nearby places with it).
// Neighbours of a point are all input points within epsilon (the point itself included); a point
// with at least the minimum number of neighbours is a core point and starts or extends a cluster,
// points within epsilon of a core point join its cluster; clusters are numbered from 1 in the order
// found walking the input; points in no cluster are noise. Equal input points are separate points
// at distance 0.

#include <glm/vec3.hpp>

#include <map>
#include <vector>

namespace zel {

class ZelSpherePointsDbscanAlgorithm {
public:
    struct Result {
        // Cluster number -> its members in input order.
        std::map<int, std::vector<glm::vec3>> Clusters;
        // In input order.
        std::vector<glm::vec3> Noise;
    };

    // The Euclidean distance computed in single precision, handed over as a double.
    static double GetVector3DistanceDouble(glm::vec3 a, glm::vec3 b);
    static Result ComputeClusterDbscan(const std::vector<glm::vec3>& points, double epsilon, int minimumPoints);
};

}  // namespace zel
