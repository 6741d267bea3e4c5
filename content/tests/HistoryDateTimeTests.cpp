/*
 * Checks how a historical date prints its year, decides whether it is valid, and reads its year
 * and its month and day from text. The Year helper sets the fields directly, so printing and
 * validity are tested apart from parsing. Several parsing tests start from a date that already
 * holds values, which shows that old state is replaced or unset even when the text is rejected.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/HistoryDateTime.h"
#include "engine/core/Log.h"

using namespace zel;

namespace {

// The cast narrows to 16 bits, so a row's year must lie between -32768 and 32767; a larger one
// would change before the date sees it.
HistoryDateTime Year(int year, bool approximate = false) {
    HistoryDateTime d;
    d.year = static_cast<std::int16_t>(year);
    d.yearIsApproximate = approximate;
    return d;
}

}  // namespace

TEST(HistoryDateTime, YearTexts) {
    struct Row {
        int year;
        bool approximate;
        const char* text;
    } rows[] = {
        {1949, false, "1949年"},
        {0, false, "0年"},
        {-221, true, "约公元前221年"},
        {-221, false, "公元前221年"},
        {1500, true, "约1500年"},
        {32767, false, "32767年"},
        // The unset year: its absolute value does not fit 16 bits, the text still reads.
        {-32768, false, "公元前32768年"},
    };
    for (const Row& row : rows) EXPECT_EQ(Year(row.year, row.approximate).ToYearString(), row.text) << row.year;
}

TEST(HistoryDateTime, ValidityStartsAfter5000BCE) {
    EXPECT_TRUE(Year(-4999).IsValid());
    EXPECT_FALSE(Year(-5000).IsValid());
    EXPECT_FALSE(Year(HistoryDateTime::kUnsetYear).IsValid());
    // The constructor leaves year 0: a valid date.
    EXPECT_TRUE(HistoryDateTime().IsValid());
}

TEST(HistoryDateTime, YearsReadFromTexts) {
    struct Row {
        const char* text;
        int year;
        bool approximate;
    } rows[] = {
        {"c. 1500", 1500, true},
        {"c.1500", 1500, true},
        {"c.   -44", -44, true},
        {" 1949 ", 1949, false},
        {"-221", -221, false},
        {"+5", 5, false},
        {"", HistoryDateTime::kUnsetYear, false},
    };
    for (const Row& row : rows) {
        // Starting from 7 with the approximate flag set makes leftovers visible: reading "-221"
        // must replace the year and also clear the flag.
        HistoryDateTime d = Year(7, true);
        d.SetYearFromString(row.text);
        EXPECT_EQ(d.year, row.year) << row.text;
        EXPECT_EQ(d.yearIsApproximate, row.approximate) << row.text;
    }
    HistoryDateTime empty;
    empty.SetYearFromString("");
    EXPECT_FALSE(empty.IsValid());
}

TEST(HistoryDateTime, AYearTextThatIsNoNumberRaisesAndLeavesTheDateUnset) {
    for (const char* text : {"c. about 1500", "19x9", "c.", "-", "1949年"}) {
        HistoryDateTime d = Year(100);
        EXPECT_THROW(d.SetYearFromString(text), std::invalid_argument) << text;
        EXPECT_EQ(d.year, HistoryDateTime::kUnsetYear) << text;
        EXPECT_FALSE(d.yearIsApproximate) << text;
    }
    HistoryDateTime d;
    // 40000 is a readable number but exceeds 32767, the top of the 16-bit year, hence another
    // exception than for unreadable text.
    EXPECT_THROW(d.SetYearFromString("40000"), std::out_of_range);
    EXPECT_EQ(d.year, HistoryDateTime::kUnsetYear);
}

TEST(HistoryDateTime, MonthAndDay) {
    HistoryDateTime d;
    d.SetMonthDayFromString("07/20");
    EXPECT_EQ(d.optionalMonth, 7);
    EXPECT_EQ(d.optionalDay, 20);
    d.SetMonthDayFromString("");
    EXPECT_EQ(d.optionalMonth, 0);
    EXPECT_EQ(d.optionalDay, 0);
    zel::engine::LogCapture log;
    // The month needs its leading zero; without it the text is logged as an error, nothing is
    // thrown and the month stays 0.
    d.SetMonthDayFromString("7/20");
    EXPECT_EQ(d.optionalMonth, 0);
    EXPECT_EQ(log.Count(zel::engine::LogLevel::Error, "Wrong month day format for 7/20"), 1);
}
