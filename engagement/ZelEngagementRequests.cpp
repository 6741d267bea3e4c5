#include "engagement/ZelEngagementRequests.h"

#include <chrono>

#include "engagement/ZelAccountManager.h"
#include "sdk/CvnASUser.h"

namespace zel {

using Corvana::WebService::AccountService::CvnASUser;

const CvnASUser* ZelEngagementRequests::SignedInUser() {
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
    if (requesting || totalRequestsSent > maxRequests) return false;
    const auto throttle = std::chrono::duration_cast<ZelTimeSpan>(std::chrono::duration<double>(throttleSeconds));
    // The smallest date-time stands for "never": no throttle yet.
    return lastRequestSentTime == kZelMinDateTime || lastRequestSentTime + throttle <= now;
}

}  // namespace zel
