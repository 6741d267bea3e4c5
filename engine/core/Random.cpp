/*
 * Creates seeds and turns raw 32-bit generator output into ranges. The number of draws per call is
 * part of the repeatable sequence, so changing it shifts all later results for a seed.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace zel::engine {

Random Random::Unseeded() {
    std::random_device device;
    return Random(device());
}

std::uint32_t Random::StableHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    // Unsigned bytes keep characters above 127 from being sign-extended, which would make the hash
    // depend on the platform.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

Random& Random::Shared() {
    if (Engine::HasCurrent()) return Engine::Get().Random();
    static Random withoutEngine = Unseeded();
    return withoutEngine;
}

double Random::NextDouble() {
    // Separate statements fix the order of the two draws, which a single expression would leave
    // open.
    const std::uint64_t high = NextUInt() >> 5;  // 27 bits
    const std::uint64_t low = NextUInt() >> 6;   // 26 bits
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

// 24 bits fit a float exactly, so the largest result stays below 1.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the full int range would overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely for spans that do not divide 2^32.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    std::uint64_t draw;
    // With a span of 10 the limit is 4294967290, so the six highest draws are repeated.
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Written as a negation so that a NaN bound also returns the minimum.
    if (!(maxInclusive > minInclusive)) return minInclusive;
    // 2^24 + 1 equally spaced steps, so that both ends come up.
    const float t = static_cast<float>(NextUInt() % 16777217u) * (1.0f / 16777216.0f);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace zel::engine
