#pragma once
// In-place shuffles of any random-access list: one drawing on the run's random source, one that is
// repeatable from a seed (the same seed and list always give the same order).

#include <cstdint>
#include <iterator>
#include <ranges>
#include <utility>

#include "frame/SubtractiveRandom.h"

namespace zel {

class ListExtensions {
public:
    template <std::ranges::random_access_range List>
    static void Shuffle(List&& list) {
        SubtractiveRandom random(NextSeed());
        ShuffleWith(list, random);
    }

    template <std::ranges::random_access_range List>
    static void DeterminstricShuffle(List&& list, std::int32_t seed) {
        SubtractiveRandom random(seed);
        ShuffleWith(list, random);
    }

    // A seed drawn from the current engine's random source (1 without an engine); main thread only.
    static std::int32_t NextSeed();

    // Draws k below n, then swaps k with the last unshuffled place; the draw order is part of
    // the repeatable result.
    template <class List>
    static void ShuffleWith(List&& list, SubtractiveRandom& random) {
        auto first = std::ranges::begin(list);
        auto n = static_cast<std::int32_t>(std::ranges::size(list));
        while (n > 1) {
            std::int32_t k = random.Next(n);
            --n;
            using std::swap;
            swap(first[k], first[n]);
        }
    }
};

}  // namespace zel
