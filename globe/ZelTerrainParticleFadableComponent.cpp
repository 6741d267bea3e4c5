/*
 * Turns a text resource into the particles of the ParticleSystem on the same game object, and
 * exposes one float of that system's material as the cloud's alpha. OnCreated looks the system up,
 * and OnStarted reads the file and hands its text to BuildFromText, which needs that lookup done
 * to fill the cloud. The alpha methods reach the material through GetRenderer on each call.
 */
#include "globe/ZelTerrainParticleFadableComponent.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleSystemRenderer.h"

namespace zel {

using namespace engine;

void ZelTerrainParticleFadableComponent::OnCreated() { system_ = GetGameObject().GetComponent<ParticleSystem>(); }

void ZelTerrainParticleFadableComponent::OnStarted() {
    const auto file = Application::ResourcesPath() / kResourceFolder / dataFile;
    // An empty name skips the read, as the path would then name no file in the folder; it ends in
    // the same warning as a failed read.
    const auto text = dataFile.empty() ? std::nullopt : files::ReadAll(file);
    if (!text) {
        Log::Warning("[TerrainParticle] cannot read '" + file.string() + "'; the cloud stays empty");
        return;
    }
    BuildFromText(*text);
}

// The parsed entries are kept even when there is no particle system. The text "[1,2,3,4]" with
// earthScale 2 gives one particle at (6,4,2) with sprite type 4 as the last custom component.
// Sizes are drawn from the engine's random generator, so building again from the same text can
// change them.
void ZelTerrainParticleFadableComponent::BuildFromText(std::string_view text) {
    entries_ = ZelTerrainParticleData::ParsePos(text);
    ParticleSystem* system = system_.Get();
    if (!system) return;
    const auto made = ZelTerrainParticleData::MakeParticles(entries_, earthScale, particleSize, sizeVariance, Engine::Get().Random());
    // Both arrays share one index, so custom[i] belongs to particles[i].
    std::vector<Particle> particles(made.size());
    std::vector<Vec4> custom(made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        particles[i].position = made[i].position;
        particles[i].startSize = made[i].startSize;
        custom[i] = made[i].customData;
    }
    system->SetParticles(particles);
    system->SetCustomParticleData(custom, 0);
}

Renderer* ZelTerrainParticleFadableComponent::GetRenderer() const { return system_ ? system_->Renderer() : nullptr; }

float ZelTerrainParticleFadableComponent::GetRenderComponentAlpha() const {
    const Renderer* renderer = GetRenderer();
    const auto material = renderer ? renderer->SharedMaterial() : nullptr;
    return material && material->HasFloat(materialAlphaPropertyName) ? material->GetFloat(materialAlphaPropertyName) : 1.0f;
}

// Does nothing when the system, renderer, material or named property is missing.
void ZelTerrainParticleFadableComponent::SetRenderComponentAlpha(float alpha) {
    const Renderer* renderer = GetRenderer();
    const auto material = renderer ? renderer->SharedMaterial() : nullptr;
    if (material && material->HasFloat(materialAlphaPropertyName)) material->SetFloat(materialAlphaPropertyName, alpha);
}

}  // namespace zel
