/*
 * Halves a draw from the engine's generator to make the shuffle seed.
 */
#include "frame/ListExtensions.h"

#include "engine/core/Engine.h"

namespace zel {

std::int32_t ListExtensions::NextSeed() {
    return engine::Engine::HasCurrent() ? static_cast<std::int32_t>(engine::Engine::Get().Random()() >> 1) : 1;
}

}  // namespace zel
