#pragma once
// The two-level spreading of place boxes that both themes' overlays use once per year or map, so
// that the boxes of nearby places do not cover each other. First level: DBSCAN over the distinct
// spots of the places; the places of one cluster are then clustered again (second level) among
// themselves: places at nearly one spot are laid on a ring around their mean, a place alone in its
// cluster is pushed away from the cluster's centre. Places in no first-level cluster keep their
// spot. Distances are 3-D distances between points of the radius-0.5 globe.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <vector>

namespace zel {

class ZelScreenSpaceItemBoxDrawSetting;

class ZelPlaceBoxSpreading {
public:
    struct Place {
        float latitude = 0.0f;
        float longitude = 0.0f;
        glm::vec3 spherePoint{0.0f};
    };

    struct Result {
        // Box index -> where the box is drawn instead (latitude, longitude).
        std::map<int, glm::vec2> newCoordinates;
        // The centre of every first-level cluster, and every ring point made (bookkeeping).
        std::vector<glm::vec3> clusterCenters;
        std::vector<glm::vec3> ringPositions;
    };

    // `firstLevelOrder`: the places in the order their spots enter the first level (the overlay's
    // place list, northernmost first); `boxes`: the place of each box, in the boxes' order.
    static Result Spread(const std::vector<Place>& firstLevelOrder, const std::vector<Place>& boxes, const ZelScreenSpaceItemBoxDrawSetting& settings);

    // A vector divided by its length and times 0.5; the zero vector when not longer than 0.00001.
    static glm::vec3 ToSphere(glm::vec3 v);
    static glm::vec3 Unit(glm::vec3 v);
    // Rodrigues' rotation of v about the unit axis by `degrees` (right-hand rule).
    static glm::vec3 Rotate(glm::vec3 v, glm::vec3 axis, float degrees);
};

}  // namespace zel
