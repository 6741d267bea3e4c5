#pragma once
// The engagement records of the signed-in user: achievements, daily and weekly tasks, score levels
// and point rewards. It starts from the three definition lists of the content, asks the web
// service for its four catalogues (achievement and task scores, levels, reward prices) and, once a
// user is signed in, merges the definitions with the user's server state and with the user's local
// progress file, which keeps the progress the service does not (saved at most about once a
// second). It forgets a user's records at logout and deletes the file with the account. It also
// holds the queue of achievement pop-ups and hears viewed items, globe rotation and redemptions.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engagement/ZelAchievement.h"
#include "engagement/ZelEngagementIds.h"
#include "engagement/ZelTask.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Routine.h"
#include "engine/core/Tasks.h"
#include "frame/ZelDateTime.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"
#include "sdk/saveload/CvnRecord.h"
#include "sdk/webservice/CvnValue.h"

namespace zel {

// The user's progress file (names kept: files store them).
struct SerializedZelUserActivityManager : Corvana::SaveLoad::CvnRecordOf<SerializedZelUserActivityManager> {
    static constexpr const char* kTypeName = "SerializedZelUserActivityManager";
    std::vector<SerializedZelAchievement> Achievements;
    void Serialize(Corvana::SaveLoad::CvnArchive& a) override { a.Field("Achievements", Achievements); }
};

class ZelUserActivityManager : public ZelSingletonManager<ZelUserActivityManager> {
public:
    using AchievementIds = ZelUserActivityManagerTypes::AchievementIds;
    using TaskIds = ZelUserActivityManagerTypes::TaskIds;
    using RewardIds = ZelUserActivityManagerTypes::RewardIds;
    using eWechatSharePurpose = ZelSocialMediaManagerTypes::eWechatSharePurpose;

    static constexpr const char* kDefaultFileName = "UserActivity";
    static constexpr const char* kSaveFolderName = "CvnUserActivity/";
    static constexpr const char* kSaveFileExtension = ".save";

    // Keys of the three definition lists (text assets of the catalogue; editor-set references).
    std::string achivementListReference = "AchievementsList";
    std::string taskListReference = "TasksList";
    std::string rewardListReference = "RewardsList";

    std::shared_ptr<ZelAchievementList> loadedAchievementList;
    std::shared_ptr<ZelTaskList> loadedTaskList;
    std::shared_ptr<ZelRewardList> loadedRewardList;

    std::vector<std::string> ServerAchievementIds;
    std::vector<std::int32_t> ServerAchievementScores;
    std::vector<std::string> ServerTaskIds;
    std::vector<std::int32_t> ServerTaskScores;
    std::optional<std::vector<std::pair<std::string, std::int32_t>>> ServerRewardPoints;
    // Sorted by score ascending; none until the first levels answer.
    std::optional<std::vector<std::pair<std::int32_t, std::string>>> ScoreLevelMappings;

    bool achievementSynced = false;
    std::optional<std::vector<std::shared_ptr<ZelAchievement>>> unsyncedAchievements;
    std::vector<std::shared_ptr<ZelAchievementGroup>> _groupAchievements;
    bool taskSynced = false;
    std::optional<std::vector<std::shared_ptr<ZelTask>>> unsyncedTasks;
    bool rewardSynced = false;
    std::optional<std::vector<std::shared_ptr<ZelReward>>> unsyncedRewards;

    // Device clock.
    ZelDateTime lastSaveAchievementTime = kZelMinDateTime;
    zel::engine::RoutineHandle saveAchievementCoroutine;
    zel::engine::RoutineHandle waitingToMergeCoroutine;

    std::deque<std::shared_ptr<ZelAchievement>> queuedAchievementPopups;
    zel::engine::RoutineHandle achievementPopupCoroutine;
    std::shared_ptr<ZelAchievement> currentAchievementPopup;

    void OnCreated() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;

    // The working lists once merged with the signed-in user; none before.
    const std::vector<std::shared_ptr<ZelAchievement>>* Achievements() const;
    const std::vector<std::shared_ptr<ZelTask>>* Tasks() const;
    const std::vector<std::shared_ptr<ZelReward>>* Rewards() const;
    // The definitions as loaded (with the catalogue's scores); none before the list is loaded.
    const std::vector<std::shared_ptr<ZelAchievement>>* RawAchievements() const;
    const std::vector<std::shared_ptr<ZelAchievementGroup>>& GroupAchievements() const { return _groupAchievements; }
    ZelAchievement* GetSyncedAchievement(const std::string& id) const;
    ZelTask* GetSyncedTask(const std::string& id) const;

    // The user id followed by "_UserActivity.save"; empty for an id unfit for a file name. Without
    // an argument the signed-in user's, empty for a guest.
    static std::string GetSaveFileName(const std::string& userId);
    std::string GetSaveFileName() const;

    // "NA" without the level table; else the last level at or below the score (the first level for
    // a score below it).
    std::string GetScoreLevelName(std::int32_t score) const;
    // Points still needed for the next level and the fraction of the way from the current one;
    // (-1, 0) without the table, (2147483647, 1) at or past the last level.
    void GetNextLevelScoreNeeded(std::int32_t score, std::int32_t& pointsNeeded, float& fraction) const;

    // Hands the three definition lists over directly (as their loads would).
    void SetAchievementList(std::shared_ptr<ZelAchievementList> list);
    void SetTaskList(std::shared_ptr<ZelTaskList> list);
    void SetRewardList(std::shared_ptr<ZelRewardList> list);

    // ---- Signal handlers ----
    void UpdateOnGameSceneHasStarted();
    void UpdateOnCvnASUserObtained(Corvana::WebService::AccountService::CvnASUser& user);
    void UpdateOnCurrentCvnASUserLoggedOut(const std::string& userId);
    void UpdateOnCurrentCvnASUserDeleted(const std::string& userId);
    void UpdateOnAchievementViewAllItemsJustViewed(const std::string& achievementId, const std::string& itemId);
    void UpdateOnAchievementUnlocked(ZelAchievement& achievement);
    void UpdateOnAchievementUnlockedPopupHided(ZelAchievement& achievement);
    void UpdateOnEarthRotatedHorizontally(float degrees);
    void UpdateOnRequestUserActivityManagerSaveToLocal();
    void UpdateOnRequestToRedeemReward(ZelReward& reward);
    void UpdateOnAchievementsIdScoreReceived();
    void OnWechatShareSucceeded(eWechatSharePurpose purpose);

    // The four catalogue requests (each reply handled as it arrives).
    void RequestCatalogues();
    void MergeAchievements();
    void MergeTasks();
    void MergeRewards();
    void SaveToLocalNow(const std::string& userId);

private:
    void LoadDefinitionLists();
    void RebuildAchievements();
    void RebuildTasks();
    void RebuildRewards();
    zel::engine::Future<void> RequestCatalogue(std::string path, std::string member, std::function<void()> begin,
                                               std::function<bool(const Corvana::WebService::CvnDictionary&)> take,
                                               std::function<void()> done);
    zel::engine::Future<void> Redeem(std::shared_ptr<ZelReward> reward);
    zel::engine::Routine WaitToMerge();
    zel::engine::Routine SaveRoutine();
    zel::engine::Routine PopupRoutine();
    zel::engine::Routine RawScoreRoutine();
    std::shared_ptr<ZelReward> FindWorkingReward(const ZelReward& reward) const;

    zel::engine::AssetHandle<zel::engine::TextAsset> achievementListHandle_;
    zel::engine::AssetHandle<zel::engine::TextAsset> taskListHandle_;
    zel::engine::AssetHandle<zel::engine::TextAsset> rewardListHandle_;
    bool shareEventsHeard_ = false;
};

}  // namespace zel
