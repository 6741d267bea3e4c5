#pragma once
// Holds the mesh a mesh renderer on the same object draws.

#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Mesh.h"

namespace zel::engine {

class MeshFilter : public Component {
public:
    // Tells a mesh renderer already on the object where its mesh is.
    void OnCreated() override;

    // The mesh as shared with whoever else holds it.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ownInstance_ = false;
    }
    // This filter's own copy of the mesh, made on first use so that changing it touches no other
    // holder; an empty mesh when none is set.
    std::shared_ptr<Mesh> GetMesh();

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownInstance_ = false;
};

}  // namespace zel::engine
