/*
 * Draws whole and fractional numbers between two bounds from one subtractive generator, held by
 * each source and shared across the quiz through Shared.
 */
#include "quiz/ZelQuizRandom.h"

#include <limits>
#include "engine/core/Random.h"

namespace zel {

namespace {
// NextRaw() lies in [0, 2147483647); dividing by its largest value reaches 1 exactly.
constexpr double kLargestRaw = std::numeric_limits<std::int32_t>::max() - 1;
}  // namespace

ZelQuizRandom::ZelQuizRandom() : random_(static_cast<std::int32_t>(engine::Random::Shared().NextUInt() >> 1)) {}

ZelQuizRandom& ZelQuizRandom::Shared() {
    static ZelQuizRandom shared;
    return shared;
}

int ZelQuizRandom::Range(int min, int max) {
    if (max <= min) return min;
    // Worked out in 64 bits, as the span of two far-apart ints can exceed an int. For 1 to 3 the
    // span is 3, and a sample of 0.5 gives 1 + 1 = 2.
    const std::int64_t span = static_cast<std::int64_t>(max) - min + 1;
    return static_cast<int>(min + static_cast<std::int64_t>(random_.Sample() * static_cast<double>(span)));
}

double ZelQuizRandom::Range(double min, double max) {
    // Written as a negation so that a NaN bound also returns min.
    if (!(max > min)) return min;
    return min + (max - min) * (random_.NextRaw() / kLargestRaw);
}

float ZelQuizRandom::Range(float min, float max) {
    if (!(max > min)) return min;
    return static_cast<float>(Range(static_cast<double>(min), static_cast<double>(max)));
}

}  // namespace zel
