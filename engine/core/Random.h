#pragma once
// A seedable pseudo-random source that gives the same numbers for the same seed on every platform
// and build: a 32-bit Mersenne Twister (its output is fixed by the C++ standard) with our own
// mapping to ranges (the standard distributions differ between libraries). A seed comes from an
// integer, from a stable hash of a text, or from the system's entropy source. It is a uniform
// random bit generator, so the standard distributions can draw from it too.

#include <cstdint>
#include <random>
#include <string_view>

namespace zel::engine {

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // Seeded from StableHash(text): the same text gives the same sequence everywhere.
    static Random FromText(std::string_view text) { return Random(StableHash(text)); }
    // Seeded unpredictably.
    static Random Unseeded();
    // FNV-1a over the text's bytes: a 32-bit hash that never changes between runs or devices.
    static std::uint32_t StableHash(std::string_view text);
    // The run's one source (main thread only): the running engine's, seeded from its configuration
    // (EngineConfig::randomSeed), so a run repeats with its seed; without an engine, a source seeded
    // unpredictably.
    static Random& Shared();

    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    std::uint32_t NextUInt() { return static_cast<std::uint32_t>(engine_()); }

    // The uniform random bit generator's interface.
    using result_type = std::uint32_t;
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }
    result_type operator()() { return NextUInt(); }
    void seed(std::uint32_t value) { Seed(value); }
    // Uniform in [0, 1), with 53 random bits.
    double NextDouble();
    // Uniform in [0, 1) in single precision.
    float Value();
    // An integer with min <= r < max; min when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // A float with min <= r <= max (both ends reachable); min when max <= min.
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937 engine_;
};

}  // namespace zel::engine
