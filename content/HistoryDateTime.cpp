/*
 * Reads and prints the dates of the history atlas. Each setter first clears its own fields and
 * then fills them from text, so a rejected text leaves no part of an earlier date behind. The two
 * setters report trouble differently: a bad year throws to the caller, while a bad month and day
 * is logged and left at 0. Year and month-day are independent and can be set in either order.
 */
#include "content/HistoryDateTime.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "content/ZelContentText.h"
#include "engine/core/Log.h"

namespace zel {

namespace {

// Tests the plain ASCII range, so the result does not depend on the locale and the bytes of
// multi-byte characters are simply not digits.
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The approximate mark comes before the era: 1500 marked approximate gives 约1500年, and -221 gives
// 公元前221年.
std::string HistoryDateTime::ToYearString() const {
    std::string text;
    if (yearIsApproximate) text += "约";
    if (year < 0) text += "公元前";
    // In int: the absolute value of -32768 does not fit 16 bits.
    text += std::to_string(std::abs(static_cast<int>(year)));
    text += "年";
    return text;
}

namespace {

// A 16-bit signed decimal year; surrounding white space and a leading sign allowed.
std::int16_t ParseYear(std::string_view text, std::string_view whole) {
    const std::string number = ZelContentText::Trim(text);
    std::string_view digits = number;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) throw std::invalid_argument("not a year: \"" + std::string(whole) + "\"");
    for (char c : digits)
        if (!IsAsciiDigit(c)) throw std::invalid_argument("not a year: \"" + std::string(whole) + "\"");
    // Stops adding digits once the value passes 100000, which is already outside 16 bits, so a
    // very long number cannot overflow: 123456789 stops at 123456 and is then refused as out of
    // range. The sign is applied afterwards, which lets -32768 through while 32768 is refused.
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > 100000) break;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw std::out_of_range("year out of range: \"" + std::string(whole) + "\"");
    return static_cast<std::int16_t>(value);
}

}  // namespace

void HistoryDateTime::SetYearFromString(std::string_view text) {
    year = kUnsetYear;
    yearIsApproximate = false;
    if (text.empty()) return;
    // The two characters of the mark are cut off and ParseYear trims the space after them, so "c.
    // 1500" and "c.1500" both give 1500. The full text is passed along for the error message.
    const bool approximate = text.substr(0, 2) == "c.";
    // The date is marked approximate only once the year reads: a failed parse leaves it unset.
    year = ParseYear(approximate ? text.substr(2) : text, text);
    yearIsApproximate = approximate;
}

void HistoryDateTime::SetMonthDayFromString(std::string_view text) {
    optionalMonth = 0;
    optionalDay = 0;
    if (text.empty()) return;
    const bool shaped = text.size() >= 5 && IsAsciiDigit(text[0]) && IsAsciiDigit(text[1]) && text[2] == '/' &&
                        IsAsciiDigit(text[3]) && IsAsciiDigit(text[4]);
    if (!shaped) {
        zel::engine::Log::Error("Wrong month day format for " + std::string(text));
        return;
    }
    const auto parts = ZelContentText::Split(text, "/");
    unsigned month = 0;
    unsigned day = 0;
    // from_chars takes neither leading space nor a sign for an unsigned number, so the piece is
    // trimmed first and must then be used up entirely. The upper limit keeps the casts below from
    // cutting the value.
    const auto parse = [](const std::string& piece, unsigned& out) {
        const std::string trimmed = ZelContentText::Trim(piece);
        auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), out);
        return ec == std::errc() && end == trimmed.data() + trimmed.size() && out <= std::numeric_limits<std::uint16_t>::max();
    };
    if (parts.size() != 2 || !parse(parts[0], month) || !parse(parts[1], day)) {
        zel::engine::Log::Error("Wrong month day format for " + std::string(text));
        return;
    }
    // Stored only after both parts have parsed, so one bad part leaves both at 0. "07/14" gives
    // month 7 and day 14.
    optionalMonth = static_cast<std::uint16_t>(month);
    optionalDay = static_cast<std::uint16_t>(day);
}

}  // namespace zel
