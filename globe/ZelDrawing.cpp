/*
 * Turns a flat list of triangle corners into an indexed mesh and wraps that mesh in scene objects.
 * WeldSurface does the arithmetic without touching the scene, so worker threads can run it.
 * SurfaceMesh and CreateSurface then take its result by value and move the arrays into an engine
 * mesh. The only state kept between calls is one hash table per thread, emptied at the start of
 * each weld.
 */
#include "globe/ZelDrawing.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HideFlags.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "globe/ZelConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace zel {

namespace {

struct PointKey {
    std::uint32_t x, y, z;
    bool operator==(const PointKey&) const = default;
};

PointKey KeyOf(glm::vec3 p) {
    // Adding 0 turns -0 into +0, so the two zeros that compare equal also weld.
    const float c[3] = {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
    PointKey key;
    // The key is the raw bits of the three floats, so points weld on exact equality and there is
    // no tolerance: a difference in the last bit keeps two vertices apart.
    std::memcpy(&key, c, sizeof(key));
    return key;
}

struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const {
        std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (static_cast<std::uint64_t>(k.y) + 0x7F4A7C15ull + (h << 6) + (h >> 2)) * 0xC2B2AE3D27D4EB4Full;
        h ^= (static_cast<std::uint64_t>(k.z) + 0x165667B1ull + (h << 6) + (h >> 2)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// The welding table, kept between calls so that it is not rebuilt for every surface; one per thread,
// so that surfaces may be welded on several threads at once.
std::unordered_map<PointKey, std::int32_t, PointKeyHash>& WeldingTable() {
    thread_local std::unordered_map<PointKey, std::int32_t, PointKeyHash> table = [] {
        std::unordered_map<PointKey, std::int32_t, PointKeyHash> t;
        t.reserve(20000);
        return t;
    }();
    return table;
}

}  // namespace

ZelSurfaceMeshData ZelDrawing::WeldSurface(const std::vector<glm::vec3>& points, int maxIndex, bool withTextureCoordinates,
                                           const ZelTexturePlacement& placement) {
    ZelSurfaceMeshData mesh;
    // maxIndex is the last used position, not a count: 5 asks for six points, and -1 gives an
    // empty mesh. A list shorter than that sets the limit instead.
    const int count = std::min(maxIndex + 1, static_cast<int>(points.size()));
    auto& table = WeldingTable();
    table.clear();
    if (count > 0) {
        mesh.vertices.reserve(static_cast<size_t>(count));
        mesh.indices.resize(static_cast<size_t>(count));
    }
    for (int i = 0; i < count; ++i) {
        const glm::vec3 p = points[static_cast<size_t>(i)];
        // The candidate index is the next free vertex position and is stored only if the point is
        // new. Corners A, B, C, A, C, D give vertices A, B, C, D and indices 0, 1, 2, 0, 2, 3.
        auto [it, added] = table.try_emplace(KeyOf(p), static_cast<std::int32_t>(mesh.vertices.size()));
        if (added) mesh.vertices.push_back(p);
        mesh.indices[static_cast<size_t>(i)] = it->second;
    }
    mesh.normals = mesh.vertices;
    if (withTextureCoordinates) {
        const Rect& rect = placement.rect;
        const float radians = placement.rotation * ZelConversion::kDeg2Rad;
        const float cosR = std::cos(radians);
        const float sinR = std::sin(radians);
        mesh.uv.reserve(mesh.vertices.size());
        for (const glm::vec3 p : mesh.vertices) {
            const glm::vec2 b = ZelConversion::GetBillboardPosFromSpherePoint(p);
            // Scale comes first, then rotation, then offset; another order would place the texture
            // elsewhere. Neither scale component may be zero.
            float e = b.x / placement.scale.x;
            float f = b.y / placement.scale.y;
            if (placement.rotation != 0.0f) {
                const float re = e * cosR - f * sinR;
                const float rf = e * sinR + f * cosR;
                e = re;
                f = rf;
            }
            // For a rectangle with xMin 10, width 20, yMax 8 and height 4, the position (15, 7)
            // gives u = 5 / 20 = 0.25 and v = -1 / 4 = -0.25. Width and height must not be zero.
            mesh.uv.emplace_back((placement.offset.x + e - rect.xMin()) / rect.width,
                                 (placement.offset.y + f - rect.yMax()) / rect.height);
        }
    }
    return mesh;
}

glm::vec2 ZelDrawing::RotatePoint(glm::vec2 point, glm::vec2 centre, float degrees) {
    const float r = degrees * ZelConversion::kDeg2Rad;
    const glm::vec2 d = point - centre;
    // Rotating (1, 0) about (0, 0) by 90 degrees gives (0, 1), apart from rounding.
    return centre + glm::vec2(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r));
}

std::shared_ptr<engine::Mesh> ZelDrawing::SurfaceMesh(const std::string& name, ZelSurfaceMeshData data) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->hideFlags = engine::HideFlags::DontSaveAndUnload;
    mesh->SetVertices(std::move(data.vertices));
    mesh->SetNormals(std::move(data.normals));
    if (!data.uv.empty()) mesh->SetUv(std::move(data.uv));
    std::vector<std::uint32_t> indices(data.indices.begin(), data.indices.end());
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

engine::GameObject* ZelDrawing::CreateSurface(const std::string& name, ZelSurfaceMeshData data, const std::shared_ptr<engine::Material>& material) {
    engine::GameObject* surface = engine::Objects::Create(name);
    surface->hideFlags = engine::HideFlags::DontSave;
    surface->AddComponent<engine::MeshFilter>()->SetSharedMesh(SurfaceMesh(name, std::move(data)));
    surface->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return surface;
}

}  // namespace zel
