#pragma once
// A city placed by its sphere location, with the (latitude, longitude) pair derived on first read.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace zel {

class ZelCityGeo {
public:
    // Computed from sphereLocation on first read after the location changed.
    glm::vec2 latlon();
    // Ignored when within 1e-10 (squared) of the current pair; otherwise also sets sphereLocation.
    void SetLatlon(glm::vec2 latlon);
    glm::vec3 sphereLocation() const { return sphereLocation_; }
    void SetSphereLocation(glm::vec3 location);

    std::string nameEN;
    int countryIndex = -1;
    int population = 0;

private:
    glm::vec3 sphereLocation_{0.0f, 0.0f, 0.0f};
    glm::vec2 latlon_{0.0f, 0.0f};
    bool latlonPending = true;
};

}  // namespace zel
