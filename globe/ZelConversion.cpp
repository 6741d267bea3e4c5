/*
 * Converts between latitude/longitude in degrees, points on a globe centred on the origin, a flat
 * billboard and texture coordinates. Pairs hold latitude first, while the billboard and textures
 * run longitude along x, so the axes swap on the way. Texture lookups go from sphere point to
 * latitude/longitude to UV and then to a pixel. The way back from a sphere point assumes a radius
 * of 0.5.
 */
#include "globe/ZelConversion.h"

#include <algorithm>
#include <cmath>

namespace zel {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// asin of a coordinate a hair outside the sphere would give NaN; such points count as the pole.
float ClampedAsin(float v) { return std::asin(std::clamp(v, -1.0f, 1.0f)); }

}  // namespace

// The 90 degree shift puts latitude 0, longitude 0 on +z and longitude 90 on -x; +y is the north
// pole.
glm::vec3 ZelConversion::SpherePoint(float lat, float lon, float radius) {
    const float a = lat * kDeg2Rad;
    const float b = (lon + 90.0f) * kDeg2Rad;
    const float cosA = std::cos(a);
    return {radius * cosA * std::cos(b), radius * std::sin(a), radius * cosA * std::sin(b)};
}

glm::vec3 ZelConversion::GetSpherePointFromLatLon(glm::vec2 latlon) {
    return SpherePoint(latlon.x, latlon.y, kGlobeRadius);
}

glm::vec3 ZelConversion::GetSpherePointFromLatLon(float lat, float lon, float altitudeMetres) {
    // Altitude is scaled from metres to globe units: 0 gives the surface, and an altitude of one
    // earth radius doubles the distance from the centre.
    const float radius = (altitudeMetres + kEarthRadiusMetres) * kGlobeRadius / kEarthRadiusMetres;
    return SpherePoint(lat, lon, radius);
}

glm::vec3 ZelConversion::GetSpherePointFromLatLon(double lat, double lon, double altitudeMetres) {
    // Stays in double until the final casts. An altitude of 637100 gives a radius of 0.55.
    const double radius = (altitudeMetres + 6371000.0) * 0.5 / 6371000.0;
    const double a = lat * kDeg2RadDouble;
    const double b = (lon + 90.0) * kDeg2RadDouble;
    const double cosA = std::cos(a);
    return {static_cast<float>(radius * cosA * std::cos(b)), static_cast<float>(radius * std::sin(a)),
            static_cast<float>(radius * cosA * std::sin(b))};
}

glm::vec3 ZelConversion::GetSpherePointFromLatLon(glm::vec2 latlon, float altitudeMetres) {
    return GetSpherePointFromLatLon(latlon.x, latlon.y, altitudeMetres);
}

glm::vec3 ZelConversion::GetSpherePointFromLatLon(glm::dvec2 triangulationPoint, float altitudeMetres) {
    // The cast selects the double overload; with a float altitude the call would be ambiguous.
    return GetSpherePointFromLatLon(triangulationPoint.x, triangulationPoint.y, static_cast<double>(altitudeMetres));
}

glm::vec3 ZelConversion::GetSpherePointFromLatLonWithElevation(float lat, float lon, float elevation) {
    // Elevation is added in globe units, not metres.
    return SpherePoint(lat, lon, kGlobeRadius + elevation);
}

glm::vec2 ZelConversion::GetLatLonFromSpherePoint(glm::vec3 point) {
    // Twice y is the sine of the latitude only at radius 0.5, so a raised point reads too far from
    // the equator: y = 0.55 clamps to 90 degrees. Longitude uses a ratio and does not depend on
    // the radius.
    return {ClampedAsin(2.0f * point.y) * kRad2Deg, -std::atan2(point.x, point.z) * kRad2Deg};
}

void ZelConversion::GetLatLonFromSpherePoint(glm::vec3 point, float& lat, float& lon) {
    const glm::vec2 latlon = GetLatLonFromSpherePoint(point);
    lat = latlon.x;
    lon = latlon.y;
}

void ZelConversion::GetLatLonFromSpherePoint(glm::vec3 point, double& lat, double& lon) {
    // The result passes through float, so the double outputs carry float precision.
    const glm::vec2 latlon = GetLatLonFromSpherePoint(point);
    lat = latlon.x;
    lon = latlon.y;
}

Rect ZelConversion::GetBillboardRectFromLatLonRect(const Rect& latlonRect) {
    const float latMin = latlonRect.xMin();
    const float lonMin = latlonRect.yMin();
    const float latMax = latlonRect.xMax();
    const float lonMax = latlonRect.yMax();
    const float xMin = (lonMin + 180.0f) * kBillboardUnitsPerDegree - 100.0f;
    const float yMin = latMin * kBillboardUnitsPerDegree;
    const float width = std::fabs((lonMax + 180.0f) * kBillboardUnitsPerDegree - 100.0f - xMin);
    const float height = std::fabs(latMax * kBillboardUnitsPerDegree - yMin);
    return {xMin, yMin, width, height};
}

glm::vec2 ZelConversion::GetBillboardPosFromSpherePoint(glm::vec3 point) {
    const float angle = std::atan2(point.z, -point.x);
    float u = 1.25f - (angle / kTwoPi + 0.5f);
    // Longitudes between -180 and -90 push u past 1. At -135 the angle is -135 degrees and u is
    // 1.125, which wraps to 0.125 and gives x = -75.
    if (u > 1.0f) {
        u -= 1.0f;
    }
    return {(2.0f * u - 1.0f) * 100.0f, ClampedAsin(2.0f * point.y) / kPi * 100.0f};
}

glm::vec2 ZelConversion::GetBillboardPointFromLatLon(glm::vec2 latlon) {
    return {(latlon.y + 180.0f) * kBillboardUnitsPerDegree - 100.0f, latlon.x * kBillboardUnitsPerDegree};
}

glm::vec2 ZelConversion::GetLatLonFromBillboard(glm::vec2 billboardPoint) {
    // 200 units span 360 degrees of longitude and 100 span 180 of latitude: (50, 25) gives
    // latitude 45, longitude 90.
    return {billboardPoint.y * 180.0f / 100.0f, (billboardPoint.x + 100.0f) * 360.0f / 200.0f - 180.0f};
}

glm::vec2 ZelConversion::GetUVFromLatLon(float lat, float lon) {
    return {(lon + 180.0f) / 360.0f, (lat + 90.0f) / 180.0f};
}

glm::vec2 ZelConversion::GetUVFromSpherePoint(glm::vec3 point) {
    const glm::vec2 latlon = GetLatLonFromSpherePoint(point);
    return GetUVFromLatLon(latlon.x, latlon.y);
}

Rect ZelConversion::GetUVRectFromLatLonRect(const Rect& latlonRect) {
    const glm::vec2 a = GetUVFromLatLon(latlonRect.xMin(), latlonRect.yMin());
    const glm::vec2 b = GetUVFromLatLon(latlonRect.xMax(), latlonRect.yMax());
    return {a.x, a.y, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

glm::ivec2 ZelConversion::ConvertToTextureCoordinates(glm::vec3 point, int width, int height) {
    const glm::vec2 uv = GetUVFromSpherePoint(point);
    // Truncation picks the pixel, and the clamp catches u = 1, which would land on column width.
    // The inner max keeps the clamp's bounds in order for a zero size, giving 0.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(width)), 0, std::max(0, width - 1));
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(height)), 0, std::max(0, height - 1));
    return {x, y};
}

int ZelConversion::ConvertToTextureColorIndex(glm::vec3 point, int widthMinusOne, int heightMinusOne) {
    const glm::vec2 uv = GetUVFromSpherePoint(point);
    // Rounds to the nearest pixel instead of truncating. With 3 and 1 passed for a 4 by 2 texture,
    // the north pole has UV (0.5, 1): x = 1.5 rounds to 2, y = 1, and the row-by-row index is 1 *
    // 4 + 2 = 6.
    const int x = std::clamp(static_cast<int>(std::lround(uv.x * static_cast<float>(widthMinusOne))), 0, widthMinusOne);
    const int y = std::clamp(static_cast<int>(std::lround(uv.y * static_cast<float>(heightMinusOne))), 0, heightMinusOne);
    return y * (widthMinusOne + 1) + x;
}

}  // namespace zel
