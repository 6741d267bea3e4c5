#include "sdk/core/FloatExtensions.h"

#include <gtest/gtest.h>

#include <limits>

using Corvana::floatExtensions;

TEST(FloatExtensions, ShortestFormReadsBackAsTheSameFloat) {
    struct Row {
        float value;
        const char* text;
    } rows[] = {
        {7.3f, "7.3"},        // never 7.300000190734863
        {12.0f, "12"},
        {7.5f, "7.5"},
        {0.1f, "0.1"},
        {0.0f, "0"},
        {-0.0f, "0"},         // no signed zero on a card
        {-2.5f, "-2.5"},
        {123456.7f, "123456.7"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "0"},
    };
    for (const Row& row : rows) EXPECT_EQ(floatExtensions::ToShortestString(row.value), row.text) << row.value;
}

TEST(FloatExtensions, OneDecimalAtMostRoundsHalvesAwayFromZero) {
    struct Row {
        float value;
        const char* text;
    } rows[] = {
        {12.345f, "12.3"},  // 12345 kg in tonnes
        {7.5f, "7.5"},
        {3.0f, "3"},        // no trailing .0
        {2.25f, "2.3"},     // an exact half goes up, not to even
        {2.35f, "2.4"},     // as written, though the float is a hair below 2.35
        {1.35f, "1.4"},
        {0.04f, "0"},
        {0.05f, "0.1"},
        {9.95f, "10"},
        {99.96f, "100"},
        {0.999f, "1"},
        {-1.25f, "-1.3"},   // away from zero on the negative side too
        {-0.04f, "0"},      // no "-0"
        {1000000.0f, "1000000"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const Row& row : rows) EXPECT_EQ(floatExtensions::ToStringWithOneDecimalAtMost(row.value), row.text) << row.value;
}
