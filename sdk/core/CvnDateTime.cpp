/*
 * Converts between a count of 100-nanosecond ticks and calendar fields, text and Unix time. Text
 * is parsed into fields, checked by FromParts, turned into a day count plus a time of day, and
 * finally shifted to UTC if it carried an offset. The getters and the formatter go the other way,
 * dividing the ticks into days and a remainder. Both parsers share one routine and differ in the
 * rules they pass.
 */
#include "sdk/core/CvnDateTime.h"

#include <array>
#include <cstdio>

namespace Corvana {

namespace {

constexpr int64_t kTicksPerDay = 86400 * CvnDateTime::kTicksPerSecond;

// Centuries are leap years only when divisible by 400: 2000 is, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table directly, so it must be 1 to 12 already.
int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days from 0001-01-01 to the given date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    static constexpr std::array<int, 12> before{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Counts the full years before this one. For 1970 that is 1969 * 365 + 492 - 19 + 4 = 719162
    // days, which matches kUnixEpochTicks.
    int64_t yy = y - 1;
    int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400 + before[m - 1] + (d - 1);
    // The table holds common-year offsets, so dates after February in a leap year need one more
    // day.
    if (m > 2 && IsLeap(y)) ++days;
    return days;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(int64_t days) {
    // 400-year cycles of 146097 days, then centuries, 4-year cycles and years.
    int64_t n400 = days / 146097;
    days %= 146097;
    int64_t n100 = days / 36524;
    // The last day of a 400-year cycle would land in a fifth century, as the fourth is a day
    // longer. Day 146096 gives 146096 / 36524 = 4; held at 3, it ends as 31 December of year 400.
    if (n100 == 4) n100 = 3;
    days -= n100 * 36524;
    int64_t n4 = days / 1461;
    days %= 1461;
    int64_t n1 = days / 365;
    // The same correction for the last day of a leap year: remainder 1460 gives 4, but belongs to
    // the fourth year, as its day 365 counted from 0.
    if (n1 == 4) n1 = 3;
    days -= n1 * 365;
    int year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    int month = 1;
    while (days >= DaysInMonth(year, month)) {
        days -= DaysInMonth(year, month);
        ++month;
    }
    return {year, month, static_cast<int>(days) + 1};
}

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view s, size_t& pos, size_t count, int& out) {
    // On failure neither pos nor out changes.
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    pos += count;
    return true;
}

// The flags are set by position: ParseIso8601 passes three times false, Parse three times true.
struct ParseRules {
    bool allowSpace;       // "yyyy-MM-dd HH:mm:ss"
    bool allowDateOnly;    // "yyyy-MM-dd"
    bool allowNoSeconds;   // "yyyy-MM-ddTHH:mm"
};

std::optional<CvnDateTime> ParseWith(std::string_view s, ParseRules rules) {
    size_t pos = 0;
    int y, mo, d, h = 0, mi = 0, se = 0;
    // Each separator is consumed inside its test, so pos stands on the next field when the line
    // succeeds. Field ranges are left to FromParts.
    if (!Digits(s, pos, 4, y) || pos >= s.size() || s[pos++] != '-') return std::nullopt;
    if (!Digits(s, pos, 2, mo) || pos >= s.size() || s[pos++] != '-') return std::nullopt;
    if (!Digits(s, pos, 2, d)) return std::nullopt;
    int64_t fraction = 0;
    CvnDateTime::Kind kind = CvnDateTime::Kind::Unspecified;
    int64_t offsetMinutes = 0;
    if (pos == s.size()) {
        if (!rules.allowDateOnly) return std::nullopt;
    } else {
        char sep = s[pos++];
        if (sep != 'T' && !(rules.allowSpace && sep == ' ')) return std::nullopt;
        if (!Digits(s, pos, 2, h) || pos >= s.size() || s[pos++] != ':') return std::nullopt;
        if (!Digits(s, pos, 2, mi)) return std::nullopt;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!Digits(s, pos, 2, se)) return std::nullopt;
            if (pos < s.size() && s[pos] == '.') {
                ++pos;
                size_t start = pos;
                int64_t scale = CvnDateTime::kTicksPerSecond;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                    // An eighth digit would be finer than one tick and is refused, not rounded.
                    if (pos - start >= 7) return std::nullopt;
                    // The scale drops tenfold per digit: ".25" adds 2 * 1,000,000 and 5 * 100,000,
                    // making 2,500,000 ticks.
                    scale /= 10;
                    fraction += (s[pos] - '0') * scale;
                    ++pos;
                }
                if (pos == start) return std::nullopt;
            }
        } else if (!rules.allowNoSeconds) {
            return std::nullopt;
        }
        if (pos < s.size()) {
            char z = s[pos];
            if (z == 'Z') {
                ++pos;
                kind = CvnDateTime::Kind::Utc;
            } else if (z == '+' || z == '-') {
                ++pos;
                int oh = 0, om = 0;
                if (!Digits(s, pos, 2, oh)) return std::nullopt;
                // Minutes are optional, but a colon demands them: "+08" passes and "+08:" fails.
                if (pos < s.size()) {
                    if (s[pos] == ':') ++pos;
                    if (!Digits(s, pos, 2, om)) return std::nullopt;
                }
                if (oh > 14 || om > 59) return std::nullopt;
                offsetMinutes = (oh * 60 + om) * (z == '+' ? 1 : -1);
                kind = CvnDateTime::Kind::Utc;
            }
        }
        // Rejects leftovers, such as text after the zone.
        if (pos != s.size()) return std::nullopt;
    }
    auto local = CvnDateTime::FromParts(y, mo, d, h, mi, se, fraction, kind);
    if (!local) return std::nullopt;
    // Local time is ahead of UTC by a positive offset, so the offset is subtracted:
    // 2024-01-01T00:00:00+08:00 becomes 2023-12-31T16:00:00Z.
    int64_t ticks = local->Ticks() - offsetMinutes * 60 * CvnDateTime::kTicksPerSecond;
    // The shift can leave the range although the fields were valid, as with
    // 0001-01-01T00:00:00+01:00.
    if (ticks < 0 || ticks > CvnDateTime::kMaxTicks) return std::nullopt;
    return CvnDateTime(ticks, kind);
}

}  // namespace

std::optional<CvnDateTime> CvnDateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                                  int64_t fractionTicks, Kind kind) {
    // The month must be checked before the day, since DaysInMonth uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (fractionTicks < 0 || fractionTicks >= kTicksPerSecond) return std::nullopt;
    int64_t ticks = DaysFromCivil(year, month, day) * kTicksPerDay +
                    (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond + fractionTicks;
    return CvnDateTime(ticks, kind);
}

CvnDateTime CvnDateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return CvnDateTime(kUnixEpochTicks + milliseconds * kTicksPerMillisecond, Kind::Utc);
}

CvnDateTime CvnDateTime::FromSystemClock(std::chrono::system_clock::time_point time) {
    // The clock's own resolution varies by platform, so it is cast to ticks; anything finer than a
    // tick is cut off.
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
        time.time_since_epoch());
    return CvnDateTime(kUnixEpochTicks + ticks.count(), Kind::Utc);
}

std::optional<CvnDateTime> CvnDateTime::ParseIso8601(std::string_view text) {
    return ParseWith(text, {false, false, false});
}

std::optional<CvnDateTime> CvnDateTime::Parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return ParseWith(text, {true, true, true});
}

int64_t CvnDateTime::ToUnixMilliseconds() const {
    int64_t delta = ticks_ - kUnixEpochTicks;
    // Floor division, so times before 1970 round towards the past.
    int64_t ms = delta / kTicksPerMillisecond;
    // Division truncates towards zero: one tick before 1970 gives 0 with remainder -1, and the
    // step down makes it -1 ms.
    if (delta % kTicksPerMillisecond < 0) --ms;
    return ms;
}

int CvnDateTime::Year() const { return CivilFromDays(ticks_ / kTicksPerDay).year; }
int CvnDateTime::Month() const { return CivilFromDays(ticks_ / kTicksPerDay).month; }
int CvnDateTime::Day() const { return CivilFromDays(ticks_ / kTicksPerDay).day; }
// The operators run left to right: the remainder within the day first, then the division into
// hours. Minute and Second do likewise within the hour and the minute.
int CvnDateTime::Hour() const { return static_cast<int>(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond)); }
int CvnDateTime::Minute() const { return static_cast<int>(ticks_ % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond)); }
int CvnDateTime::Second() const { return static_cast<int>(ticks_ % (60 * kTicksPerSecond) / kTicksPerSecond); }

std::string CvnDateTime::ToIso8601() const {
    Civil c = CivilFromDays(ticks_ / kTicksPerDay);
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                          Second());
    std::string out(buf, static_cast<size_t>(n));
    int64_t fraction = ticks_ % kTicksPerSecond;
    if (fraction != 0) {
        // Seven digits with leading zeros keep the place value: 2,500,000 prints as ".2500000" and
        // is trimmed to ".25". A nonzero fraction has a nonzero digit, so the trimming stops
        // before the point.
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
        std::string f(buf);
        while (f.back() == '0') f.pop_back();
        out += f;
    }
    if (kind_ == Kind::Utc) out += 'Z';
    return out;
}

}  // namespace Corvana
