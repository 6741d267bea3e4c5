#pragma once
// The quiz's source of chance: the bank's choice order, the layout of a match list, the countries
// drawn and the shuffles. One source serves the whole quiz; tests reseed it so a run is exact.

#include <cstdint>
#include <ranges>

#include "frame/ListExtensions.h"
#include "frame/SubtractiveRandom.h"

namespace zel {

class ZelQuizRandom {
public:
    // Seeded unpredictably.
    ZelQuizRandom();
    explicit ZelQuizRandom(std::int32_t seed) : random_(seed) {}

    // The quiz's shared source (main thread only).
    static ZelQuizRandom& Shared();
    void Reseed(std::int32_t seed) { random_ = SubtractiveRandom(seed); }

    // A whole number from min to max, both included; min when max is below it.
    int Range(int min, int max);
    // A number from min to max, both ends possible; min when max is below it.
    float Range(float min, float max);
    double Range(double min, double max);

    // Fisher-Yates in place.
    template <std::ranges::random_access_range List>
    void Shuffle(List&& list) {
        ListExtensions::ShuffleWith(list, random_);
    }

private:
    SubtractiveRandom random_;
};

}  // namespace zel
