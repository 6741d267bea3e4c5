#pragma once
// What the engagement records share when they ask the web service for something: the signed-in
// user's id (checked, since it becomes a path segment) and the gate of a record's requests (one in
// flight, a throttle between two, a cap over the record's life).

#include <optional>
#include <string>

#include "frame/ZelDateTime.h"

namespace Corvana::WebService::AccountService {
class CvnASUser;
}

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
};

}  // namespace zel
