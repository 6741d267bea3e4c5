#pragma once
// Texts of a wall-clock time as the windows show them: the 12-hour "hh:mm", the Chinese half of
// the day and the Chinese weekday.

#include <chrono>
#include <string>

#include "frame/ZelDateTime.h"

namespace zel {

class ZelDateTimeText {
public:
    // "hh:mm" on a 12-hour clock: hours 01 to 12 with two digits, two-digit minutes; 00:30 gives
    // "12:30", 13:05 gives "01:05", 12:00 gives "12:00".
    static std::string TwelveHourClock(ZelDateTime time);
    // "上午" before noon, "下午" from noon on.
    static std::string ChineseHalfOfDay(ZelDateTime time);
    // "周一" to "周日".
    static std::string ChineseWeekday(std::chrono::weekday day);
    static std::string ChineseWeekday(ZelDateTime time);

    // The calendar fields of a date-time, as the clock reads them.
    struct TimeOfDay {
        int hour = 0;
        int minute = 0;
        int second = 0;
    };
    static TimeOfDay TimeOfDayOf(ZelDateTime time);
};

}  // namespace zel
