#pragma once
// The app's date-time: a plain calendar date and wall-clock time to the microsecond, with no
// zone attached (the server clock's UTC+8 "now" is one). Its range reaches back to 1 January
// of year 1, the smallest date-time, which stands for "never".

#include <chrono>
#include <string>

namespace zel {

using ZelDateTime = std::chrono::sys_time<std::chrono::microseconds>;
using ZelTimeSpan = std::chrono::microseconds;

inline constexpr ZelDateTime kZelMinDateTime =
    ZelDateTime(std::chrono::sys_days(std::chrono::year(1) / std::chrono::January / 1));

// A date-time of the system clock (the engine's wall clock), to the microsecond.
inline ZelDateTime ToZelDateTime(std::chrono::system_clock::time_point time) {
    return std::chrono::floor<std::chrono::microseconds>(time);
}

// The date-time of a calendar date and time of day; invalid fields give no meaningful result,
// so callers check them first.
inline ZelDateTime MakeZelDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                   int second = 0) {
    using namespace std::chrono;
    return ZelDateTime(sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day))) +
           hours(hour) + minutes(minute) + seconds(second);
}

}  // namespace zel
