#pragma once
// The geometry of the globe's reference lines: circles of latitude, meridian great circles, lines
// densified along the sphere, and the two offset copies of the line of control, with the built-in
// point tables. Points are in the grid parent's space, on a sphere of radius (elevationRatio + 1) x 0.5.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace zel {

class ZelGeoCalculator;

// Vertices and the index pairs (a line list) that join them.
struct ZelLineGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

struct ZelGridGeometry {
    // Radius of a line lifted `elevationRatio` globe radii above the radius-0.5 surface.
    static float Radius(float elevationRatio) { return (elevationRatio + 1.0f) * 0.5f; }

    // The sphere point of (latitude, longitude) at radius r, through the calculator's decimal-degree
    // conversion.
    static glm::vec3 GetSphereLocation(ZelGeoCalculator& calc, float r, glm::vec2 latlon);

    // A circle of latitude: new point and index lists, one vertex every `step` degrees from b = 0
    // while b < 360 + step (vertex b at longitude b - 90), each after the first joined to the one
    // before with pairs numbered from `startIndex`. Returns the index of the last vertex. A step of
    // 0 or less is refused (a log line) and gives empty lists and startIndex.
    static int GetLatitudePointsAndIndices(float elevationRatio, float latitude, int step, std::vector<glm::vec3>& points,
                                           std::vector<std::uint32_t>& indices, int startIndex);
    // Every circle of latitude of `angles` in one geometry, no segment joining two circles.
    static ZelLineGeometry LatitudeCircles(float elevationRatio, const std::vector<float>& angles, int step);
    // `stepping` great circles in a half turn, each carrying the meridians of longitude -theta and
    // 180 - theta, one vertex every `step` degrees. A stepping or step of 0 or less is refused.
    static ZelLineGeometry MeridianCircles(float elevationRatio, float stepping, int step);
    // The table points in order on the sphere of radius r, with points added about every `step`
    // (world units along the chord) between them, all joined in order. A step of 0 or less is refused.
    static ZelLineGeometry DensifiedPolyline(ZelGeoCalculator& calc, float r, float step, const std::vector<glm::vec2>& latlon);
    // The table points on the sphere of radius r, no densifying.
    static std::vector<glm::vec3> SpherePoints(ZelGeoCalculator& calc, float r, const std::vector<glm::vec2>& latlon);
    // The line of control drawn as two lines `gap` either side of its centre line.
    static void OffsetLines(const std::vector<glm::vec3>& centre, float gap, std::vector<glm::vec3>& india, std::vector<glm::vec3>& pakistan);

    // Built-in tables, as (latitude, longitude).
    static const std::vector<glm::vec2>& IdlCoordinates();
    static const std::vector<std::vector<glm::vec2>>& NineDashLineCoordinates();
    static const std::vector<glm::vec2>& LineOfControlCoordinates();
    static const std::vector<glm::vec2>& IndiaOccupiedKashmirBorder();
    static const std::vector<glm::vec2>& PakistanOccupiedKashmirBorder();

    // Latitudes of the single circles.
    static constexpr float kEquator = 0.0f;
    static constexpr float kArcticCircle = 66.3f;
    static constexpr float kAntarcticCircle = -66.5f;
    static constexpr float kTropicOfCancer = 23.44f;
    static constexpr float kTropicOfCapricorn = -23.44f;
};

}  // namespace zel
