#pragma once
// The jigsaw's own random source. The cutting and the dealing reseed it from the wall clock's
// millisecond (so the knobs and the deal differ between puzzles); it is kept apart from the run's
// source so that reseeding it leaves every other draw of the run as its seed gives it.

#include "engine/core/Random.h"

namespace Tessellor {

inline zel::engine::Random& JigsawRandom() {
    static zel::engine::Random random = zel::engine::Random::Unseeded();
    return random;
}

}  // namespace Tessellor
