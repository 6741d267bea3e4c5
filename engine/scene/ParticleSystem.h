#pragma once
// A particle system holding particles set in bulk (position, size, colour, rotation) and two
// custom data streams of four floats per particle that the material's shader reads. Particles are
// not emitted or moved here: what is set is what is drawn, in the object's space (the default) or
// in world space. Adding a system adds its renderer (a ParticleSystemRenderer) to the object.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace zel::engine {

class ParticleSystemRenderer;

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    // Degrees about the view axis.
    float rotation = 0;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    float startLifetime = 5;
    float remainingLifetime = 5;
};

enum class ParticleSystemSimulationSpace { Local, World };

class ParticleSystem : public Component {
public:
    static constexpr int kCustomDataStreams = 2;

    void OnCreated() override;

    // At most this many particles are kept; more are cut off (logged once per system).
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;

    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Replaces every particle; custom data keeps the entries of particles that remain and gives
    // new particles zeros.
    void SetParticles(std::span<const Particle> particles);
    // Copies the particles into `out` and returns their count.
    int GetParticles(std::vector<Particle>& out) const;
    void Clear();

    // One entry per particle of the stream (0 or 1); an unknown stream is empty.
    std::span<const Vec4> CustomData(int stream) const;
    // Copies the stream into `out` (one entry per particle) and returns the count.
    int GetCustomParticleData(std::vector<Vec4>& out, int stream) const;
    // Sets the stream's values of the first particles; entries past the particle count are ignored.
    void SetCustomParticleData(std::span<const Vec4> data, int stream);

    // Grows with every change of particles or custom data.
    std::uint64_t Version() const { return version_; }

    // The renderer on the same object.
    ParticleSystemRenderer* Renderer() const { return renderer_.Get(); }

private:
    friend class ParticleSystemRenderer;
    std::vector<Particle> particles_;
    std::vector<Vec4> custom_[kCustomDataStreams];
    WeakRef<ParticleSystemRenderer> renderer_;
    bool warnedTruncated_ = false;
    std::uint64_t version_ = 1;
};

}  // namespace zel::engine
