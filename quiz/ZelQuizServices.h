#pragma once
// What the quiz needs of the accounts and of the user's achievements and tasks: the account and user
// activity managers in the app (FromEngagement), stand-ins in tests. Checked when the quiz manager
// starts (an unset member is one log line naming it, and the quiz then does without: a guest, no
// cached profiles, nothing unlocked).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engagement/ZelCachedUserProfile.h"

namespace Corvana::WebService::AccountService {
class CvnASUser;
}

namespace zel {

struct ZelQuizServices {
    using CvnASUser = Corvana::WebService::AccountService::CvnASUser;

    // The signed-in user; none for a guest.
    std::function<std::shared_ptr<CvnASUser>()> currentUser;
    // The profile the account manager has cached for a user id, or none.
    std::function<std::optional<ZelAccountManagerTypes::ZelCachedUserProfile>(std::int32_t userId)> cachedUserProfile;
    // Unlocks the achievement when it exists and is not unlocked yet; true when it did.
    std::function<bool(const std::string& achievementId)> unlockAchievement;
    // Adds one to a counter achievement that exists and is not unlocked yet; true when it did.
    std::function<bool(const std::string& achievementId)> countAchievement;
    // Marks the task done when it exists and can be done; true when it did.
    std::function<bool(const std::string& taskId)> completeTask;

    // Each member answered by the account manager and the user activity manager.
    static ZelQuizServices FromEngagement();

    // The names of the members left unset.
    std::vector<std::string> Unset() const {
        std::vector<std::string> names;
        if (!currentUser) names.push_back("currentUser");
        if (!cachedUserProfile) names.push_back("cachedUserProfile");
        if (!unlockAchievement) names.push_back("unlockAchievement");
        if (!countAchievement) names.push_back("countAchievement");
        if (!completeTask) names.push_back("completeTask");
        return names;
    }
};

}  // namespace zel
