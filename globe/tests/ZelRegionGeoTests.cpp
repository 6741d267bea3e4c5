/*
 * Checks a region polygon given as latitude and longitude points, with latitude in x and longitude
 * in y. UpdatePointsAndRect stores the vertices and fits the bounding box, and the point test uses
 * both: the box turns points away first, then the crossing test decides. Some tests set the box
 * alone to show which of the two gives the answer. The others cover containment between regions,
 * the sphere points that mirror the vertices, and copying and clearing.
 */
#include "globe/ZelRegionGeo.h"

#include "globe/ZelConversion.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

ZelRegionGeo Square(float lat0, float lon0, float size) {
    // The ring isn't closed by repeating the first corner; the edge from the last vertex back to
    // the first is implied.
    ZelRegionGeo region;
    region.UpdatePointsAndRect({{lat0, lon0}, {lat0, lon0 + size}, {lat0 + size, lon0 + size}, {lat0 + size, lon0}});
    return region;
}

}  // namespace

TEST(ZelRegionGeoTest, PointInPolygonOfASquare) {
    const ZelRegionGeo square = Square(0.0f, 0.0f, 10.0f);
    struct Row {
        const char* name;
        glm::vec2 point;
        bool inside;
    };
    // The box is half open: its minimum edges count as inside and its maximum edges as outside.
    // Latitude 0 can therefore be inside while latitude 10 is not, and squares that share an edge
    // don't both claim it.
    const Row rows[] = {
        {"centre", {5.0f, 5.0f}, true},
        {"east of it", {5.0f, 15.0f}, false},
        {"southern edge goes on to the crossing test", {0.0f, 5.0f}, true},
        {"western edge goes on to the crossing test", {5.0f, 0.0f}, true},
        {"northern bounding edge is outside", {10.0f, 5.0f}, false},
        {"eastern bounding edge is outside", {5.0f, 10.0f}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(square.Contains(row.point), row.inside);
    }
}

TEST(ZelRegionGeoTest, ARegionWithoutVerticesContainsNothing) {
    ZelRegionGeo empty;
    // The box spans -10 to 10 on both axes, so the origin passes the box test and the missing
    // vertices alone give the refusal.
    empty.SetLatlonRect2D(Rect{-10.0f, -10.0f, 20.0f, 20.0f});
    EXPECT_FALSE(empty.Contains(0.0f, 0.0f));
}

TEST(ZelRegionGeoTest, ConcavePolygonAndEdgesAlongAMeridianAreHandled) {
    // A U shape opening north: the notch between the arms is outside. Its bottom edge and the arms'
    // tops are edges of equal longitude ends, which the crossing test must skip without dividing by 0.
    ZelRegionGeo u;
    u.UpdatePointsAndRect({{0, 0}, {0, 9}, {9, 9}, {9, 6}, {3, 6}, {3, 3}, {9, 3}, {9, 0}});
    EXPECT_TRUE(u.Contains(1.0f, 4.5f));
    // Latitude 6 is above the base, which ends at 3, and longitude 4.5 lies between the arms. The
    // box holds this point, so the crossing test must reject it.
    EXPECT_FALSE(u.Contains(6.0f, 4.5f));
    EXPECT_TRUE(u.Contains(6.0f, 1.5f));
    EXPECT_TRUE(u.Contains(6.0f, 7.5f));
}

TEST(ZelRegionGeoTest, RegionContainmentAndIntersection) {
    const ZelRegionGeo big = Square(0.0f, 0.0f, 10.0f);
    const ZelRegionGeo inner = Square(2.0f, 2.0f, 3.0f);
    const ZelRegionGeo overlapping = Square(5.0f, 5.0f, 10.0f);
    const ZelRegionGeo far = Square(50.0f, 50.0f, 2.0f);
    EXPECT_TRUE(big.Contains(inner));
    // The second square reaches 15 on both axes, past the 10 of the first.
    EXPECT_FALSE(big.Contains(overlapping));
    EXPECT_TRUE(big.Intersects(overlapping));
    EXPECT_TRUE(overlapping.Intersects(big));
    EXPECT_FALSE(big.Intersects(far));
    EXPECT_FALSE(big.Contains(far));
    ZelRegionGeo noVertices;
    noVertices.SetLatlonRect2D(Rect{1.0f, 1.0f, 1.0f, 1.0f});
    // With no vertices to test, the box decides: it spans 1 to 2 and lies within 0 to 10.
    EXPECT_TRUE(big.Contains(noVertices));
}

TEST(ZelRegionGeoTest, SettingPointsKeepsBothArraysMatching) {
    ZelRegionGeo region;
    region.SetLatlon({{0, 0}, {0, 90}, {45, 0}});
    ASSERT_EQ(region.spherePoints().size(), 3u);
    // Pins the axis convention: latitude 0, longitude 90 lies on the negative x axis.
    EXPECT_NEAR(region.spherePoints()[1].x, -0.5f, 1e-6f);
    region.SetLatlon({{0, 0}, {0, 90}, {45, 0}, {10, 10}});
    // Setting a longer list must resize the sphere points too, not just overwrite the old three.
    EXPECT_EQ(region.spherePoints().size(), 4u);
    // The other direction: setting sphere points rebuilds the latitudes and longitudes, and
    // shrinks them from four to one.
    region.SetSpherePoints({ZelConversion::GetSpherePointFromLatLon({30.0f, 60.0f})});
    ASSERT_EQ(region.latlon().size(), 1u);
    EXPECT_NEAR(region.latlon()[0].x, 30.0f, 1e-3f);
    EXPECT_NEAR(region.latlon()[0].y, 60.0f, 1e-3f);
}

TEST(ZelRegionGeoTest, UpdateRectFitsTheBoxAndCentreAndCloneCopies) {
    ZelRegionGeo region;
    EXPECT_TRUE(region.sanitized);
    region.UpdatePointsAndRect({{-10, 100}, {20, 100}, {20, 130}});
    EXPECT_FALSE(region.sanitized);
    // The rectangle holds the minimum latitude and longitude, then the extents: 20 - (-10) = 30
    // and 130 - 100 = 30. The area is 30 * 30 and the centre (5, 115).
    EXPECT_EQ(region.latlonRect2D(), (Rect{-10.0f, 100.0f, 30.0f, 30.0f}));
    EXPECT_FLOAT_EQ(region.rect2DArea, 900.0f);
    EXPECT_EQ(region.latlonCenter(), glm::vec2(5.0f, 115.0f));
    EXPECT_NEAR(region.rect2Dbillboard().x, 55.5556f, 1e-4f);

    ZelRegionGeo other;
    region.neighbours.push_back(&other);
    const auto copy = region.Clone();
    EXPECT_EQ(copy->latlon(), region.latlon());
    // Equal contents at a different address: the copy owns its points.
    EXPECT_NE(copy->latlon().data(), region.latlon().data());
    // Neighbours are plain pointers to other regions and are not carried over to the copy.
    EXPECT_TRUE(copy->neighbours.empty());
    EXPECT_EQ(copy->latlonRect2D(), region.latlonRect2D());

    region.Clear();
    EXPECT_TRUE(region.latlon().empty());
    EXPECT_EQ(region.latlonRect2D(), Rect{});
}
