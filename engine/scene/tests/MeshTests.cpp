/*
 * Exercises the mesh as a container that guards its own consistency: vertices go in first, then
 * indices and per-vertex streams are checked against them. Input that does not fit is refused with
 * one log entry and leaves the old data in place. Bounds are a stored result rather than a live
 * one, and the version counter tells users of the mesh that something changed.
 */
#include "engine/scene/Mesh.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace zel::engine {
namespace {

// Four vertices and six indices in one sub-mesh. The corners are uneven on purpose: x runs from -1
// to 3 and z from 0 to 0.5, so the centre is (1, 0, 0.25) and swapped or forgotten axes show.
Mesh TwoTriangles() {
    Mesh mesh("quad");
    mesh.SetVertices({{-1, -2, 0}, {-1, 2, 0}, {3, 2, 0.5f}, {3, -2, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

TEST(Mesh, BoundsFollowTheVerticesWhenIndicesAreSetOrOnRequest) {
    Mesh mesh = TwoTriangles();
    EXPECT_EQ(mesh.GetBounds().Min(), Vec3(-1, -2, 0));
    EXPECT_EQ(mesh.GetBounds().Max(), Vec3(3, 2, 0.5f));
    EXPECT_EQ(mesh.GetBounds().center, Vec3(1, 0, 0.25f));

    // Moving vertices leaves the bounds until they are recalculated (as the surface builder does).
    mesh.SetVertices({{0, 0, 0}, {0, 10, 0}, {1, 1, 1}, {1, 0, 0}});
    EXPECT_EQ(mesh.GetBounds().Max(), Vec3(3, 2, 0.5f));
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetBounds().Max(), Vec3(1, 10, 1));

    mesh.Clear();
    EXPECT_EQ(mesh.GetBounds(), Bounds());
    EXPECT_EQ(mesh.SubMeshCount(), 0);
}

TEST(Mesh, TopologiesAndSubMeshesKeepTheirOwnIndices) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_TRUE(mesh.SetIndices({0, 1, 1, 2, 2, 3, 3, 0}, MeshTopology::Lines));
    // Writing sub-mesh 2 while only 0 exists grows the list to three and leaves sub-mesh 1 empty,
    // so the total is 8 + 0 + 5 = 13 indices.
    ASSERT_TRUE(mesh.SetIndices({0, 1, 2, 3, 0}, MeshTopology::LineStrip, 2));
    EXPECT_EQ(mesh.SubMeshCount(), 3);
    EXPECT_EQ(mesh.GetTopology(0), MeshTopology::Lines);
    EXPECT_EQ(mesh.GetIndices(1).size(), 0u);
    EXPECT_EQ(mesh.GetTopology(2), MeshTopology::LineStrip);
    EXPECT_EQ(mesh.GetIndices(2).size(), 5u);
    EXPECT_EQ(mesh.IndexCount(), 13);
    EXPECT_TRUE(mesh.GetIndices(7).empty());
}

TEST(Mesh, BadStreamsAndIndicesAreRefusedAndLogged) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> indices;
        MeshTopology topology;
        int subMesh;
    };
    const Case cases[] = {
        {"index past the vertices", {0, 1, 4}, MeshTopology::Triangles, 0},
        {"triangles not in threes", {0, 1, 2, 3}, MeshTopology::Triangles, 0},
        {"lines not in twos", {0, 1, 2}, MeshTopology::Lines, 0},
        {"negative sub-mesh", {0, 1, 2}, MeshTopology::Triangles, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = TwoTriangles();
        // Taken after the mesh is built, so a refused call that still bumped the version, and so
        // suggested new data to a user of the mesh, would be caught.
        std::uint64_t before = mesh.Version();
        LogCapture log;
        EXPECT_FALSE(mesh.SetIndices(c.indices, c.topology, c.subMesh));
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(mesh.GetIndices(0).size(), 6u) << "the old indices stay";
        EXPECT_EQ(mesh.Version(), before);
    }

    Mesh mesh = TwoTriangles();
    LogCapture log;
    EXPECT_FALSE(mesh.SetNormals({{0, 0, 1}}));
    EXPECT_FALSE(mesh.SetUv({{0, 0}, {1, 1}}));
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_EQ(log.Entries().size(), 2u);
    // A new vertex count drops what no longer fits.
    ASSERT_TRUE(mesh.SetColors(std::vector<Color>(4, Color{1, 0, 0, 1})));
    // Going from four vertices to three leaves the four colours without a match and index 3
    // pointing past the end, so both streams are emptied rather than cut short.
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(mesh.Colors().empty());
    EXPECT_TRUE(mesh.GetIndices(0).empty());
}

TEST(Mesh, VersionGrowsWithEveryChangeAndCopiesAreNewMeshes) {
    Mesh mesh = TwoTriangles();
    std::uint64_t v = mesh.Version();
    mesh.SetNormals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
    EXPECT_GT(mesh.Version(), v);
    v = mesh.Version();
    mesh.RecalculateBounds();
    EXPECT_GT(mesh.Version(), v);

    Mesh copy(mesh);
    EXPECT_NE(copy.Id(), mesh.Id());
    copy.SetVertices({{5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {8, 8, 8}});
    EXPECT_EQ(mesh.Vertices()[0], Vec3(-1, -2, 0)) << "a copy owns its vertices";
}

TEST(Mesh, RecalculatedNormalsFaceTheViewerOfAClockwiseTriangle) {
    // Seen from a camera at the origin looking along +z, (0,0,1) -> (0,1,1) -> (1,0,1) runs clockwise.
    Mesh mesh;
    mesh.SetVertices({{0, 0, 1}, {0, 1, 1}, {1, 0, 1}});
    mesh.SetTriangles({0, 1, 2});
    // The edges from the first vertex are (0,1,0) and (1,0,0); their cross product in that order
    // is (0,0,-1), back towards the camera. Swapping the two edges would turn the normal away from
    // the viewer.
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 3u);
    EXPECT_EQ(mesh.Normals()[0], Vec3(0, 0, -1));
}

}  // namespace
}  // namespace zel::engine
