// Welding a triangle list into a surface mesh.
#include "globe/ZelDrawing.h"

#include "globe/ZelConversion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zel;

TEST(ZelDrawingTest, TwoTrianglesSharingAnEdgeWeldIntoFourVertices) {
    const glm::vec3 a{0, 0, 0.5f}, b{0.1f, 0, 0.49f}, c{0, 0.1f, 0.49f}, d{0.1f, 0.1f, 0.48f};
    // The second argument is the last entry to use, so 5 takes all six corners. Vertices are
    // numbered as they first appear, and the repeated c and b reuse 2 and 1.
    const ZelSurfaceMeshData mesh = ZelDrawing::WeldSurface({a, b, c, c, b, d}, 5, false);
    EXPECT_EQ(mesh.vertices, (std::vector<glm::vec3>{a, b, c, d}));
    EXPECT_EQ(mesh.indices, (std::vector<std::int32_t>{0, 1, 2, 2, 1, 3}));
    // The normals are the positions themselves, not scaled to unit length.
    EXPECT_EQ(mesh.normals, mesh.vertices);
    EXPECT_TRUE(mesh.uv.empty());
}

TEST(ZelDrawingTest, OnlyEqualPointsWeldAndEntriesPastMaxIndexAreIgnored) {
    const glm::vec3 a{0, 0, 0.5f};
    const glm::vec3 nearA{0, 0, std::nextafter(0.5f, 1.0f)};
    // With 2 as the last entry, the three trailing points must add no indices.
    const ZelSurfaceMeshData mesh = ZelDrawing::WeldSurface({a, nearA, glm::vec3(-0.0f, 0, 0.5f), a, a, a}, 2, false);
    // Minus zero equals zero, the next float does not.
    EXPECT_EQ(mesh.indices, (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_EQ(mesh.vertices.size(), 2u);

    // A last entry of -1 uses nothing, so even the requested texture coordinates stay empty.
    const ZelSurfaceMeshData empty = ZelDrawing::WeldSurface({a, a, a}, -1, true);
    EXPECT_TRUE(empty.vertices.empty());
    EXPECT_TRUE(empty.indices.empty());
    EXPECT_TRUE(empty.uv.empty());
}

TEST(ZelDrawingTest, TextureCoordinatesRunFromTheRectanglesTopLeftToMinusOneAtTheBottom) {
    // The region's rectangle: latitude -10..20, longitude 100..130.
    const Rect latlon{-10.0f, 100.0f, 30.0f, 30.0f};
    // On the billboard this rectangle runs from about 55.56 to 72.22 in x and from -5.56 to 11.11
    // in y.
    const ZelTexturePlacement placement{ZelConversion::GetBillboardRectFromLatLonRect(latlon)};
    const glm::vec3 northWest = ZelConversion::GetSpherePointFromLatLon(glm::vec2(20.0f, 100.0f));
    const glm::vec3 southEast = ZelConversion::GetSpherePointFromLatLon(glm::vec2(-10.0f, 130.0f));
    const glm::vec3 centre = ZelConversion::GetSpherePointFromLatLon(glm::vec2(5.0f, 115.0f));
    const ZelSurfaceMeshData mesh = ZelDrawing::WeldSurface({northWest, southEast, centre}, 2, true, placement);
    ASSERT_EQ(mesh.uv.size(), 3u);
    EXPECT_NEAR(mesh.uv[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(mesh.uv[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(mesh.uv[1].x, 1.0f, 1e-4f);
    // The vertical coordinate is measured from the top edge: (-5.56 - 11.11) / 16.67 = -1.
    EXPECT_NEAR(mesh.uv[1].y, -1.0f, 1e-4f);
    EXPECT_NEAR(mesh.uv[2].x, 0.5f, 1e-4f);
    EXPECT_NEAR(mesh.uv[2].y, -0.5f, 1e-4f);

    // Scale, offset and rotation act on the billboard position before the rectangle.
    ZelTexturePlacement turned = placement;
    turned.rotation = 90.0f;
    turned.offset = {1.0f, 2.0f};
    const glm::vec2 b = ZelConversion::GetBillboardPosFromSpherePoint(centre);
    const ZelSurfaceMeshData rotated = ZelDrawing::WeldSurface({centre}, 0, true, turned);
    // A quarter turn takes (x, y) to (-y, x), and the offset is added after it. The centre (63.89,
    // 2.78) becomes (-1.78, 65.89), which gives about (-3.44, 3.29), so coordinates outside the
    // rectangle are not clamped.
    EXPECT_NEAR(rotated.uv[0].x, (1.0f - b.y - placement.rect.xMin()) / placement.rect.width, 1e-4f);
    EXPECT_NEAR(rotated.uv[0].y, (2.0f + b.x - placement.rect.yMax()) / placement.rect.height, 1e-4f);
}

TEST(ZelDrawingTest, RotatePointTurnsCounterClockwiseAboutTheCentre) {
    // The point lies (1, 0) from the centre; the turn makes that (0, 1), and adding the centre
    // back gives (1, 2).
    const glm::vec2 p = ZelDrawing::RotatePoint({2, 1}, {1, 1}, 90.0f);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 2.0f, 1e-6f);
}
