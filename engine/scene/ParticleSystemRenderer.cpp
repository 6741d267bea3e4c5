/*
 * Connects to the particle system on its object and derives the draw box and matrix from its
 * particles. Both read the system live through a weak reference, so nothing is cached here.
 */
#include "engine/scene/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/scene/ParticleSystem.h"

namespace zel::engine {

void ParticleSystemRenderer::OnCreated() {
    // Covers the case where the system exists first; otherwise the system makes the link when it
    // is created.
    if (ParticleSystem* system = GetGameObject().GetComponent<ParticleSystem>()) {
        system_ = system;
        system->renderer_ = this;
    }
}

std::optional<Bounds> ParticleSystemRenderer::LocalBounds() const {
    const ParticleSystem* system = system_.Get();
    if (!system || system->particles_.empty()) return std::nullopt;
    Vec3 lo = system->particles_.front().position, hi = lo;
    float size = 0;
    for (const Particle& p : system->particles_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        // The largest size pads the whole box, since a big particle may sit at its edge.
        size = std::max(size, std::abs(p.startSize));
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    b.Expand(size);
    return b;
}

Mat4 ParticleSystemRenderer::DrawMatrix() const {
    const ParticleSystem* system = system_.Get();
    // World-space positions must not be moved by the object's transform again.
    if (system && system->simulationSpace == ParticleSystemSimulationSpace::World) return Mat4(1);
    return Renderer::DrawMatrix();
}

}  // namespace zel::engine
