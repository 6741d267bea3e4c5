/*
 * Converts one position between degree notations and a sphere point, and measures great-circle
 * distances. Convert reads the inputs selected by fromUnit, settles the decimal degrees, and fills
 * the other notations through SplitDecimal and UnitSpherePoint. The Distance functions are static
 * and touch none of that state; two of the overloads only reduce their arguments to latitudes and
 * longitudes for the first.
 */
#include "globe/ZelGeoCalculator.h"

#include "globe/ZelConversion.h"

#include <cmath>

namespace zel {

namespace {
constexpr double kEarthRadius = 6371000.0;
}

void ZelGeoCalculator::SplitDecimal(float value, float& degree, int& minute, float& second) const {
    degree = std::trunc(value);
    const float magnitude = std::fabs(value);
    minute = static_cast<int>(std::trunc(magnitude * 60.0f)) % 60;
    second = std::fmod(magnitude * 3600.0f, 60.0f);
}

void ZelGeoCalculator::UnitSpherePoint(float lat, float lon) {
    const float a = lat * ZelConversion::kDeg2Rad;
    // The quarter turn puts longitude 0 on +z and east towards -x: (0, 0) gives (0, 0, 1) and (0,
    // 90) gives (-1, 0, 0), up to rounding.
    const float b = (lon + 90.0f) * ZelConversion::kDeg2Rad;
    toX = std::cos(a) * std::cos(b);
    toY = std::sin(a);
    toZ = std::cos(a) * std::sin(b);
}

bool ZelGeoCalculator::Convert() {
    errorMsg.clear();
    switch (fromUnit) {
        case UNIT_TYPE::Degrees:
            toLatDec = fromLatDegrees + static_cast<float>(fromLatMinutes) / 60.0f + fromLatSeconds / 3600.0f;
            toLonDec = fromLonDegrees + static_cast<float>(fromLonMinutes) / 60.0f + fromLonSeconds / 3600.0f;
            toLatDegree = fromLatDegrees;
            toLatMinute = fromLatMinutes;
            toLatSeconds = fromLatSeconds;
            toLonDegree = fromLonDegrees;
            toLonMinute = fromLonMinutes;
            toLonSecond = fromLonSeconds;
            UnitSpherePoint(toLatDec, toLonDec);
            break;
        case UNIT_TYPE::DecimalDegrees:
            toLatDec = fromLatDec;
            toLonDec = fromLonDec;
            SplitDecimal(toLatDec, toLatDegree, toLatMinute, toLatSeconds);
            SplitDecimal(toLonDec, toLonDegree, toLonMinute, toLonSecond);
            UnitSpherePoint(toLatDec, toLonDec);
            break;
        case UNIT_TYPE::SphereCoordinates: {
            const glm::vec2 latlon = ZelConversion::GetLatLonFromSpherePoint({fromX, fromY, fromZ});
            toLatDec = latlon.x;
            toLonDec = latlon.y;
            SplitDecimal(toLatDec, toLatDegree, toLatMinute, toLatSeconds);
            SplitDecimal(toLonDec, toLonDegree, toLonMinute, toLonSecond);
            toX = fromX;
            toY = fromY;
            toZ = fromZ;
            break;
        }
        default:
            break;
    }
    isDirty = true;
    return true;
}

float ZelGeoCalculator::Distance(float lat1, float lon1, float lat2, float lon2) {
    const double toRad = ZelConversion::kDeg2RadDouble;
    // Widening before the subtraction keeps precision for points that lie close together. One
    // degree along a meridian comes to about 111195 m.
    const double dLat = (static_cast<double>(lat2) - lat1) * toRad;
    const double dLon = (static_cast<double>(lon2) - lon1) * toRad;
    const double s1 = std::sin(dLat / 2.0);
    const double s2 = std::sin(dLon / 2.0);
    const double a = s1 * s1 + std::cos(lat1 * toRad) * std::cos(lat2 * toRad) * s2 * s2;
    return static_cast<float>(2.0 * std::atan2(std::sqrt(a), std::sqrt(1.0 - a)) * kEarthRadius);
}

float ZelGeoCalculator::Distance(glm::vec2 latlon1, glm::vec2 latlon2) {
    return Distance(latlon1.x, latlon1.y, latlon2.x, latlon2.y);
}

// Reads x and y as flat map coordinates from -0.5 to 0.5 and ignores z: (0.25, 0.25) is latitude
// 45, longitude 90. The sphere points Convert produces follow a different mapping.
float ZelGeoCalculator::Distance(glm::vec3 point1, glm::vec3 point2) {
    return Distance(point1.y * 180.0f, (point1.x + 0.5f) * 360.0f - 180.0f, point2.y * 180.0f,
                    (point2.x + 0.5f) * 360.0f - 180.0f);
}

}  // namespace zel
