/*
 * Finds the filter and text on its object and takes the bounds from whichever is drawn.
 */
#include "engine/scene/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace zel::engine {

void MeshRenderer::OnCreated() {
    filter_ = GetGameObject().GetComponent<MeshFilter>();
    text_ = GetGameObject().GetComponent<Text3D>();
}

const Mesh* MeshRenderer::DrawnMesh() const {
    MeshFilter* f = filter_.Get();
    return f ? f->SharedMesh().get() : nullptr;
}

std::optional<Bounds> MeshRenderer::LocalBounds() const {
    // Text wins over a mesh, matching the order in Kind.
    if (const Text3D* text = text_.Get()) return text->LocalBounds();
    const Mesh* mesh = DrawnMesh();
    // Without vertices there is no box to report, even if SetBounds gave one.
    if (!mesh || mesh->VertexCount() == 0) return std::nullopt;
    return mesh->GetBounds();
}

}  // namespace zel::engine
