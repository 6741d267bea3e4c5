#pragma once
// A date of the history atlas: a signed 16-bit year with an "approximate" mark and an optional
// month and day.

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

class HistoryDateTime {
public:
    static constexpr std::int16_t kUnsetYear = -32768;

    // Negative years are before the common era; -32768 means unset.
    std::int16_t year = 0;
    bool yearIsApproximate = false;
    // 0 = none.
    std::uint16_t optionalMonth = 0;
    std::uint16_t optionalDay = 0;

    // Years at or before 5000 BCE (and the unset year) count as not valid.
    bool IsValid() const { return year > -5000; }
    // "约" when approximate, "公元前" for negative years, the absolute year, then "年".
    std::string ToYearString() const;
    // Resets to unset, then reads "c. 1500", "-221", "1949" (a leading "c." marks the year
    // approximate). Throws std::invalid_argument for a text that is not a whole number and
    // std::out_of_range for one outside 16 bits; the date stays unset then.
    void SetYearFromString(std::string_view text);
    // Reads "MM/dd"; any other non-empty text logs an error and leaves month and day 0.
    void SetMonthDayFromString(std::string_view text);
};

}  // namespace zel
