#pragma once
// The shared builder of globe surfaces: welds a triangle list into an indexed mesh with normals and,
// for textured materials, texture coordinates spanning a billboard rectangle.

#include "globe/Rect.h"
#include "globe/ZelRegionTriangulator.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zel {

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine

// An indexed triangle mesh lying on the globe. Triangles keep the corner order of the triangle list:
// counter-clockwise in (latitude, longitude), which reads clockwise from outside the globe in our
// left-handed space.
struct ZelSurfaceMeshData {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> indices;
    // The vertex positions themselves: length 0.5, pointing away from the centre.
    std::vector<glm::vec3> normals;
    // Empty unless texture coordinates were asked for.
    std::vector<glm::vec2> uv;
};

// Where a texture lies on a surface: the billboard rectangle it spans, then scale, offset and a
// rotation in degrees about the billboard origin.
struct ZelTexturePlacement {
    Rect rect;
    glm::vec2 scale{1.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};
    float rotation = 0.0f;
};

class ZelDrawing {
public:
    // Welds entries 0..maxIndex of `points` into vertices: two entries are one vertex only when all
    // three coordinates are equal. Vertex indices follow the order of first appearance. With
    // `withTextureCoordinates`, every vertex gets (u, v) from its billboard position, v measured from
    // the rectangle's top edge (0 at the top, -1 at the bottom).
    // The welding table is kept per thread: calls on different threads do not meet.
    static ZelSurfaceMeshData WeldSurface(const std::vector<glm::vec3>& points, int maxIndex, bool withTextureCoordinates,
                                          const ZelTexturePlacement& placement = {});

    // A mesh of welded surface data, kept when assets no longer referenced are unloaded.
    static std::shared_ptr<engine::Mesh> SurfaceMesh(const std::string& name, ZelSurfaceMeshData data);
    // A new surface object without parent drawing the welded data with the material; the caller
    // parents it (keeping no world position) and gives it its layer.
    static engine::GameObject* CreateSurface(const std::string& name, ZelSurfaceMeshData data, const std::shared_ptr<engine::Material>& material);

    // A 2D point rotated about a centre by `degrees`, counter-clockwise.
    static glm::vec2 RotatePoint(glm::vec2 point, glm::vec2 centre, float degrees);
};

}  // namespace zel
