/*
 * Checks the conversions between latitude and longitude, points on a sphere of radius 0.5, and the
 * flat billboard and texture forms. The tests feed known directions through static functions and
 * compare with a small tolerance, because float trigonometry is not exact. The sphere has y
 * towards the north pole, z towards Greenwich and negative x towards 90 degrees east. Latitude and
 * longitude pairs keep latitude in x, while billboard positions run the other way round: longitude
 * gives x from -100 to 100 and latitude gives y from -50 to 50.
 */
#include "globe/ZelConversion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zel;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(ZelConversionTest, SpherePointsOfTheReferenceDirections) {
    struct Row {
        const char* name;
        glm::vec2 latlon;
        glm::vec3 expected;
    };
    // At a pole the cosine of the latitude is zero, so the longitude drops out and 37 or -120 must
    // not move the point.
    const Row rows[] = {
        {"north pole, any longitude", {90.0f, 37.0f}, {0.0f, 0.5f, 0.0f}},
        {"south pole", {-90.0f, -120.0f}, {0.0f, -0.5f, 0.0f}},
        {"equator at Greenwich", {0.0f, 0.0f}, {0.0f, 0.0f, 0.5f}},
        {"equator at 90 E", {0.0f, 90.0f}, {-0.5f, 0.0f, 0.0f}},
        {"equator at 90 W", {0.0f, -90.0f}, {0.5f, 0.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectNear(ZelConversion::GetSpherePointFromLatLon(row.latlon), row.expected);
        // The overload in doubles takes an altitude as its third argument; zero must give the same
        // point as the float form.
        ExpectNear(ZelConversion::GetSpherePointFromLatLon(static_cast<double>(row.latlon.x),
                                                           static_cast<double>(row.latlon.y), 0.0),
                   row.expected);
    }
}

TEST(ZelConversionTest, RoundTripReturnsTheInputAndTheSeamComesBackAsPlusOrMinus180) {
    for (float lat = -85.0f; lat <= 85.0f; lat += 12.5f) {
        // The steps end at latitude 77.5 and longitude 178, so they miss the poles, where the
        // longitude is lost, and the seam, which is checked below.
        for (float lon = -179.0f; lon <= 179.0f; lon += 17.0f) {
            const glm::vec2 back = ZelConversion::GetLatLonFromSpherePoint(ZelConversion::GetSpherePointFromLatLon({lat, lon}));
            EXPECT_NEAR(back.x, lat, 1e-3f);
            EXPECT_NEAR(back.y, lon, 1e-3f);
        }
    }
    const glm::vec2 seam = ZelConversion::GetLatLonFromSpherePoint(ZelConversion::GetSpherePointFromLatLon({10.0f, 180.0f}));
    // 180 and -180 are the same meridian, and rounding of a sine near zero may pick either sign,
    // so only the size is compared.
    EXPECT_NEAR(std::fabs(seam.y), 180.0f, 1e-3f);
}

TEST(ZelConversionTest, AltitudeScalesTheRadius) {
    // An altitude of 6371000 doubles the radius from 0.5 to 1.
    const glm::vec3 p = ZelConversion::GetSpherePointFromLatLon(0.0f, 0.0f, 6371000.0f);
    ExpectNear(p, {0.0f, 0.0f, 1.0f});
    ExpectNear(ZelConversion::GetSpherePointFromLatLon(0.0, 0.0, 6371000.0), {0.0f, 0.0f, 1.0f});
    // Elevation is added in sphere units instead: 0.5 + 0.1 = 0.6.
    ExpectNear(ZelConversion::GetSpherePointFromLatLonWithElevation(90.0f, 0.0f, 0.1f), {0.0f, 0.6f, 0.0f});
}

TEST(ZelConversionTest, PointsSlightlyOffTheSphereStillGiveALatitude) {
    // Here y divided by the radius is just above 1, where a bare arcsine would give NaN.
    const glm::vec2 latlon = ZelConversion::GetLatLonFromSpherePoint({0.0f, 0.5000001f, 0.0f});
    EXPECT_FALSE(std::isnan(latlon.x));
    EXPECT_NEAR(latlon.x, 90.0f, 1e-4f);
}

TEST(ZelConversionTest, BillboardPositionsOfSpherePoints) {
    const glm::vec2 p = ZelConversion::GetBillboardPosFromSpherePoint(ZelConversion::GetSpherePointFromLatLon({45.0f, 90.0f}));
    EXPECT_NEAR(p.x, 50.0f, 1e-3f);
    EXPECT_NEAR(p.y, 25.0f, 1e-3f);
    // The 180th meridian belongs to the east edge from either side.
    EXPECT_NEAR(ZelConversion::GetBillboardPosFromSpherePoint(ZelConversion::GetSpherePointFromLatLon({0.0f, 180.0f})).x,
                100.0f, 1e-3f);
    EXPECT_NEAR(ZelConversion::GetBillboardPosFromSpherePoint(ZelConversion::GetSpherePointFromLatLon({0.0f, -180.0f})).x,
                100.0f, 1e-3f);
    // Just east of the seam the sign stays negative: -179.9 * 100 / 180 = -99.94.
    EXPECT_NEAR(ZelConversion::GetBillboardPosFromSpherePoint(ZelConversion::GetSpherePointFromLatLon({0.0f, -179.9f})).x,
                -99.94f, 1e-2f);
    // It agrees with the billboard point of the latitude and longitude.
    const glm::vec2 viaLatLon = ZelConversion::GetBillboardPointFromLatLon({-30.0f, 120.0f});
    const glm::vec2 viaSphere = ZelConversion::GetBillboardPosFromSpherePoint(ZelConversion::GetSpherePointFromLatLon({-30.0f, 120.0f}));
    EXPECT_NEAR(viaSphere.x, viaLatLon.x, 1e-3f);
    EXPECT_NEAR(viaSphere.y, viaLatLon.y, 1e-3f);
}

TEST(ZelConversionTest, BillboardRectangleOfALatLonRectangle) {
    // The axes swap: longitude 100 gives x = 100 / 1.8 = 55.5556 and latitude -10 gives y = -10 /
    // 1.8 = -5.5556.
    const Rect r = ZelConversion::GetBillboardRectFromLatLonRect(Rect{-10.0f, 100.0f, 30.0f, 30.0f});
    EXPECT_NEAR(r.x, 55.5556f, 1e-4f);
    EXPECT_NEAR(r.y, -5.5556f, 1e-4f);
    EXPECT_NEAR(r.width, 16.6667f, 1e-4f);
    EXPECT_NEAR(r.height, 16.6667f, 1e-4f);
}

TEST(ZelConversionTest, SpareFlatForms) {
    const glm::vec2 uv = ZelConversion::GetUVFromLatLon(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(uv.x, 0.5f);
    EXPECT_FLOAT_EQ(uv.y, 0.5f);
    const glm::vec2 back = ZelConversion::GetLatLonFromBillboard(ZelConversion::GetBillboardPointFromLatLon({33.0f, -71.0f}));
    EXPECT_NEAR(back.x, 33.0f, 1e-3f);
    EXPECT_NEAR(back.y, -71.0f, 1e-3f);
    const Rect uvRect = ZelConversion::GetUVRectFromLatLonRect(Rect{-90.0f, -180.0f, 180.0f, 360.0f});
    EXPECT_FLOAT_EQ(uvRect.width, 1.0f);
    EXPECT_FLOAT_EQ(uvRect.height, 1.0f);
    // Greenwich on the equator is the middle pixel of a 5 x 3 texture.
    const glm::vec3 origin = ZelConversion::GetSpherePointFromLatLon({0.0f, 0.0f});
    // The sizes passed are the last column and row, 4 and 2, so a row has 5 pixels and the index
    // is 7.
    EXPECT_EQ(ZelConversion::ConvertToTextureColorIndex(origin, 4, 2), 1 * 5 + 2);
    EXPECT_EQ(ZelConversion::ConvertToTextureCoordinates(origin, 100, 50), glm::ivec2(50, 25));
}
