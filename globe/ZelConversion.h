#pragma once
// Conversions between latitude/longitude, the radius-0.5 globe sphere, texture coordinates and the
// 200 x 100 billboard map. Pure functions: no state, no allocation.
//
// Latitude/longitude pairs are (x = latitude, y = longitude) in degrees, north and east positive.
// The north pole is (0, 0.5, 0); latitude 0, longitude 0 is (0, 0, 0.5); latitude 0, longitude 90 is
// (-0.5, 0, 0). The billboard map runs x from -100 (longitude -180) to +100 (longitude +180) and y from
// -50 (latitude -90) to +50 (latitude +90).

#include "globe/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zel {

class ZelConversion {
public:
    static constexpr float kGlobeRadius = 0.5f;
    static constexpr float kEarthRadiusMetres = 6371000.0f;
    static constexpr float kDeg2Rad = 0.017453292f;
    // Not the exact value of pi/180: kept so double-precision callers land on the same points.
    static constexpr double kDeg2RadDouble = 0.0174532924;
    static constexpr float kRad2Deg = 57.29578f;
    // 200/360 and 100/180 in single precision.
    static constexpr float kBillboardUnitsPerDegree = 0.5555556f;

    // Sphere point on radius 0.5.
    static glm::vec3 GetSpherePointFromLatLon(glm::vec2 latlon);
    // Sphere point on radius (altitude + earth radius) x 0.5 / earth radius; altitude in metres.
    static glm::vec3 GetSpherePointFromLatLon(float lat, float lon, float altitudeMetres);
    // The same in double precision, returned in single precision.
    static glm::vec3 GetSpherePointFromLatLon(double lat, double lon, double altitudeMetres);
    static glm::vec3 GetSpherePointFromLatLon(glm::vec2 latlon, float altitudeMetres);
    // A triangulation point (x = latitude, y = longitude) through the double-precision form. The altitude
    // has no default so that a braced pair still picks the single-precision form.
    static glm::vec3 GetSpherePointFromLatLon(glm::dvec2 triangulationPoint, float altitudeMetres);
    // Sphere point on radius 0.5 + elevation (globe units).
    static glm::vec3 GetSpherePointFromLatLonWithElevation(float lat, float lon, float elevation);

    // The point is taken to lie on the radius-0.5 sphere; longitude comes out in [-180, 180].
    static glm::vec2 GetLatLonFromSpherePoint(glm::vec3 point);
    static void GetLatLonFromSpherePoint(glm::vec3 point, float& lat, float& lon);
    static void GetLatLonFromSpherePoint(glm::vec3 point, double& lat, double& lon);

    static Rect GetBillboardRectFromLatLonRect(const Rect& latlonRect);
    // Points on the 180th meridian (longitude 180 or -180) map to x = +100.
    static glm::vec2 GetBillboardPosFromSpherePoint(glm::vec3 point);
    static glm::vec2 GetBillboardPointFromLatLon(glm::vec2 latlon);
    static glm::vec2 GetLatLonFromBillboard(glm::vec2 billboardPoint);

    // Equirectangular texture coordinates: u = (lon + 180) / 360, v = (lat + 90) / 180.
    static glm::vec2 GetUVFromLatLon(float lat, float lon);
    static glm::vec2 GetUVFromSpherePoint(glm::vec3 point);
    static Rect GetUVRectFromLatLonRect(const Rect& latlonRect);

    // Pixel position of a sphere point in a width x height texture (u and v scaled, truncated, clamped).
    static glm::ivec2 ConvertToTextureCoordinates(glm::vec3 point, int width, int height);
    // Row-major index of the nearest pixel in a texture of (widthMinusOne + 1) x (heightMinusOne + 1).
    static int ConvertToTextureColorIndex(glm::vec3 point, int widthMinusOne, int heightMinusOne);

private:
    static glm::vec3 SpherePoint(float lat, float lon, float radius);
};

}  // namespace zel
