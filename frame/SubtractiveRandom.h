#pragma once
// The repeatable random generator behind the seeded shuffles: a subtractive generator in the
// manner of Knuth, bit for bit, so that a seed gives the same sequence on every device and
// in every version (stored jigsaw orders depend on it).

#include <array>
#include <cstdint>

namespace zel {

class SubtractiveRandom {
public:
    explicit SubtractiveRandom(std::int32_t seed);

    // The next raw sample, 0 <= r < 2147483647.
    std::int32_t NextRaw();
    // The next sample as a double in [0, 1).
    double Sample();
    // An integer k with 0 <= k < n (0 when n <= 0 would leave nothing to choose).
    std::int32_t Next(std::int32_t n);

private:
    std::array<std::int32_t, 56> words_{};
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace zel
