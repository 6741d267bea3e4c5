#pragma once
// The terrain particle file: bracketed groups of four numbers (z, y, x, sprite type) that place the
// small terrain sprites on the globe, and the particles made from them.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string_view>
#include <vector>

#include "engine/core/Random.h"

namespace zel {

struct ZelTerrainParticleEntry {
    glm::vec3 position{0.0f};
    float spriteType = 0.0f;
};

struct ZelTerrainParticle {
    glm::vec3 position{0.0f};
    float startSize = 0.0f;
    // (random, random, random, sprite type): the custom data the terrain shader reads.
    glm::vec4 customData{0.0f};
};

struct ZelTerrainParticleData {
    // "[" "]" and "," only separate numbers and empty or blank pieces are skipped; a piece that is no number
    // counts as 0. Each complete group of four makes one entry; numbers after the last are ignored.
    static std::vector<ZelTerrainParticleEntry> ParsePos(std::string_view text);

    // One particle per entry: position x earthScale, start size particleSize x a random factor in
    // [sizeVariance.x, sizeVariance.y], custom data three randoms in [0, 1] and the sprite type.
    static std::vector<ZelTerrainParticle> MakeParticles(const std::vector<ZelTerrainParticleEntry>& entries, float earthScale,
                                                         float particleSize, glm::vec2 sizeVariance, engine::Random& random);
};

}  // namespace zel
