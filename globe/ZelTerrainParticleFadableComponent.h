#pragma once
// A cloud of small terrain sprites on the globe, placed from a text resource under "TerrainParticle/"
// and faded with the zoom through the cloud material's alpha property. The zoom fading (above the
// globe) drives it through GetRenderComponentAlpha and SetRenderComponentAlpha.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "globe/ZelTerrainParticleData.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace zel {

namespace engine {
class ParticleSystem;
class ParticleSystemRenderer;
class Renderer;
}  // namespace engine

class ZelTerrainParticleFadableComponent : public engine::Component {
public:
    static constexpr const char* kResourceFolder = "TerrainParticle";

    // Editor-set fields.
    std::string dataFile;
    float earthScale = 1.0f;
    float particleSize = 0.01f;
    glm::vec2 sizeVariance{1.0f, 1.0f};
    std::string materialAlphaPropertyName = "_Alpha";

    void OnCreated() override;
    void OnStarted() override;

    engine::Renderer* GetRenderer() const;
    // The material's alpha property, or 1 when the material has none.
    float GetRenderComponentAlpha() const;
    void SetRenderComponentAlpha(float alpha);

    // Parses the text and replaces the cloud's particles.
    void BuildFromText(std::string_view text);
    const std::vector<ZelTerrainParticleEntry>& Entries() const { return entries_; }

private:
    engine::WeakRef<engine::ParticleSystem> system_;
    std::vector<ZelTerrainParticleEntry> entries_;
};

}  // namespace zel
