/*
 * Builds the quiz's service callbacks on top of the account and user activity managers. The
 * callbacks capture nothing and look the manager up on each call, so the set can be made before
 * the managers exist. Without a manager they answer as for a guest: no user, no profile, or false.
 */
#include "quiz/ZelQuizServices.h"

#include "engagement/ZelAccountManager.h"
#include "engagement/ZelAchievement.h"
#include "engagement/ZelTask.h"
#include "engagement/ZelUserActivityManager.h"

namespace zel {

ZelQuizServices ZelQuizServices::FromEngagement() {
    ZelQuizServices services;
    services.currentUser = []() -> std::shared_ptr<CvnASUser> {
        return ZelAccountManager::Instance ? ZelAccountManager::Instance->CurrentASUser : nullptr;
    };
    services.cachedUserProfile = [](std::int32_t userId) -> std::optional<ZelAccountManagerTypes::ZelCachedUserProfile> {
        if (!ZelAccountManager::Instance) return std::nullopt;
        ZelAccountManagerTypes::ZelCachedUserProfile profile;
        profile.userId = userId;
        // The call fills the nickname, portrait and platform in place; the user id is set
        // beforehand because the lookup only takes it as input.
        if (!ZelAccountManager::Instance->GetCachedUserProfile(userId, profile.nickname, profile.portraitUrl, profile.platform))
            return std::nullopt;
        return profile;
    };
    services.unlockAchievement = [](const std::string& id) {
        ZelAchievement* achievement =
            ZelUserActivityManager::Instance ? ZelUserActivityManager::Instance->GetSyncedAchievement(id) : nullptr;
        if (!achievement || achievement->UnlockedStatus()) return false;
        (void)achievement->UnlockAchievement();
        return true;
    };
    services.countAchievement = [](const std::string& id) {
        // A dynamic_cast of null gives null, so the one test below covers a missing manager, an id
        // with no achievement and an achievement that is not a counter.
        auto* counter = dynamic_cast<ZelAchievementCounterCondition*>(
            ZelUserActivityManager::Instance ? ZelUserActivityManager::Instance->GetSyncedAchievement(id) : nullptr);
        if (!counter || counter->UnlockedStatus()) return false;
        counter->AddCounter();
        return true;
    };
    services.completeTask = [](const std::string& id) {
        ZelTask* task = ZelUserActivityManager::Instance ? ZelUserActivityManager::Instance->GetSyncedTask(id) : nullptr;
        if (!task || !task->CanDoTask()) return false;
        task->DoTask();
        return true;
    };
    return services;
}

}  // namespace zel
