/*
 * Checks the texts made from 64-bit numbers: storage sizes in steps of 1024, and counts in Chinese
 * and English. The tables sit on the edges where the unit changes or a digit is dropped, because
 * the three formats treat the remainder differently: sizes round, Chinese counts cut off, and
 * English counts cut off at thousands but round at millions and above.
 */
#include "sdk/core/LongExtensions.h"

#include <gtest/gtest.h>

#include <limits>

using Corvana::longExtensions;

TEST(LongExtensions, StorageSizeTable) {
    struct Row {
        int64_t n;
        const char* text;
    } rows[] = {
        {0, "0B"},
        {1, "1B"},
        {1023, "1023B"},
        {1024, "1KB"},
        {1536, "1.5KB"},
        {1000000000, "953.7MB"},
        {(1LL << 40) - 1, "1024GB"},  // the unit comes from the unrounded value
        {1LL << 40, "1TB"},
        {-2048, "-2KB"},
        {1101004, "1MB"},  // just under 1.05 MB
        {1101005, "1.1MB"},  // just over
        {std::numeric_limits<int64_t>::max(), "8EB"},
        {std::numeric_limits<int64_t>::min(), "-8EB"},
    };
    // The smallest int64_t is among the rows because its magnitude does not fit in int64_t, so
    // negating it directly would overflow.
    for (const auto& row : rows) EXPECT_EQ(longExtensions::GetHumanReadableStorageSize(row.n), row.text) << row.n;
}

TEST(LongExtensions, HalfwayValuesRoundToEven) {
    // 1.25 KB and 1.75 KB are exact halves at one decimal.
    EXPECT_EQ(longExtensions::GetHumanReadableStorageSize(1280), "1.2KB");
    // 1792 / 1024 = 1.75 goes up to the even 8, while 1280 / 1024 = 1.25 goes down to the even 2.
    EXPECT_EQ(longExtensions::GetHumanReadableStorageSize(1792), "1.8KB");
}

TEST(LongExtensions, ChineseCountTable) {
    struct Row {
        int64_t n;
        const char* text;
    } rows[] = {
        {-5, "-5"},
        {9999, "9999"},
        {10000, "1万"},
        {12345, "1万2千"},
        {10999, "1万"},
        {123456, "12万"},
        {1234567, "1百23万"},
        {1050000, "1百零5万"},
        {1009999, "1百万"},
        {12345678, "1千2百万"},
        {10500000, "1千万"},
        {123456789, "1亿2千万"},
        {105000000, "1亿5百万"},
        {100500000, "1亿"},
        {1205000000, "12亿"},
        {1234567890, "12亿3千万"},
    };
    // Lower digits are dropped, not rounded: 12345 keeps 1万 and 2千 and loses 345. 1050000 is 105万,
    // whose empty tens place is spoken as 零.
    for (const auto& row : rows) EXPECT_EQ(longExtensions::GetNumberInChinese(row.n), row.text) << row.n;
}

TEST(LongExtensions, EnglishCountTable) {
    struct Row {
        int64_t n;
        const char* text;
    } rows[] = {
        {999, "999"},
        {-5000, "-5000"},
        {1500, "1 k"},
        {999999, "999 k"},
        {2500000, "2.50 million"},
        {2125000, "2.13 million"},  // an exact half rounds away from zero
        {1200000000, "1.20 billion"},
    };
    // 999999 stays "999 k" because thousands are cut off, so the text cannot reach "1000 k".
    for (const auto& row : rows) EXPECT_EQ(longExtensions::GetNumberInEnglish(row.n), row.text) << row.n;
}
