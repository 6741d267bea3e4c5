#include "frame/SubtractiveRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using namespace zel;

namespace {

std::vector<std::int32_t> FirstRaw(std::int32_t seed, int count) {
    SubtractiveRandom random(seed);
    std::vector<std::int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.NextRaw());
    return out;
}

}  // namespace

// The sequences are those of the reference subtractive generator; stored orders depend on
// every one of them, so they are pinned exactly.
TEST(SubtractiveRandomTest, FixedSeedsGiveTheReferenceSequences) {
    struct Row {
        std::int32_t seed;
        std::vector<std::int32_t> expected;
    };
    const std::vector<Row> rows = {
        {0, {1559595546, 1755192844, 1649316166}},
        {1, {534011718, 237820880, 1002897798}},
        {42, {1434747710, 302596119, 269548474}},
        {43, {409163882, 932707802, 1770613753}},
        {1000000000, {1965755388, 874852998, 527432995}},
        // Seeds this large make the seeding arithmetic wrap around; the sequence must still match.
        {std::numeric_limits<std::int32_t>::max(), {1559595546, 1755192844, 1649316172}},
    };
    for (const Row& row : rows) EXPECT_EQ(FirstRaw(row.seed, 3), row.expected) << "seed " << row.seed;
}

TEST(SubtractiveRandomTest, SignOfTheSeedIsIgnoredAndTheSmallestSeedActsAsTheLargest) {
    EXPECT_EQ(FirstRaw(-43, 20), FirstRaw(43, 20));
    EXPECT_EQ(FirstRaw(std::numeric_limits<std::int32_t>::min(), 20),
              FirstRaw(std::numeric_limits<std::int32_t>::max(), 20));
}

TEST(SubtractiveRandomTest, SampleAndNextScaleTheRawSample) {
    SubtractiveRandom random(0);
    EXPECT_DOUBLE_EQ(random.Sample(), 1559595546 / 2147483647.0);
    SubtractiveRandom bounded(7);
    for (int i = 0; i < 2000; ++i) {
        std::int32_t k = bounded.Next(3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
    }
    EXPECT_EQ(SubtractiveRandom(5).Next(1), 0);
    EXPECT_EQ(SubtractiveRandom(5).Next(0), 0);
}

TEST(SubtractiveRandomTest, LongRunsStayInRange) {
    // Past 55 draws every word of the state has been replaced at least once.
    SubtractiveRandom random(123456789);
    for (int i = 0; i < 100000; ++i) {
        std::int32_t r = random.NextRaw();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, std::numeric_limits<std::int32_t>::max());
    }
}
