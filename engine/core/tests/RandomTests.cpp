#include "engine/core/Random.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

using zel::engine::Random;

// The hash and the generator are pinned to known values: stored offsets and dealt layouts depend
// on the same text or seed giving the same numbers on every device.
TEST(RandomTest, StableHashIsFnv1a) {
    EXPECT_EQ(Random::StableHash(""), 2166136261u);
    EXPECT_EQ(Random::StableHash("a"), 0xe40c292cu);
    EXPECT_EQ(Random::StableHash("foobar"), 0xbf9cf968u);
}

TEST(RandomTest, SameSeedSameSequenceOnEveryPlatform) {
    Random r(5489u);
    // The standard's reference value of the 32-bit Mersenne Twister.
    EXPECT_EQ(r.NextUInt(), 3499211612u);
    Random a = Random::FromText("device20260101");
    Random b = Random::FromText("device20260101");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.NextDouble(), b.NextDouble());
    Random c = Random::FromText("device20260102");
    Random d = Random::FromText("device20260101");
    EXPECT_NE(c.NextUInt(), d.NextUInt());
}

TEST(RandomTest, RangesKeepTheirEnds) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-1, 1);
        ASSERT_TRUE(v == -1 || v == 0) << v;
        seen.insert(v);
        const double u = r.NextDouble();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        const float f = r.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        const float g = r.Range(-15.0f, 15.0f);
        ASSERT_GE(g, -15.0f);
        ASSERT_LE(g, 15.0f);
    }
    EXPECT_EQ(seen.size(), 2u);
    // Empty ranges give their lower end.
    EXPECT_EQ(r.Range(3, 3), 3);
    EXPECT_EQ(r.Range(4, 2), 4);
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(r.Range(1, 2), 1);
}

TEST(RandomTest, ReseedingRepeatsTheSequence) {
    Random& shared = Random::Shared();
    shared.Seed(417);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(shared.Range(0, 1000));
    shared.Seed(417);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(shared.Range(0, 1000), first[static_cast<std::size_t>(i)]);
}
