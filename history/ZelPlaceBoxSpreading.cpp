/*
 * Moves apart the boxes of neighbouring places by clustering twice: first over the distinct spots,
 * then over the boxes inside each first-level cluster. Points left as noise by the second pass are
 * pushed outward from the cluster's centre, while its groups are laid on rings. The clustering
 * returns points rather than indices, so BoxesAt leads back from points to box indices, which key
 * the result. A box without an entry in newCoordinates keeps its own place. Nothing is kept
 * between calls.
 */
#include "history/ZelPlaceBoxSpreading.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "globe/ZelConversion.h"
#include "history/ZelSpherePointsDbscanAlgorithm.h"
#include "history/ZelThemeDrawSettings.h"

namespace zel {

namespace {

// Lengths up to this count as zero, so that ToSphere and Unit do not divide by almost nothing.
constexpr float kTiny = 0.00001f;

// The boxes whose place lies at one of the points, point by point, each box once.
std::vector<int> BoxesAt(const std::vector<glm::vec3>& points, const std::vector<int>& candidates, const std::vector<ZelPlaceBoxSpreading::Place>& boxes) {
    std::vector<int> out;
    // The match is exact float equality, so the points must be the places' own values, passed on
    // unrounded. Several boxes may share one point, and all of them are returned.
    for (const glm::vec3& p : points)
        for (int b : candidates)
            if (boxes[static_cast<size_t>(b)].spherePoint == p && std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
    return out;
}

glm::vec2 LatLonOf(glm::vec3 p) {
    const auto ll = ZelConversion::GetLatLonFromSpherePoint(p);
    return glm::vec2(static_cast<float>(ll.x), static_cast<float>(ll.y));
}

}  // namespace

glm::vec3 ZelPlaceBoxSpreading::ToSphere(glm::vec3 v) {
    const float length = glm::length(v);
    return length > kTiny ? v / length * 0.5f : glm::vec3(0.0f);
}

glm::vec3 ZelPlaceBoxSpreading::Unit(glm::vec3 v) {
    const float length = glm::length(v);
    return length > kTiny ? v / length : glm::vec3(0.0f);
}

// The axis must have unit length, or the result is scaled as well as turned. For example, (1,0,0)
// turned 90 degrees about (0,1,0) gives (0,0,-1).
glm::vec3 ZelPlaceBoxSpreading::Rotate(glm::vec3 v, glm::vec3 k, float degrees) {
    const float t = degrees * 0.017453292f;
    return v * std::cos(t) + glm::cross(k, v) * std::sin(t) + k * glm::dot(k, v) * (1.0f - std::cos(t));
}

ZelPlaceBoxSpreading::Result ZelPlaceBoxSpreading::Spread(const std::vector<Place>& firstLevelOrder, const std::vector<Place>& boxes,
                                                          const ZelScreenSpaceItemBoxDrawSetting& s) {
    Result result;
    std::vector<glm::vec3> spots;
    // Repeated spots enter once, so several places at one spot do not count as several neighbours
    // towards the first level's minimum.
    for (const Place& p : firstLevelOrder)
        if (std::find(spots.begin(), spots.end(), p.spherePoint) == spots.end()) spots.push_back(p.spherePoint);
    std::vector<int> allBoxes(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) allBoxes[i] = static_cast<int>(i);

    const auto first = ZelSpherePointsDbscanAlgorithm::ComputeClusterDbscan(spots, s.dbScanClusterEpsilon, s.dbScanClusterMinimumPoints);
    for (const auto& [number, members] : first.Clusters) {
        const std::vector<int> clusterBoxes = BoxesAt(members, allBoxes, boxes);
        std::vector<glm::vec3> points;
        // One point per box, repeats kept: unlike in the first level, boxes sharing a spot count
        // separately here and can form a group by themselves.
        for (int b : clusterBoxes) points.push_back(boxes[static_cast<size_t>(b)].spherePoint);
        const auto second = ZelSpherePointsDbscanAlgorithm::ComputeClusterDbscan(points, s.similarLocationDbScanEpisilon, s.dbScanClusterMinimumPoints);

        // The middle of the cluster's latitude and longitude range.
        float latLo = std::numeric_limits<float>::max(), latHi = -latLo, lonLo = latLo, lonHi = -latLo;
        for (int b : clusterBoxes) {
            const Place& p = boxes[static_cast<size_t>(b)];
            // The shift makes both ranges start at zero, and it is taken off again for the centre:
            // latitudes 10 and 30 become 100 and 120, whose middle 110 gives 20.
            latLo = std::min(latLo, p.latitude + 90.0f), latHi = std::max(latHi, p.latitude + 90.0f);
            lonLo = std::min(lonLo, p.longitude + 180.0f), lonHi = std::max(lonHi, p.longitude + 180.0f);
        }
        const glm::vec3 centre = ZelConversion::GetSpherePointFromLatLon((latLo + latHi) / 2.0f - 90.0f, (lonLo + lonHi) / 2.0f - 180.0f, 0.0f);
        result.clusterCenters.push_back(centre);

        for (const glm::vec3& loner : second.Noise) {
            // A loner lying on the centre has no direction to go; Unit then returns zero and the
            // loner stays at its spot.
            const glm::vec3 target = ToSphere(loner + Unit(loner - centre) * s.extraOffsetDistanceToClusterCenter);
            for (int b : clusterBoxes)
                if (boxes[static_cast<size_t>(b)].spherePoint == loner) {
                    result.newCoordinates.emplace(b, LatLonOf(target));
                    break;
                }
        }

        for (const auto& [groupNumber, groupPoints] : second.Clusters) {
            const std::vector<int> group = BoxesAt(groupPoints, clusterBoxes, boxes);
            const size_t n = group.size();
            if (n == 0) continue;
            glm::vec3 mean(0.0f);
            for (int b : group) mean += boxes[static_cast<size_t>(b)].spherePoint;
            mean /= static_cast<float>(n);
            // Turning the mean about the globe's vertical axis only serves to get a second point;
            // the cross product with the mean then yields a direction at right angles to the mean,
            // along which the ring starts.
            const glm::vec3 turned = Rotate(mean, glm::vec3(0, 1, 0), 30.0f);
            glm::vec3 direction = Unit(glm::cross(turned - mean, mean));
            const glm::vec3 axis = Unit(mean);
            for (size_t k = 0; k < n; ++k) {
                // The direction turns about the mean by equal steps, 120 degrees each for three
                // boxes; the first box's point uses the starting direction unturned.
                if (k > 0) direction = Rotate(direction, axis, 360.0f / static_cast<float>(n));
                result.ringPositions.push_back(ToSphere(mean + direction * s.similarPointsSpread));
            }
            // Every ring point of this run may be taken, earlier groups' included.
            std::vector<glm::vec3> candidates = result.ringPositions;
            // Each box takes the nearest point still free, so the choice depends on the group's
            // order. This group alone added n points, so the list cannot run out before its n
            // boxes are served.
            for (int b : group) {
                const glm::vec3 at = boxes[static_cast<size_t>(b)].spherePoint;
                size_t best = 0;
                for (size_t c = 1; c < candidates.size(); ++c)
                    if (glm::distance(candidates[c], at) < glm::distance(candidates[best], at)) best = c;
                result.newCoordinates[b] = LatLonOf(ToSphere(candidates[best]));
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
            }
        }
    }
    return result;
}

}  // namespace zel
