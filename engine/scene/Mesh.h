#pragma once
// A mesh made or changed at run time: vertex streams (positions, normals, texture coordinates,
// colours) and one index list per sub-mesh, each with its topology (triangles, line list, line
// strip, points), and the bounds of its vertices.
//
// Every stream other than the positions is either empty or holds one entry per vertex; setters
// that would break this, and index lists that name vertices the mesh lacks, are refused with a log
// line and leave the mesh as it was. `Version` grows with every change so that a renderer uploads a
// mesh only when it changed; `Id` names the mesh for the renderer's own copy.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/HideFlags.h"
#include "engine/core/Math.h"
#include "engine/scene/Bounds.h"

namespace zel::engine {

enum class MeshTopology {
    Triangles,  // each three indices one triangle
    Lines,      // each two indices one segment
    LineStrip,  // consecutive indices joined
    Points,
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string meshName);
    // A copy has its own id and starts its own version count.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    HideFlags hideFlags = HideFlags::None;

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    // A new vertex count drops the other streams and every index list (they would not fit).
    void SetVertices(std::vector<Vec3> vertices);

    const std::vector<Vec3>& Normals() const { return normals_; }
    bool SetNormals(std::vector<Vec3> normals);
    const std::vector<Vec2>& Uv() const { return uv_; }
    bool SetUv(std::vector<Vec2> uv);
    const std::vector<Color>& Colors() const { return colors_; }
    bool SetColors(std::vector<Color> colors);

    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Grows with empty triangle lists, or drops the last sub-meshes.
    void SetSubMeshCount(int count);
    // Sets one sub-mesh's indices and topology (growing the sub-mesh count to reach it). Refused
    // when an index is out of range or the count does not fit the topology (3n for triangles, 2n
    // for lines).
    bool SetIndices(std::vector<std::uint32_t> indices, MeshTopology topology, int subMesh = 0, bool calculateBounds = true);
    bool SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0, bool calculateBounds = true) {
        return SetIndices(std::move(indices), MeshTopology::Triangles, subMesh, calculateBounds);
    }
    // Empty for a sub-mesh that does not exist.
    std::span<const std::uint32_t> GetIndices(int subMesh = 0) const;
    MeshTopology GetTopology(int subMesh = 0) const;
    // Indices of every sub-mesh together.
    int IndexCount() const;

    // Bounds of the vertices (an empty box at the origin without vertices).
    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds);
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of the normals of the triangles around it.
    void RecalculateNormals();

    // Removes every vertex, stream and index list.
    void Clear();

    std::uint64_t Version() const { return version_; }
    std::uint64_t Id() const { return id_; }

private:
    struct SubMesh {
        std::vector<std::uint32_t> indices;
        MeshTopology topology = MeshTopology::Triangles;
    };
    template <class T>
    bool SetStream(std::vector<T>& stream, std::vector<T> values, const char* what);
    void Changed() { ++version_; }

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
    std::uint64_t id_ = 0;
};

}  // namespace zel::engine
