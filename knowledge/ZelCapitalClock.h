#pragma once
// The country window's live clock of the capital: the weekday and 12-hour time text and the angles
// of the three hands. The capital's time comes from the native side, which is asked at most once a
// second; between two answers the clock runs on with the engine's unscaled time, so a frame costs
// no native call.

#include <functional>
#include <optional>
#include <string>

#include "frame/ZelDateTime.h"

namespace zel {

class ZelCapitalClock {
public:
    // The capital's current date and time (ZelCountryPlaceData::GetCapitalTime, which asks the
    // native side "GetTimeString").
    using TimeSource = std::function<ZelDateTime()>;
    // Seconds that run with the device, not with the game's time scale.
    using SecondsSource = std::function<double()>;

    // Seconds between two asks of the time source.
    static constexpr double kAskInterval = 1.0;

    // What the clock face shows at one moment.
    struct Face {
        // Weekday, " ", "上午 " or "下午 ", then "hh:mm": 周一 上午 12:30.
        std::string dateText;
        // Rotations about the view axis in degrees, clockwise negative.
        float hourHand = 0.0f;
        float minuteHand = 0.0f;
        float secondHand = 0.0f;
    };

    // Without a seconds source the clock runs on engine::Time::UnscaledTime.
    explicit ZelCapitalClock(TimeSource capitalTime = {}, SecondsSource seconds = {});

    // Follows another capital (or none): the next Update asks at once.
    void SetTimeSource(TimeSource capitalTime);

    // The face of this frame; the text is rebuilt only when the minute changes. Without a time
    // source the face is left as it was.
    const Face& Update();
    // The capital's time as the last Update saw it.
    ZelDateTime Now() const { return shown_; }
    // How often the time source was asked.
    int AskCount() const { return asks_; }

    static std::string DateText(ZelDateTime capitalTime);
    // Hour hand −(h mod 12 × 30 + m × 0.5), minute hand −(m × 6), second hand −(s × 6) with whole
    // hours, minutes and seconds: the minute hand moves once a minute.
    static Face HandsOf(ZelDateTime capitalTime);

private:
    double Seconds() const;

    TimeSource capitalTime_;
    SecondsSource seconds_;
    // The last answer and when it came.
    std::optional<ZelDateTime> answer_;
    double answeredAt_ = 0.0;
    ZelDateTime shown_{};
    // The minute (since the epoch) the text was made for.
    std::optional<long long> textMinute_;
    Face face_;
    int asks_ = 0;
};

}  // namespace zel
