#pragma once
// Draws the mesh of the MeshFilter on the same object: sub-mesh i with material slot i; slots
// past the last sub-mesh draw the last sub-mesh again (an extra pass).

#include "engine/core/Object.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/Renderer.h"

namespace zel::engine {

class MeshRenderer : public Renderer {
public:
    void OnCreated() override;

    // The filter on the same object, or none.
    MeshFilter* Filter() const { return filter_.Get(); }
    // The filter's mesh, or none.
    const Mesh* DrawnMesh() const;

    std::optional<Bounds> LocalBounds() const override;
    RenderKind Kind() const override { return RenderKind::Mesh; }

private:
    friend class MeshFilter;
    WeakRef<MeshFilter> filter_;
};

}  // namespace zel::engine
