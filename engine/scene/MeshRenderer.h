#pragma once
// Draws the mesh of the MeshFilter on the same object: sub-mesh i with material slot i; slots
// past the last sub-mesh draw the last sub-mesh again (an extra pass). On an object with a Text3D
// it draws that text instead.

#include "engine/core/Object.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Text3D.h"

namespace zel::engine {

class MeshRenderer : public Renderer {
public:
    void OnCreated() override;

    // The filter on the same object, or none.
    MeshFilter* Filter() const { return filter_.Get(); }
    // The filter's mesh, or none.
    const Mesh* DrawnMesh() const;
    // The text on the same object, or none.
    Text3D* Text() const { return text_.Get(); }

    std::optional<Bounds> LocalBounds() const override;
    RenderKind Kind() const override { return text_ ? RenderKind::Text : RenderKind::Mesh; }

private:
    friend class MeshFilter;
    friend class Text3D;
    WeakRef<MeshFilter> filter_;
    WeakRef<Text3D> text_;
};

}  // namespace zel::engine
