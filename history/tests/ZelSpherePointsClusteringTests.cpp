// DBSCAN of sphere points and the two-level spreading of place boxes.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "globe/ZelConversion.h"
#include "history/ZelPlaceBoxSpreading.h"
#include "history/ZelSpherePointsDbscanAlgorithm.h"
#include "history/ZelThemeDrawSettings.h"

using namespace zel;
using Points = std::vector<glm::vec3>;

namespace {

glm::vec3 X(float x) { return {x, 0, 0}; }

ZelPlaceBoxSpreading::Place At(float lat, float lon) {
    return {lat, lon, ZelConversion::GetSpherePointFromLatLon(lat, lon, 0.0f)};
}

ZelScreenSpaceItemBoxDrawSetting Settings() {
    ZelScreenSpaceItemBoxDrawSetting s;
    s.dbScanClusterEpsilon = 0.05f;
    s.dbScanClusterMinimumPoints = 2;
    s.similarLocationDbScanEpisilon = 0.003f;
    s.extraOffsetDistanceToClusterCenter = 0.006f;
    s.similarPointsSpread = 0.004f;
    return s;
}

}  // namespace

TEST(ZelSpherePointsDbscanAlgorithm, ClustersInTheOrderFoundAndNoiseInInputOrder) {
    using D = ZelSpherePointsDbscanAlgorithm;
    const auto empty = D::ComputeClusterDbscan({}, 1.0, 2);
    EXPECT_TRUE(empty.Clusters.empty());
    EXPECT_TRUE(empty.Noise.empty());

    // With a minimum of 2, two equal points form a cluster (each counts itself); one point is noise.
    const auto equal = D::ComputeClusterDbscan({X(0.1f), X(0.1f), X(0.4f)}, 0.01, 2);
    ASSERT_EQ(equal.Clusters.size(), 1u);
    EXPECT_EQ(equal.Clusters.at(1), (Points{X(0.1f), X(0.1f)}));
    EXPECT_EQ(equal.Noise, (Points{X(0.4f)}));

    // A point that is no core point joins the cluster of a core point within epsilon.
    const auto border = D::ComputeClusterDbscan({X(0), X(1), X(2), X(10)}, 1.0, 3);
    ASSERT_EQ(border.Clusters.size(), 1u);
    EXPECT_EQ(border.Clusters.at(1), (Points{X(0), X(1), X(2)}));
    EXPECT_EQ(border.Noise, (Points{X(10)}));

    const auto two = D::ComputeClusterDbscan({X(10), X(0), X(11), X(1), X(5)}, 1.0, 2);
    ASSERT_EQ(two.Clusters.size(), 2u);
    EXPECT_EQ(two.Clusters.at(1), (Points{X(10), X(11)}));
    EXPECT_EQ(two.Clusters.at(2), (Points{X(0), X(1)}));
    EXPECT_EQ(two.Noise, (Points{X(5)}));
    EXPECT_DOUBLE_EQ(D::GetVector3DistanceDouble({0, 0, 0}, {3, 4, 0}), 5.0);
}

TEST(ZelPlaceBoxSpreading, PlacesAtOneSpotAloneStayOnEachOther) {
    const std::vector<ZelPlaceBoxSpreading::Place> places{At(30, 100), At(30, 100), At(30, 100)};
    const auto result = ZelPlaceBoxSpreading::Spread(places, places, Settings());
    EXPECT_TRUE(result.newCoordinates.empty());
    EXPECT_TRUE(result.clusterCenters.empty());
}

TEST(ZelPlaceBoxSpreading, NearbyPlacesGoOnARingAndALonerIsPushedFromTheCentre) {
    // Two places at one spot, a third one degree away, one far off.
    const auto s = At(30, 100), t = At(31, 101), far = At(-30, 0);
    const std::vector<ZelPlaceBoxSpreading::Place> places{t, s, s, far};
    const auto result = ZelPlaceBoxSpreading::Spread(places, places, Settings());
    ASSERT_EQ(result.clusterCenters.size(), 1u);
    const glm::vec3 centre = ZelConversion::GetSpherePointFromLatLon(30.5f, 100.5f, 0.0f);
    EXPECT_LT(glm::distance(result.clusterCenters[0], centre), 1e-6f);

    // The far place keeps its own position (and takes the latitude offset when placed).
    EXPECT_FALSE(result.newCoordinates.count(3));
    // The loner moved straight away from the centre, by about the offset.
    ASSERT_TRUE(result.newCoordinates.count(0));
    const glm::vec3 moved = ZelConversion::GetSpherePointFromLatLon(result.newCoordinates.at(0));
    EXPECT_GT(glm::distance(moved, centre), glm::distance(t.spherePoint, centre));
    EXPECT_NEAR(glm::distance(moved, t.spherePoint), 0.006f, 0.0005f);
    // The two at one spot lie on a ring around it, one ring point each.
    ASSERT_EQ(result.ringPositions.size(), 2u);
    ASSERT_TRUE(result.newCoordinates.count(1) && result.newCoordinates.count(2));
    const glm::vec3 a = ZelConversion::GetSpherePointFromLatLon(result.newCoordinates.at(1));
    const glm::vec3 b = ZelConversion::GetSpherePointFromLatLon(result.newCoordinates.at(2));
    EXPECT_GT(glm::distance(a, b), 0.006f);
    EXPECT_NEAR(glm::distance(a, s.spherePoint), 0.004f, 0.0005f);
    EXPECT_NEAR(glm::distance(b, s.spherePoint), 0.004f, 0.0005f);
}

TEST(ZelPlaceBoxSpreading, AGroupOnThePolarAxisGetsNoRing) {
    const std::vector<ZelPlaceBoxSpreading::Place> places{At(90, 0), At(90, 0), At(89.5f, 0)};
    const auto result = ZelPlaceBoxSpreading::Spread(places, places, Settings());
    ASSERT_TRUE(result.newCoordinates.count(0) && result.newCoordinates.count(1));
    // The first direction is the zero vector: every ring point is the mean, on the pole.
    EXPECT_NEAR(result.newCoordinates.at(0).x, 90.0f, 1e-3f);
    EXPECT_NEAR(result.newCoordinates.at(1).x, 90.0f, 1e-3f);
}

TEST(ZelPlaceBoxSpreading, VectorHelpers) {
    EXPECT_EQ(ZelPlaceBoxSpreading::ToSphere(glm::vec3(0.000001f, 0, 0)), glm::vec3(0.0f));
    EXPECT_EQ(ZelPlaceBoxSpreading::ToSphere(glm::vec3(0, 3, 0)), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(ZelPlaceBoxSpreading::Unit(glm::vec3(0, 0, 0)), glm::vec3(0.0f));
    // A quarter turn about up takes +x to -z (right-hand rule, the usual cross product).
    const glm::vec3 r = ZelPlaceBoxSpreading::Rotate({1, 0, 0}, {0, 1, 0}, 90.0f);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.z, -1.0f, 1e-6f);
}
