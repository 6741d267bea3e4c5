/*
 * Checks both list shuffles: the seeded one must reproduce exact orders, the unseeded one must
 * only rearrange. Iota supplies the numbers 0 to n-1, so a lost or doubled element shows up at
 * once.
 */
#include "frame/ListExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

using namespace zel;

namespace {

std::vector<int> Iota(int n) {
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

}  // namespace

// Orders derived from the exact generator: the jigsaw categories are ordered with seed 43,
// so these are the orders users already have.
TEST(ListExtensionsTest, DeterminstricShuffleGivesKnownOrders) {
    std::vector<int> seed43 = Iota(10);
    ListExtensions::DeterminstricShuffle(seed43, 43);
    EXPECT_EQ(seed43, (std::vector<int>{9, 2, 7, 4, 0, 8, 5, 6, 3, 1}));

    std::vector<int> seed0 = Iota(10);
    ListExtensions::DeterminstricShuffle(seed0, 0);
    EXPECT_EQ(seed0, (std::vector<int>{0, 4, 5, 8, 2, 1, 3, 6, 9, 7}));

    // Strings and a negative seed must work like ints and positive seeds.
    std::vector<std::string> letters = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    ListExtensions::DeterminstricShuffle(letters, -7);
    EXPECT_EQ(letters, (std::vector<std::string>{"e", "b", "i", "g", "j", "c", "a", "f", "h", "d"}));

    // The seed is the largest 32-bit signed value, the edge case for the seeding arithmetic.
    std::vector<int> big = Iota(20);
    ListExtensions::DeterminstricShuffle(big, 2147483647);
    EXPECT_EQ(big, (std::vector<int>{19, 1, 16, 6, 0, 7, 10, 17, 4, 2, 18, 11, 5, 12, 8, 3, 9, 13, 15, 14}));
}

TEST(ListExtensionsTest, SameSeedSameOrderAndTinyListsStay) {
    std::vector<int> a = Iota(50), b = Iota(50);
    ListExtensions::DeterminstricShuffle(a, 43);
    ListExtensions::DeterminstricShuffle(b, 43);
    EXPECT_EQ(a, b);

    // With no element or just one there is nothing to swap, so the list must come back unchanged.
    std::vector<int> empty;
    ListExtensions::DeterminstricShuffle(empty, 43);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one = {5};
    ListExtensions::DeterminstricShuffle(one, 43);
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST(ListExtensionsTest, ShuffleKeepsTheElements) {
    std::vector<int> v = Iota(100);
    ListExtensions::Shuffle(v);
    // The shuffled order is not predictable here, so a sorted copy is compared with the starting
    // list.
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Iota(100));

    // An std::array cannot grow or shrink, so this also requires the shuffle to work in place.
    std::array<int, 3> fixed = {1, 2, 3};
    ListExtensions::Shuffle(fixed);
    std::sort(fixed.begin(), fixed.end());
    EXPECT_EQ(fixed, (std::array<int, 3>{1, 2, 3}));
}
