/*
 * Turns an occasionally fetched time into a running clock face. Update asks the time source when
 * it holds no answer, when kAskInterval has passed since the last one, or when the seconds count
 * ran backwards. It then adds the seconds elapsed since that answer and derives the hands and the
 * text from the sum.
 */
#include "knowledge/ZelCapitalClock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "frame/ZelDateTimeText.h"

namespace zel {

ZelCapitalClock::ZelCapitalClock(TimeSource capitalTime, SecondsSource seconds)
    : capitalTime_(std::move(capitalTime)), seconds_(std::move(seconds)) {}

void ZelCapitalClock::SetTimeSource(TimeSource capitalTime) {
    capitalTime_ = std::move(capitalTime);
    answer_.reset();
    textMinute_.reset();
}

double ZelCapitalClock::Seconds() const { return seconds_ ? seconds_() : static_cast<double>(engine::Time::UnscaledTime()); }

std::string ZelCapitalClock::DateText(ZelDateTime capitalTime) {
    return ZelDateTimeText::ChineseWeekday(capitalTime) + " " + ZelDateTimeText::ChineseHalfOfDay(capitalTime) + " " +
           ZelDateTimeText::TwelveHourClock(capitalTime);
}

ZelCapitalClock::Face ZelCapitalClock::HandsOf(ZelDateTime capitalTime) {
    const ZelDateTimeText::TimeOfDay t = ZelDateTimeText::TimeOfDayOf(capitalTime);
    Face face;
    // At 15:20 the hour hand gets -(3 × 30 + 20 × 0.5) = -100 degrees.
    face.hourHand = -(static_cast<float>(t.hour % 12) * 30.0f + static_cast<float>(t.minute) * 0.5f);
    face.minuteHand = -(static_cast<float>(t.minute) * 6.0f);
    face.secondHand = -(static_cast<float>(t.second) * 6.0f);
    return face;
}

const ZelCapitalClock::Face& ZelCapitalClock::Update() {
    if (!capitalTime_) return face_;
    const double now = Seconds();
    // A clock that went back (a new engine) counts as due too.
    if (!answer_ || now - answeredAt_ >= kAskInterval || now < answeredAt_) {
        answer_ = capitalTime_();
        answeredAt_ = now;
        ++asks_;
    }
    // Right after an ask this is 0, so the answer shows unchanged; 0.4 s later the clock shows the
    // answer plus 0.4 s.
    const double elapsed = std::max(0.0, now - answeredAt_);
    shown_ = *answer_ + std::chrono::duration_cast<ZelTimeSpan>(std::chrono::duration<double>(elapsed));

    const Face hands = HandsOf(shown_);
    // Copied one by one because HandsOf leaves dateText empty; assigning the whole Face would wipe
    // the text.
    face_.hourHand = hands.hourHand;
    face_.minuteHand = hands.minuteHand;
    face_.secondHand = hands.secondHand;
    const long long minute = std::chrono::floor<std::chrono::minutes>(shown_).time_since_epoch().count();
    // An empty textMinute_ differs from every minute, so the first Update builds the text.
    if (textMinute_ != minute) {
        face_.dateText = DateText(shown_);
        textMinute_ = minute;
    }
    return face_;
}

}  // namespace zel
