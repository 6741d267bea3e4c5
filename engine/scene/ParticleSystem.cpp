/*
 * Stores particles in bulk with two custom data streams kept at the same length, and pairs the
 * system with a renderer on its object. SetParticles and Clear are what resize the streams, so
 * custom data has to be set after the particles it belongs to. Changes raise the version for
 * readers to compare.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystemRenderer.h"

namespace zel::engine {

void ParticleSystem::OnCreated() {
    // A renderer already on the object is reused; both directions of the link are then set here,
    // whichever component came first.
    ParticleSystemRenderer* renderer = GetGameObject().GetComponent<ParticleSystemRenderer>();
    if (!renderer) renderer = GetGameObject().AddComponent<ParticleSystemRenderer>();
    renderer_ = renderer;
    renderer->system_ = this;
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    std::size_t n = particles.size();
    // A negative maximum counts as 0, which also keeps the cast from turning it into a huge size.
    const std::size_t cap = static_cast<std::size_t>(std::max(0, maxParticles));
    if (n > cap) {
        if (!warnedTruncated_)
            Log::Warning("particle system '" + Name() + "': " + std::to_string(n) + " particles for a maximum of " + std::to_string(cap) +
                         "; the rest are dropped");
        warnedTruncated_ = true;
        // With a maximum of 1000, 1200 particles keep the first 1000.
        n = cap;
    }
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
    // Custom data stays with the index, not the particle: entry 3 keeps its values even if a
    // different particle now sits there.
    for (auto& stream : custom_) stream.resize(n, Vec4(0));
    ++version_;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return ParticleCount();
}

void ParticleSystem::Clear() {
    particles_.clear();
    for (auto& stream : custom_) stream.clear();
    ++version_;
}

std::span<const Vec4> ParticleSystem::CustomData(int stream) const {
    if (stream < 0 || stream >= kCustomDataStreams) return {};
    return custom_[stream];
}

int ParticleSystem::GetCustomParticleData(std::vector<Vec4>& out, int stream) const {
    std::span<const Vec4> data = CustomData(stream);
    out.assign(data.begin(), data.end());
    return static_cast<int>(out.size());
}

void ParticleSystem::SetCustomParticleData(std::span<const Vec4> data, int stream) {
    if (stream < 0 || stream >= kCustomDataStreams) {
        Log::Error("particle system '" + Name() + "': custom data stream " + std::to_string(stream) + " does not exist");
        return;
    }
    auto& target = custom_[stream];
    // Copies no more than both sides hold: 5 values for 3 particles write 3, while 2 values leave
    // the third entry as it was.
    std::copy_n(data.begin(), std::min(data.size(), target.size()), target.begin());
    ++version_;
}

}  // namespace zel::engine
