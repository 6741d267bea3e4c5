/*
 * Answers the questions the engagement services ask around a web request: who is signed in,
 * whether another request may go out now, and how to read numbers and write times. It holds no
 * state; the caller passes its own request record to GateOpen and updates it itself.
 */
#include "engagement/ZelEngagementRequests.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "engagement/ZelAccountManager.h"
#include "engine/core/Time.h"
#include "sdk/webservice/CvnASUser.h"
#include "sdk/webservice/CvnValue.h"

namespace zel {

using Corvana::WebService::AccountService::CvnASUser;

const CvnASUser* ZelEngagementRequests::SignedInUser() {
    // The pointer is borrowed from the account manager, so use it at once and do not keep it
    // across a change of user.
    return ZelAccountManager::Instance ? ZelAccountManager::Instance->CurrentASUser.get() : nullptr;
}

std::optional<std::string> ZelEngagementRequests::SignedInUserId() {
    const CvnASUser* user = SignedInUser();
    if (!user) return std::nullopt;
    std::string id = user->UserId();
    if (!CvnASUser::IsSafeId(id)) return std::nullopt;
    return id;
}

bool ZelEngagementRequests::GateOpen(bool requesting, ZelDateTime lastRequestSentTime, float throttleSeconds, int totalRequestsSent,
                                     int maxRequests, ZelDateTime now) {
    // With maxRequests 3, counts 0 to 3 pass and 4 is refused.
    if (requesting || totalRequestsSent > maxRequests) return false;
    const auto throttle = std::chrono::duration_cast<ZelTimeSpan>(std::chrono::duration<double>(throttleSeconds));
    // The smallest date-time stands for "never": no throttle yet.
    return lastRequestSentTime == kZelMinDateTime || lastRequestSentTime + throttle <= now;
}

std::optional<std::int32_t> ZelEngagementRequests::ParseInt32(const std::string& text) {
    std::int32_t out = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be the number: "12a" stops before the "a", and "2147483648" is out of
    // range, so both give none. A leading space or "+" is refused too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

std::optional<std::int32_t> ZelEngagementRequests::ParseInt32(const Corvana::WebService::CvnValue& value) {
    return ParseInt32(value.ToText());
}

ZelDateTime ZelEngagementRequests::DeviceNow() { return ToZelDateTime(zel::engine::Time::UtcNow()); }

std::string ZelEngagementRequests::FormatDateTime(ZelDateTime time, char dateSeparator, char between, char timeSeparator) {
    using namespace std::chrono;
    // floor rounds down before 1970 as well: one second before the epoch is 1969-12-31 23:59:59.
    // Fractions of a second are dropped.
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss hms{floor<seconds>(time - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%c%02u%c%02u%c%02d%c%02d%c%02d", static_cast<int>(ymd.year()), dateSeparator,
                  static_cast<unsigned>(ymd.month()), dateSeparator, static_cast<unsigned>(ymd.day()), between,
                  static_cast<int>(hms.hours().count()), timeSeparator, static_cast<int>(hms.minutes().count()), timeSeparator,
                  static_cast<int>(hms.seconds().count()));
    return text;
}

}  // namespace zel
