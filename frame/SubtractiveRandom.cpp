/*
 * Expands a seed into 55 table words, then makes each number by subtracting two of them and
 * storing the result back, so every draw changes the state. Word 0 stays unused, as indices run
 * from 1 to 55.
 */
#include "frame/SubtractiveRandom.h"

#include <limits>

namespace zel {

namespace {

constexpr std::int32_t kMBig = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMSeed = 161803398;

// 32-bit subtraction that wraps around as the reference arithmetic does: the generator's
// sequence depends on those wrap-arounds for large seeds.
std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    // The minimum has no positive counterpart in 32 bits, so it is replaced. Seeds 5 and -5 give
    // the same sequence.
    std::int32_t subtraction = seed == std::numeric_limits<std::int32_t>::min() ? kMBig : (seed < 0 ? -seed : seed);
    std::int32_t mj = kMSeed - subtraction;
    words_[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1 to 54 fills each place once: 21, 42, 8 and so on.
        int ii = (21 * i) % 55;
        words_[ii] = mk;
        mk = WrappingSub(mj, mk);
        if (mk < 0) mk += kMBig;
        mj = words_[ii];
    }
    for (int pass = 1; pass < 5; ++pass) {
        for (int i = 1; i < 56; ++i) {
            words_[i] = WrappingSub(words_[i], words_[1 + (i + 30) % 55]);
            if (words_[i] < 0) words_[i] += kMBig;
        }
    }
}

std::int32_t SubtractiveRandom::NextRaw() {
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    std::int32_t r = WrappingSub(words_[inext_], words_[inextp_]);
    // Keeps the maximum itself out, so Sample stays below 1.
    if (r == kMBig) --r;
    if (r < 0) r += kMBig;
    words_[inext_] = r;
    return r;
}

double SubtractiveRandom::Sample() { return NextRaw() * (1.0 / kMBig); }

std::int32_t SubtractiveRandom::Next(std::int32_t n) {
    if (n <= 0) return 0;
    return static_cast<std::int32_t>(Sample() * n);
}

}  // namespace zel
