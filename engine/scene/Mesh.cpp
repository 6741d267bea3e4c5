/*
 * Holds vertex streams and per-sub-mesh index lists, and checks each change before storing it.
 * Positions come first: the other streams are measured against the vertex count and indices
 * against its range, so SetVertices has to run before SetNormals, SetUv, SetColors and SetIndices.
 * A refused call returns false before anything is written. Accepted changes end in Changed, and
 * the id together with the version tells a renderer whether its copy is current.
 */
#include "engine/scene/Mesh.h"

#include <atomic>
#include <string>

#include "engine/core/Log.h"

namespace zel::engine {

namespace {

// Relaxed order is enough because ids only have to be unique; no other data is published through
// the counter.
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

const char* TopologyName(MeshTopology t) {
    switch (t) {
        case MeshTopology::Triangles: return "triangles";
        case MeshTopology::Lines: return "lines";
        case MeshTopology::LineStrip: return "line strip";
        case MeshTopology::Points: return "points";
    }
    return "?";
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id_(NextMeshId()) {}

// The version is left out of the list and so starts at 1 again, which is unambiguous because the
// id is new.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      hideFlags(other.hideFlags),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_),
      id_(NextMeshId()) {}

// The target keeps its own id, so its version must move forward from its own count; copying the
// other mesh's version could repeat a number a renderer has already seen for this id.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    hideFlags = other.hideFlags;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uv_ = other.uv_;
    colors_ = other.colors_;
    subMeshes_ = other.subMeshes_;
    bounds_ = other.bounds_;
    Changed();
    return *this;
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
    // With an equal count the other streams and the indices still fit and are kept, so vertices
    // can be animated without setting them again. Sub-meshes keep their topology even when their
    // indices are dropped. Bounds are not touched here.
    if (vertices.size() != vertices_.size()) {
        normals_.clear();
        uv_.clear();
        colors_.clear();
        for (SubMesh& s : subMeshes_) s.indices.clear();
    }
    vertices_ = std::move(vertices);
    Changed();
}

template <class T>
bool Mesh::SetStream(std::vector<T>& stream, std::vector<T> values, const char* what) {
    // An empty list is accepted for any vertex count, which is how a stream is removed.
    if (!values.empty() && values.size() != vertices_.size()) {
        Log::Error("mesh '" + name + "': " + std::to_string(values.size()) + " " + what + " for " + std::to_string(vertices_.size()) +
                   " vertices; ignored");
        return false;
    }
    stream = std::move(values);
    Changed();
    return true;
}

bool Mesh::SetNormals(std::vector<Vec3> normals) { return SetStream(normals_, std::move(normals), "normals"); }
bool Mesh::SetUv(std::vector<Vec2> uv) { return SetStream(uv_, std::move(uv), "texture coordinates"); }
bool Mesh::SetColors(std::vector<Color> colors) { return SetStream(colors_, std::move(colors), "colours"); }

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    Changed();
}

bool Mesh::SetIndices(std::vector<std::uint32_t> indices, MeshTopology topology, int subMesh, bool calculateBounds) {
    if (subMesh < 0) {
        Log::Error("mesh '" + name + "': sub-mesh " + std::to_string(subMesh) + " does not exist; indices ignored");
        return false;
    }
    const std::size_t n = indices.size();
    // 7 indices are refused for triangles (7 % 3 = 1) and for lines (7 % 2 = 1); strips and points
    // take any count.
    if ((topology == MeshTopology::Triangles && n % 3 != 0) || (topology == MeshTopology::Lines && n % 2 != 0)) {
        Log::Error("mesh '" + name + "': " + std::to_string(n) + " indices do not make " + TopologyName(topology) + "; ignored");
        return false;
    }
    // RecalculateNormals indexes the vertices without a check of its own and relies on this one.
    for (std::uint32_t i : indices) {
        if (i >= vertices_.size()) {
            Log::Error("mesh '" + name + "': index " + std::to_string(i) + " is past the " + std::to_string(vertices_.size()) +
                       " vertices; indices ignored");
            return false;
        }
    }
    // Setting sub-mesh 2 on a mesh with none makes three, the first two being empty triangle
    // lists.
    if (static_cast<std::size_t>(subMesh) >= subMeshes_.size()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    subMeshes_[static_cast<std::size_t>(subMesh)] = SubMesh{std::move(indices), topology};
    if (calculateBounds) RecalculateBounds();
    Changed();
    return true;
}

// The span views the mesh's own storage, so a later change of the indices or sub-meshes can leave
// it dangling.
std::span<const std::uint32_t> Mesh::GetIndices(int subMesh) const {
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= subMeshes_.size()) return {};
    return subMeshes_[static_cast<std::size_t>(subMesh)].indices;
}

MeshTopology Mesh::GetTopology(int subMesh) const {
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= subMeshes_.size()) return MeshTopology::Triangles;
    return subMeshes_[static_cast<std::size_t>(subMesh)].topology;
}

int Mesh::IndexCount() const {
    std::size_t n = 0;
    for (const SubMesh& s : subMeshes_) n += s.indices.size();
    return static_cast<int>(n);
}

void Mesh::SetBounds(const Bounds& bounds) {
    bounds_ = bounds;
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        Vec3 lo = vertices_.front(), hi = vertices_.front();
        for (const Vec3& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> sum(vertices_.size(), Vec3(0));
    for (const SubMesh& s : subMeshes_) {
        if (s.topology != MeshTopology::Triangles) continue;
        // SetIndices admits only multiples of three here, so no index is left over.
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            std::uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
            // Clockwise seen from the front in this left-handed space: (b - a) x (c - a) points to the viewer.
            Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product is not normalised before adding, so its length, twice the
            // triangle's area, weights larger triangles more. For a = (0,0,0), b = (0,1,0), c =
            // (1,0,0) it is (0,0,-1).
            sum[a] += n;
            sum[b] += n;
            sum[c] += n;
        }
    }
    // Runs over the sums once all triangles are in; vertices no triangle uses still hold zero at
    // this point.
    for (Vec3& n : sum) n = math::Normalize(n);
    normals_ = std::move(sum);
    Changed();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.clear();
    bounds_ = Bounds();
    Changed();
}

}  // namespace zel::engine
