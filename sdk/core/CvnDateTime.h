#pragma once
// A calendar date-time as the web service and the save files exchange it: 100-nanosecond
// ticks since 0001-01-01T00:00:00, so that the "unknown" date (year 1, all zero) is a plain value.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvana {

class CvnDateTime {
public:
    // Whether the ticks are a UTC instant or a wall-clock time given without a zone.
    enum class Kind { Unspecified, Utc };

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    // Ticks of 9999-12-31T23:59:59.9999999, the last representable moment.
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

    constexpr CvnDateTime() = default;
    constexpr CvnDateTime(int64_t ticks, Kind kind) : ticks_(ticks), kind_(kind) {}

    // Empty when a field is out of range (month 13, 30 February, hour 24, year 0 ...).
    static std::optional<CvnDateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                                int64_t fractionTicks = 0, Kind kind = Kind::Unspecified);
    static CvnDateTime FromUnixMilliseconds(int64_t milliseconds);
    static CvnDateTime FromSystemClock(std::chrono::system_clock::time_point time);

    // The strict ISO 8601 form of JSON texts: yyyy-MM-ddTHH:mm:ss, an optional fraction of up to
    // seven digits and an optional zone ("Z", "+08:00", "+0800", "+08"). A time with an offset is
    // turned into UTC; one with "Z" is UTC; one without a zone stays unspecified.
    static std::optional<CvnDateTime> ParseIso8601(std::string_view text);
    // The looser forms a server field may carry: the ISO form, a space instead of the "T", minutes
    // without seconds, or a date alone.
    static std::optional<CvnDateTime> Parse(std::string_view text);

    int64_t Ticks() const { return ticks_; }
    Kind GetKind() const { return kind_; }
    bool IsZero() const { return ticks_ == 0; }
    int64_t ToUnixMilliseconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // yyyy-MM-ddTHH:mm:ss, then the fraction without trailing zeros, then "Z" for UTC.
    std::string ToIso8601() const;

    // Equal instants compare equal whatever their kind (as the platform's date-times do).
    friend bool operator==(const CvnDateTime& a, const CvnDateTime& b) { return a.ticks_ == b.ticks_; }
    friend auto operator<=>(const CvnDateTime& a, const CvnDateTime& b) { return a.ticks_ <=> b.ticks_; }

private:
    int64_t ticks_ = 0;
    Kind kind_ = Kind::Unspecified;
};

}  // namespace Corvana
