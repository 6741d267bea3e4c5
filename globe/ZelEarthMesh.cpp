/*
 * Builds the globe as two latitude/longitude grids in one mesh, one grid per sub-mesh. Each pass
 * of the outer loop appends its own vertices, so the halves share none and u can restart at 0 on
 * the seam. Vertices, normals and uv grow in step, one entry each per grid point.
 */
#include "globe/ZelEarthMesh.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "globe/ZelConversion.h"

namespace zel {

std::shared_ptr<engine::Mesh> MakeEarthMesh(int columns, int rows) {
    columns = std::max(columns, 2);
    rows = std::max(rows, 2);
    auto mesh = std::make_shared<engine::Mesh>("EarthMesh");
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> halves[2];
    // A row has one more vertex than segments, since the last column closes the half at u = 1.
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int half = 0; half < 2; ++half) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const float lonStart = half == 0 ? -180.0f : 0.0f;
        for (int r = 0; r <= rows; ++r) {
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            const float lat = -90.0f + 180.0f * v;
            for (int c = 0; c <= columns; ++c) {
                const float u = static_cast<float>(c) / static_cast<float>(columns);
                const glm::vec3 p = ZelConversion::GetSpherePointFromLatLon(glm::vec2(lat, lonStart + 180.0f * u));
                vertices.push_back(p);
                // The points lie at radius 0.5, so doubling one gives its unit normal.
                normals.push_back(p * 2.0f);
                uv.push_back({u, v});
            }
        }
        // Seen from outside, north up, east runs to the left in the sphere's -x direction at
        // longitude 0 facing +z; the order below is clockwise as seen from outside.
        for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rows); ++r)
            for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c) {
                // b is one step east of a, d one step north, e both. With 2 columns and 2 rows
                // stride is 3 and the second half starts at 9, so its first cell is a = 9, b = 10,
                // d = 12, e = 13.
                const std::uint32_t a = first + r * stride + c, b = a + 1, d = a + stride, e = d + 1;
                halves[half].insert(halves[half].end(), {a, d, e, a, e, b});
            }
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uv));
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::move(halves[0]), 0);
    mesh->SetTriangles(std::move(halves[1]), 1);
    mesh->hideFlags = engine::HideFlags::DontSave;
    return mesh;
}

}  // namespace zel
