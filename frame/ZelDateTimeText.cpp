/*
 * Builds short clock, half-of-day and weekday texts from a date-time: the first two read one
 * shared split into hour, minute and second, the weekday only the day.
 */
#include "frame/ZelDateTimeText.h"

#include <array>

namespace zel {

namespace {

std::string TwoDigits(int value) {
    // Both digits are taken modulo 10, so 7 gives "07"; the value must not be negative.
    const char text[3] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10), '\0'};
    return text;
}

}  // namespace

ZelDateTimeText::TimeOfDay ZelDateTimeText::TimeOfDayOf(ZelDateTime time) {
    using namespace std::chrono;
    // floor keeps times before 1970 on their own day.
    const auto sinceMidnight = floor<seconds>(time - floor<days>(time));
    const hh_mm_ss<seconds> parts(sinceMidnight);
    return {static_cast<int>(parts.hours().count()), static_cast<int>(parts.minutes().count()),
            static_cast<int>(parts.seconds().count())};
}

std::string ZelDateTimeText::TwelveHourClock(ZelDateTime time) {
    const TimeOfDay t = TimeOfDayOf(time);
    const int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return TwoDigits(hour) + ":" + TwoDigits(t.minute);
}

std::string ZelDateTimeText::ChineseHalfOfDay(ZelDateTime time) { return TimeOfDayOf(time).hour < 12 ? "上午" : "下午"; }

std::string ZelDateTimeText::ChineseWeekday(std::chrono::weekday day) {
    // c_encoding counts from Sunday as 0, so the table must start with "周日"; the remainder maps an
    // invalid weekday such as 9 to index 2.
    static const std::array<const char*, 7> kNames = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    return kNames[day.c_encoding() % 7];
}

std::string ZelDateTimeText::ChineseWeekday(ZelDateTime time) {
    return ChineseWeekday(std::chrono::weekday(std::chrono::floor<std::chrono::days>(time)));
}

}  // namespace zel
