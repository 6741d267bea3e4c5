#pragma once
// What the engagement services share when they ask the web service for something: the signed-in
// user's id (checked, since it becomes a path segment), the gate of a record's requests (one in
// flight, a throttle between two, a cap over the record's life), and the readings and clocks of
// their answers.

#include <cstdint>
#include <optional>
#include <string>

#include "frame/ZelDateTime.h"

namespace Corvana::WebService {
class CvnValue;
namespace AccountService {
class CvnASUser;
}
}  // namespace Corvana::WebService

namespace zel {

struct ZelEngagementRequests {
    // The account manager's signed-in user; none for a guest.
    static const Corvana::WebService::AccountService::CvnASUser* SignedInUser();
    // The signed-in user's id when one is signed in and the id may stand in a path; none else.
    static std::optional<std::string> SignedInUserId();

    // False while a request is in flight, before `throttleSeconds` have passed since the last one
    // (on the UTC+8 clock), or once more than `maxRequests` were sent (so at most maxRequests + 1).
    static bool GateOpen(bool requesting, ZelDateTime lastRequestSentTime, float throttleSeconds, int totalRequestsSent,
                         int maxRequests, ZelDateTime now);

    // A value's text form as a 32-bit integer (answers give numbers as numbers or as texts).
    static std::optional<std::int32_t> ParseInt32(const Corvana::WebService::CvnValue& value);
    static std::optional<std::int32_t> ParseInt32(const std::string& text);
    // The device clock (the engine's wall clock), for the throttled saves and the login watchdog.
    static ZelDateTime DeviceNow();
    // "yyyy-MM-dd HH:mm:ss" with the given separators (date parts, date from time, time parts).
    static std::string FormatDateTime(ZelDateTime time, char dateSeparator = '-', char between = ' ', char timeSeparator = ':');
};

}  // namespace zel
