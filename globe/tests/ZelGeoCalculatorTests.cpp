/*
 * Checks the coordinate calculator: a caller picks `fromUnit`, fills the matching input fields and
 * calls `Convert`, which fills the outputs in the other forms. `Distance` is static and needs none
 * of that state.
 */
#include "globe/ZelGeoCalculator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zel;

TEST(ZelGeoCalculatorTest, DecimalDegreesSplitIntoDegreesMinutesSeconds) {
    ZelGeoCalculator calc;
    calc.fromUnit = UNIT_TYPE::DecimalDegrees;
    calc.fromLatDec = -33.5f;
    calc.fromLonDec = 151.25f;
    EXPECT_TRUE(calc.Convert());
    EXPECT_TRUE(calc.errorMsg.empty());
    EXPECT_TRUE(calc.isDirty);
    // The whole degrees keep the sign and the rest does not: -33.5 gives -33 and 0.5 * 60 = 30
    // minutes, with "S" taken from the negative latitude.
    EXPECT_FLOAT_EQ(calc.toLatDegree, -33.0f);
    EXPECT_EQ(calc.toLatMinute, 30);
    EXPECT_NEAR(calc.toLatSeconds, 0.0f, 1e-3f);
    EXPECT_EQ(calc.toLatCardinal(), "S");
    EXPECT_FLOAT_EQ(calc.toLonDegree, 151.0f);
    EXPECT_EQ(calc.toLonMinute, 15);
    EXPECT_EQ(calc.toLonCardinal(), "E");
}

TEST(ZelGeoCalculatorTest, DegreesAddEachPartWithItsOwnSignAndGiveAUnitSpherePoint) {
    ZelGeoCalculator calc;
    calc.fromUnit = UNIT_TYPE::Degrees;
    calc.fromLatDegrees = -10.0f;
    calc.fromLatMinutes = 30;
    calc.fromLonDegrees = 90.0f;
    calc.Convert();
    // Each part keeps its own sign: -10 + 30/60, not -(10 + 30/60).
    EXPECT_FLOAT_EQ(calc.toLatDec, -9.5f);
    EXPECT_EQ(calc.toLatMinute, 30);
    const glm::vec3 unit(calc.toX, calc.toY, calc.toZ);
    EXPECT_NEAR(unit.x * unit.x + unit.y * unit.y + unit.z * unit.z, 1.0f, 1e-5f);
    // Sphere locations have radius 0.5, so y is half the sine of the latitude; the long factor
    // turns degrees into radians.
    EXPECT_NEAR(calc.toSphereLocation().y, 0.5f * std::sin(-9.5f * 0.017453292f), 1e-6f);
    EXPECT_EQ(calc.toLonCardinal(), "E");
}

TEST(ZelGeoCalculatorTest, SphereCoordinatesAreReadAsRadiusHalfPoints) {
    ZelGeoCalculator calc;
    calc.fromUnit = UNIT_TYPE::SphereCoordinates;
    calc.SetFromSphereLocation({-0.5f, 0.0f, 0.0f});
    calc.Convert();
    EXPECT_NEAR(calc.toLatDec, 0.0f, 1e-4f);
    EXPECT_NEAR(calc.toLonDec, 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(calc.toX, -0.5f);
}

TEST(ZelGeoCalculatorTest, DistanceIsTheHaversineOnTheEarthSphere) {
    // A quarter of a great circle, about 10,007,543 m. Neighbouring floats are 1 m apart at this
    // size, hence the tolerance of 5.
    const float quarter = static_cast<float>(M_PI / 2.0 * 6371000.0);
    EXPECT_NEAR(ZelGeoCalculator::Distance(0.0f, 0.0f, 0.0f, 90.0f), quarter, 5.0f);
    EXPECT_NEAR(ZelGeoCalculator::Distance(glm::vec2(0.0f, 0.0f), glm::vec2(90.0f, 0.0f)), quarter, 5.0f);
    EXPECT_FLOAT_EQ(ZelGeoCalculator::Distance(12.0f, 34.0f, 12.0f, 34.0f), 0.0f);
}
