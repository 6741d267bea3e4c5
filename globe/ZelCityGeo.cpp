/*
 * Keeps a city's sphere point and its latitude/longitude pair in step.
 */
#include "globe/ZelCityGeo.h"

#include "globe/ZelConversion.h"

namespace zel {

glm::vec2 ZelCityGeo::latlon() {
    if (latlonPending) {
        latlon_ = ZelConversion::GetLatLonFromSpherePoint(sphereLocation_);
        latlonPending = false;
    }
    return latlon_;
}

void ZelCityGeo::SetLatlon(glm::vec2 value) {
    // Reading through latlon() settles a pending conversion first; with the flag still set, the
    // next read would overwrite the new pair.
    const glm::vec2 current = latlon();
    const glm::vec2 d = value - current;
    if (d.x * d.x + d.y * d.y < 1e-10f) {
        return;
    }
    latlon_ = value;
    sphereLocation_ = ZelConversion::GetSpherePointFromLatLon(value);
}

void ZelCityGeo::SetSphereLocation(glm::vec3 location) {
    sphereLocation_ = location;
    latlonPending = true;
}

}  // namespace zel
