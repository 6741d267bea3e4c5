#pragma once
// Draws the particles of the ParticleSystem on the same object as camera-facing quads of each
// particle's size, tinted by its colour, with the custom data streams passed to the shader.

#include "engine/core/Object.h"
#include "engine/scene/Renderer.h"

namespace zel::engine {

class ParticleSystem;

enum class ParticleRenderMode { Billboard, HorizontalBillboard, VerticalBillboard };

class ParticleSystemRenderer : public Renderer {
public:
    void OnCreated() override;

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;

    // The system on the same object, or none.
    ParticleSystem* System() const { return system_.Get(); }

    std::optional<Bounds> LocalBounds() const override;
    RenderKind Kind() const override { return RenderKind::Particles; }
    Mat4 DrawMatrix() const override;

private:
    friend class ParticleSystem;
    WeakRef<ParticleSystem> system_;
};

}  // namespace zel::engine
