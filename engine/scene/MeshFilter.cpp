/*
 * Links the filter to a mesh renderer created before it, and hands out a private mesh copy on
 * request.
 */
#include "engine/scene/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/scene/MeshRenderer.h"

namespace zel::engine {

void MeshFilter::OnCreated() {
    // A renderer that already has a filter keeps it.
    if (MeshRenderer* renderer = GetGameObject().GetComponent<MeshRenderer>())
        if (!renderer->filter_) renderer->filter_ = this;
}

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        ownInstance_ = true;
    } else if (!ownInstance_) {
        // Copying gives the instance a new id, so renderers treat it as a separate mesh.
        // SetSharedMesh clears the flag, so the next call copies again.
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->name += " Instance";
        mesh_ = std::move(copy);
        ownInstance_ = true;
    }
    return mesh_;
}

}  // namespace zel::engine
