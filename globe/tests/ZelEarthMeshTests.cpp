#include <gtest/gtest.h>

#include "globe/ZelConversion.h"
#include "globe/ZelEarthMesh.h"

namespace zel {
namespace {

TEST(ZelEarthMeshTest, TwoHalvesFacingOutwardsWithTheirSkinCoordinates) {
    auto mesh = MakeEarthMesh(16, 8);
    ASSERT_EQ(mesh->SubMeshCount(), 2);
    const auto& v = mesh->Vertices();
    const auto& uv = mesh->Uv();
    for (int half = 0; half < 2; ++half) {
        auto indices = mesh->GetIndices(half);
        ASSERT_EQ(indices.size(), 16u * 8u * 6u);
        int outwards = 0;
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const glm::vec3 a = v[indices[i]], b = v[indices[i + 1]], c = v[indices[i + 2]];
            const glm::vec3 n = glm::cross(b - a, c - a);
            // Triangles at the poles are slivers; the rest must face away from the centre.
            if (glm::length(n) < 1e-6f) continue;
            EXPECT_GT(glm::dot(n, a + b + c), 0.0f) << "half " << half << " triangle " << i / 3;
            ++outwards;
        }
        EXPECT_GT(outwards, 0);
        // Each vertex's texture coordinate is its place in the half's picture.
        for (std::uint32_t index : indices) {
            const glm::vec2 latlon = ZelConversion::GetLatLonFromSpherePoint(v[index]);
            if (std::abs(latlon.x) > 89.0f) continue;  // longitude is undefined at the poles
            EXPECT_NEAR(latlon.x, -90.0f + 180.0f * uv[index].y, 1e-3f);
            float lon = latlon.y;
            const float expected = (half == 0 ? -180.0f : 0.0f) + 180.0f * uv[index].x;
            if (std::abs(std::abs(lon) - 180.0f) < 1e-3f) lon = expected < 0 ? -180.0f : 180.0f;
            EXPECT_NEAR(lon, expected, 2e-3f);
        }
    }
    // The halves meet at longitude 0: the west half's east edge is the east half's west edge.
    EXPECT_EQ(v[16], v[(16 + 1) * (8 + 1)]);
}

}  // namespace
}  // namespace zel
