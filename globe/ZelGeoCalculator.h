#pragma once
// Converter between degree notations (degrees/minutes/seconds, decimal degrees) and sphere positions,
// with the haversine distance. Shared by the latitude/longitude grid through the country layer.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace zel {

enum class UNIT_TYPE { Degrees = 0, DecimalDegrees = 1, SphereCoordinates = 2 };

class ZelGeoCalculator {
public:
    // Fills the outputs from the inputs of fromUnit; always true (errorMsg stays empty).
    bool Convert();

    std::string toLatCardinal() const { return toLatDec >= 0.0f ? "N" : "S"; }
    std::string toLonCardinal() const { return toLonDec >= 0.0f ? "E" : "W"; }
    glm::vec3 toSphereLocation() const { return glm::vec3(toX, toY, toZ) * 0.5f; }
    glm::vec3 toSphereLocationWithRadius(float radius) const { return glm::vec3(toX, toY, toZ) * radius; }
    glm::vec3 fromSphereLocation() const { return {fromX, fromY, fromZ}; }
    void SetFromSphereLocation(glm::vec3 p) {
        fromX = p.x;
        fromY = p.y;
        fromZ = p.z;
    }

    // Haversine distance in metres on a sphere of radius 6371000.
    static float Distance(float lat1, float lon1, float lat2, float lon2);
    // (latitude, longitude) pairs.
    static float Distance(glm::vec2 latlon1, glm::vec2 latlon2);
    // Points read as lat = y x 180 and lon = (x + 0.5) x 360 - 180.
    static float Distance(glm::vec3 point1, glm::vec3 point2);

    UNIT_TYPE fromUnit = UNIT_TYPE::Degrees;
    float fromLatDegrees = 0.0f;
    int fromLatMinutes = 0;
    float fromLatSeconds = 0.0f;
    float fromLonDegrees = 0.0f;
    int fromLonMinutes = 0;
    float fromLonSeconds = 0.0f;
    float fromLatDec = 0.0f;
    float fromLonDec = 0.0f;
    float fromX = 0.0f;
    float fromY = 0.0f;
    float fromZ = 0.0f;

    float toLatDegree = 0.0f;
    int toLatMinute = 0;
    float toLatSeconds = 0.0f;
    float toLonDegree = 0.0f;
    int toLonMinute = 0;
    float toLonSecond = 0.0f;
    float toLatDec = 0.0f;
    float toLonDec = 0.0f;
    float toX = 0.0f;
    float toY = 0.0f;
    float toZ = 0.0f;

    bool isDirty = false;
    std::string errorMsg;

    // Carried for the editor's distance helper; nothing reads them.
    int GUICityDistanceFrom = -1;
    int GUICityDistanceTo = -1;
    int GUICountryDistanceFrom = -1;
    int GUICountryDistanceTo = -1;
    int countryDistanceFrom = -1;
    int countryDistanceTo = -1;
    std::string cityDistanceResult;

private:
    void SplitDecimal(float value, float& degree, int& minute, float& second) const;
    void UnitSpherePoint(float lat, float lon);
};

}  // namespace zel
