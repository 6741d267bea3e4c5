/*
 * Checks how a point in time is turned into a 12-hour clock, a Chinese half of day and a weekday,
 * including midnight, noon and dates before the epoch.
 */
#include "frame/ZelDateTimeText.h"

#include <gtest/gtest.h>

using namespace zel;

TEST(ZelDateTimeText, TwelveHourClockHalfOfDayAndWeekday) {
    // 2024-01-01 was a Monday.
    struct Row {
        int day, hour, minute;
        const char *clock, *half, *weekday;
    } rows[] = {
        {1, 0, 30, "12:30", "上午", "周一"},  // midnight is twelve on the 12-hour clock
        {1, 13, 5, "01:05", "下午", "周一"},
        {1, 12, 0, "12:00", "下午", "周一"},  // noon belongs to the afternoon
        {1, 11, 59, "11:59", "上午", "周一"},
        {2, 23, 59, "11:59", "下午", "周二"},
        {3, 9, 7, "09:07", "上午", "周三"},
        {4, 1, 0, "01:00", "上午", "周四"},
        {5, 10, 10, "10:10", "上午", "周五"},
        {6, 22, 45, "10:45", "下午", "周六"},
        {7, 15, 30, "03:30", "下午", "周日"},
    };
    for (const Row& row : rows) {
        // Every row is at second 59, so the clock must drop seconds, not round: 11:59:59 stays
        // "11:59".
        const ZelDateTime t = MakeZelDateTime(2024, 1, static_cast<unsigned>(row.day), row.hour, row.minute, 59);
        EXPECT_EQ(ZelDateTimeText::TwelveHourClock(t), row.clock) << row.day << " " << row.hour << ":" << row.minute;
        EXPECT_EQ(ZelDateTimeText::ChineseHalfOfDay(t), row.half) << row.hour;
        EXPECT_EQ(ZelDateTimeText::ChineseWeekday(t), row.weekday) << row.day;
    }
}

TEST(ZelDateTimeText, TimeOfDayBeforeTheEpochStaysOnItsDay) {
    // Times before the epoch are negative counts, so they must be rounded down. Cutting towards
    // zero would turn 7.8 seconds into 8 instead of 7.
    const ZelDateTime t = MakeZelDateTime(1900, 3, 4, 5, 6, 7) + std::chrono::milliseconds(800);
    const auto parts = ZelDateTimeText::TimeOfDayOf(t);
    EXPECT_EQ(parts.hour, 5);
    EXPECT_EQ(parts.minute, 6);
    EXPECT_EQ(parts.second, 7);
    EXPECT_EQ(ZelDateTimeText::ChineseWeekday(t), "周日");  // 4 March 1900
}
