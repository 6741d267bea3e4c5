#include "tools/geodata/GeoRingRepair.h"

#include "globe/ZelRegionGeo.h"

#include <gtest/gtest.h>

using namespace zel;
using namespace zel::tools;

namespace {

// A region as the globe reads it: float vertices and the exact bounding rectangle.
ZelRegionGeo AsRegion(const GeoRing& ring) {
    std::vector<glm::vec2> latlon;
    for (const auto& p : ring) {
        latlon.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    }
    ZelRegionGeo region;
    region.UpdatePointsAndRect(latlon);
    return region;
}

bool AnyContains(const std::vector<GeoRing>& rings, glm::vec2 point) {
    for (const auto& ring : rings) {
        if (AsRegion(ring).Contains(point)) {
            return true;
        }
    }
    return false;
}

std::vector<glm::vec2> ToFloat(const GeoRing& ring) {
    std::vector<glm::vec2> out;
    for (const auto& p : ring) {
        out.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    }
    return out;
}

// (lat, lon) ring from [lon, lat] source pairs.
GeoRing Ring(std::vector<std::array<double, 2>> lonlat) { return GeoRingRepair::FromLonLat(lonlat); }

}  // namespace

TEST(GeoRingRepairTest, SourceRingsLoseTheClosingVertexAndRepeatedPoints) {
    const GeoRing ring = Ring({{10, 1}, {20, 1}, {20, 1}, {20, 5}, {10, 1}});
    ASSERT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring[0], glm::dvec2(1, 10));  // latitude first
    EXPECT_EQ(ring[1], glm::dvec2(1, 20));
    EXPECT_EQ(ring[2], glm::dvec2(5, 20));
}

TEST(GeoRingRepairTest, ARingAcrossTheAntimeridianIsSplitIntoItsTwoSides) {
    // Like the tip of Russia's main ring: from 170 E across the seam to 170 W, between 60 and 70 N.
    const GeoRing raw = Ring({{170, 60}, {-170, 60}, {-170, 70}, {170, 70}, {170, 60}});
    ASSERT_EQ(GeoRingRepair::CountAntimeridianJumps(raw), 2);
    EXPECT_FALSE(GeoRingRepair::GoesAroundAPole(raw));
    // Read flat, the raw ring claims the whole band between its latitudes.
    EXPECT_TRUE(AsRegion(raw).Contains(65.0f, 0.0f));

    std::string error;
    const auto regions = GeoRingRepair::RegionsOfPolygon({raw}, &error);
    ASSERT_EQ(regions.size(), 2u) << error;
    EXPECT_FALSE(AnyContains(regions, {65.0f, 0.0f}));
    EXPECT_TRUE(AnyContains(regions, {65.0f, 175.0f}));
    EXPECT_TRUE(AnyContains(regions, {65.0f, -175.0f}));
    for (const auto& region : regions) {
        for (const auto& p : region) {
            EXPECT_LE(std::abs(p.y), 180.0);
        }
        EXPECT_EQ(GeoRingRepair::ProblemOfRegion(ToFloat(region)), std::nullopt);
    }
}

TEST(GeoRingRepairTest, AConcaveCrossingRingGivesEveryPieceOnEachSide) {
    // A comb whose two teeth reach east across the seam: three pieces, one west and two east of it.
    const GeoRing raw = Ring({{170, 0}, {-175, 0}, {-175, 2}, {175, 2}, {175, 4}, {-175, 4}, {-175, 6}, {170, 6}, {170, 0}});
    std::string error;
    const auto regions = GeoRingRepair::RegionsOfPolygon({raw}, &error);
    ASSERT_EQ(regions.size(), 3u) << error;
    EXPECT_TRUE(AnyContains(regions, {1.0f, -178.0f}));
    EXPECT_TRUE(AnyContains(regions, {5.0f, -178.0f}));
    EXPECT_FALSE(AnyContains(regions, {3.0f, -178.0f}));
    EXPECT_FALSE(AnyContains(regions, {3.0f, 0.0f}));
}

TEST(GeoRingRepairTest, ARingAroundThePoleIsClosedThroughThePole) {
    // A coastline once around the south pole, crossing the seam once, like Antarctica's.
    ASSERT_TRUE(GeoRingRepair::GoesAroundAPole(Ring({{-179, -70}, {-90, -65}, {0, -70}, {90, -66}, {179, -70}, {-179, -70}})));
    const GeoRing wrapped = Ring({{-179, -70}, {-90, -65}, {0, -70}, {90, -66}, {179, -71}, {-179, -70}});
    std::string error;
    const auto regions = GeoRingRepair::RegionsOfPolygon({wrapped}, &error);
    ASSERT_EQ(regions.size(), 1u) << error;
    const ZelRegionGeo region = AsRegion(regions[0]);
    EXPECT_TRUE(region.Contains(-80.0f, 0.0f));
    EXPECT_TRUE(region.Contains(-89.0f, 179.5f));
    EXPECT_TRUE(region.Contains(-89.0f, -179.5f));
    EXPECT_FALSE(region.Contains(-60.0f, 0.0f));
    EXPECT_FLOAT_EQ(region.latlonRect2D().xMin(), -90.0f);
    EXPECT_EQ(GeoRingRepair::ProblemOfRegion(ToFloat(regions[0])), std::nullopt);
}

TEST(GeoRingRepairTest, ADegenerateOuterRingAlongThePoleGivesWayToTheCoastlineRing) {
    // The finer atlas stores Antarctica as a line of points along the pole with the coastline as the
    // polygon's second ring.
    const GeoRing poleLine = Ring({{-180, -90}, {-90, -90}, {0, -90}, {90, -90}, {180, -90}, {90, -90}, {0, -90}, {-90, -90}, {-180, -90}});
    ASSERT_NEAR(GeoRingRepair::SignedArea(poleLine), 0.0, 1e-12);
    const GeoRing coast = Ring({{-180, -70}, {-90, -65}, {0, -70}, {90, -66}, {180, -70}, {-180, -70}});
    std::string error;
    const auto regions = GeoRingRepair::RegionsOfPolygon({poleLine, coast}, &error);
    ASSERT_EQ(regions.size(), 1u) << error;
    const ZelRegionGeo region = AsRegion(regions[0]);
    EXPECT_TRUE(region.Contains(-80.0f, 45.0f));
    EXPECT_FALSE(region.Contains(-60.0f, 45.0f));
    EXPECT_EQ(GeoRingRepair::ProblemOfRegion(ToFloat(regions[0])), std::nullopt);
}

TEST(GeoRingRepairTest, HolesAreDroppedAndOrientationIsCounterClockwise) {
    const GeoRing outer = Ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});  // clockwise on the map
    const GeoRing hole = Ring({{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}});
    std::string error;
    const auto regions = GeoRingRepair::RegionsOfPolygon({outer, hole}, &error);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_GT(GeoRingRepair::SignedArea(regions[0]), 0.0);
    EXPECT_TRUE(AsRegion(regions[0]).Contains(5.0f, 5.0f));
}

TEST(GeoRingRepairTest, RegionsThatAreNotSimplePolygonsOfPositiveAreaAreReported) {
    struct Row {
        const char* name;
        std::vector<glm::vec2> latlon;
        const char* problem;  // empty: valid
    };
    const Row rows[] = {
        {"counter-clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, ""},
        {"clockwise square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "area is not positive"},
        {"bow tie", {{0, 0}, {1, 1}, {0, 1}, {1, 0}}, "not a simple polygon"},
        {"collinear", {{0, 0}, {0, 1}, {0, 2}}, "not a simple polygon"},
        {"two vertices", {{0, 0}, {1, 1}}, "fewer than three vertices"},
        {"spike back along an edge", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {1, 3}, {1, 0}}, "not a simple polygon"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto problem = GeoRingRepair::ProblemOfRegion(row.latlon);
        if (std::string(row.problem).empty()) {
            EXPECT_EQ(problem, std::nullopt);
        } else {
            ASSERT_TRUE(problem);
            EXPECT_EQ(*problem, row.problem);
        }
    }
}

TEST(GeoRingRepairTest, ARingWhoseEdgesCrossBecomesItsLoops) {
    // A figure eight: the crossing at (lat 1, lon 1) splits it into a western and an eastern triangle,
    // both inside by the even-odd rule and both kept, each counter-clockwise.
    const GeoRing eight = Ring({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}});
    ASSERT_TRUE(GeoRingRepair::ProblemOfRegion(ToFloat(eight)));
    std::string error;
    const auto regions = GeoRingRepair::RegionsOfPolygon({eight}, &error);
    ASSERT_EQ(regions.size(), 2u) << error;
    for (const auto& region : regions) {
        EXPECT_EQ(GeoRingRepair::ProblemOfRegion(ToFloat(region)), std::nullopt);
    }
    EXPECT_TRUE(AnyContains(regions, {1.0f, 0.5f}));
    EXPECT_TRUE(AnyContains(regions, {1.0f, 1.5f}));
    EXPECT_FALSE(AnyContains(regions, {0.2f, 1.0f}));
}

TEST(GeoRingRepairTest, APolygonOfOnePointGivesNoRegionAndNoError) {
    const GeoRing dot = Ring({{130.78, 42.21}, {130.78, 42.21}, {130.78, 42.21}, {130.78, 42.21}});
    std::string error;
    EXPECT_TRUE(GeoRingRepair::RegionsOfPolygon({dot}, &error).empty());
    EXPECT_TRUE(error.empty());
}
