/*
 * Checks the date type's parsing, printing, Unix conversion and calendar arithmetic. Most tests go
 * through ToIso8601, so a parsed value is judged by the text it prints. The strict parser is
 * tested with a table of accepted and refused texts, the loose one with shorter forms that the
 * strict one refuses.
 */
#include "sdk/core/CvnDateTime.h"

#include <gtest/gtest.h>

using Corvana::CvnDateTime;

TEST(DateTime, ZeroIsYearOne) {
    CvnDateTime zero;
    EXPECT_TRUE(zero.IsZero());
    EXPECT_EQ(zero.ToIso8601(), "0001-01-01T00:00:00");
    EXPECT_EQ(zero.Year(), 1);
}

TEST(DateTime, IsoParseTable) {
    // An offset is applied and the result printed in UTC: 08:04:05+05:00 gives 03:04:05Z, and
    // 01:00 at +08 falls on the day before. Text without a zone prints without "Z". The fraction
    // takes up to seven digits and loses its trailing zeros. Year one at +01:00 is refused, as its
    // UTC time would lie before the first representable moment.
    struct Row {
        const char* text;
        const char* iso;  // nullptr: refused
    } rows[] = {
        {"2020-01-02T03:04:05", "2020-01-02T03:04:05"},
        {"2020-01-02T03:04:05Z", "2020-01-02T03:04:05Z"},
        {"2020-01-02T03:04:05.1234567Z", "2020-01-02T03:04:05.1234567Z"},
        {"2020-01-02T03:04:05.500Z", "2020-01-02T03:04:05.5Z"},
        {"2020-01-02T08:04:05+05:00", "2020-01-02T03:04:05Z"},
        {"2020-01-02T03:04:05-0130", "2020-01-02T04:34:05Z"},
        {"2020-01-01T01:00:00+08", "2019-12-31T17:00:00Z"},
        {"2024-02-29T00:00:00", "2024-02-29T00:00:00"},
        {"2023-02-29T00:00:00", nullptr},
        {"2020-01-02T24:00:00", nullptr},
        {"2020-01-02T03:04", nullptr},
        {"2020-01-02 03:04:05", nullptr},
        {"2020-01-02", nullptr},
        {"2020-01-02T03:04:05.12345678", nullptr},
        {"2020-01-02T03:04:05Zjunk", nullptr},
        {"0000-01-01T00:00:00", nullptr},
        {"0001-01-01T00:00:00+01:00", nullptr},
        {"abcd", nullptr},
        {"", nullptr},
    };
    for (const auto& row : rows) {
        auto parsed = CvnDateTime::ParseIso8601(row.text);
        if (!row.iso) {
            EXPECT_FALSE(parsed) << row.text;
        } else {
            // Stops the test here on failure, since the next line dereferences the result.
            ASSERT_TRUE(parsed) << row.text;
            EXPECT_EQ(parsed->ToIso8601(), row.iso) << row.text;
        }
    }
}

TEST(DateTime, LooseParseAcceptsTheServiceForms) {
    EXPECT_EQ(CvnDateTime::Parse("2020-01-02 03:04:05")->ToIso8601(), "2020-01-02T03:04:05");
    EXPECT_EQ(CvnDateTime::Parse("2020-01-02")->ToIso8601(), "2020-01-02T00:00:00");
    EXPECT_EQ(CvnDateTime::Parse(" 2020-01-02T03:04 ")->ToIso8601(), "2020-01-02T03:04:00");
    EXPECT_FALSE(CvnDateTime::Parse("not a date"));
    EXPECT_FALSE(CvnDateTime::Parse("12345"));
}

TEST(DateTime, UnixMilliseconds) {
    auto t = CvnDateTime::FromUnixMilliseconds(1700000000123);
    EXPECT_EQ(t.ToIso8601(), "2023-11-14T22:13:20.123Z");
    EXPECT_EQ(t.ToUnixMilliseconds(), 1700000000123);
    EXPECT_EQ(CvnDateTime::FromUnixMilliseconds(0).ToIso8601(), "1970-01-01T00:00:00Z");
    // One millisecond before 1970 must survive the round trip as well.
    EXPECT_EQ(CvnDateTime::FromUnixMilliseconds(-1).ToUnixMilliseconds(), -1);
    EXPECT_EQ(t.Year(), 2023);
    EXPECT_EQ(t.Month(), 11);
    EXPECT_EQ(t.Day(), 14);
    EXPECT_EQ(t.Hour(), 22);
    EXPECT_EQ(t.Minute(), 13);
    EXPECT_EQ(t.Second(), 20);
}

TEST(DateTime, CalendarRoundTripsOverCenturyRules) {
    // 1900 and 100 are not leap years, while 400 and 2000 are. Day 28 exists in every month, so
    // all 96 combinations are valid dates.
    for (int year : {1, 4, 100, 400, 1900, 2000, 2024, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            auto d = CvnDateTime::FromParts(year, month, 28, 23, 59, 59);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->Year(), year);
            EXPECT_EQ(d->Month(), month);
            EXPECT_EQ(d->Day(), 28);
        }
    }
    // The last argument counts ten-millionths of a second, so this is the last moment of year
    // 9999.
    EXPECT_EQ(CvnDateTime::FromParts(9999, 12, 31, 23, 59, 59, 9999999)->Ticks(), CvnDateTime::kMaxTicks);
}
