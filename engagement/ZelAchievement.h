#pragma once
// Achievements: records of the definition list whose kind decides how progress is counted and when
// the unlock is asked of the web service. The service decides the unlock; the record only asks,
// and counts as unlocked once the service confirms or the signed-in user's record lists it.
// Progress the service does not keep (items seen, counters, accumulated rotation) lives in three
// containers that the user's local progress file saves.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engagement/ZelEngagementIds.h"
#include "engine/core/Tasks.h"
#include "frame/ZelDateTime.h"
#include "sdk/saveload/CvnArchive.h"
#include "sdk/core/CvnObject.h"

namespace zel {

enum class AchievementTypes : int {
    AchievementSimple = 0,
    AchievementViewAllItems = 1,
    AchievementGroup = 2,
    AchievementCounterCondition = 3,
    AchievementTargetFloatCondition = 4,
};

struct AchievementTypeExtensions {
    // "_" followed by the value's name ("_AchievementGroup"): the registered class name.
    static std::string GetClassName(AchievementTypes type);
    // The value of a name ("AchievementGroup"); none for another text.
    static std::optional<AchievementTypes> FromName(const std::string& name);
};

// One achievement's progress in the user's progress file (names kept: files store them).
struct SerializedZelAchievement {
    static constexpr const char* kTypeName = "SerializedZelAchievement";
    std::string achievementID;
    std::vector<std::string> stringArrayValue;
    std::vector<std::int32_t> integerArrayValue;
    std::vector<float> floatArrayValue;

    void Serialize(Corvana::SaveLoad::CvnArchive& a) {
        a.Field("achievementID", achievementID);
        a.Field("stringArrayValue", stringArrayValue);
        a.Field("integerArrayValue", integerArrayValue);
        a.Field("floatArrayValue", floatArrayValue);
    }
};

class ZelAchievement : public Corvana::Core::CvnObject, public std::enable_shared_from_this<ZelAchievement> {
public:
    using AchievementIds = ZelUserActivityManagerTypes::AchievementIds;

    explicit ZelAchievement(std::string className);

    // ---- Definition (editor-set) ----
    std::string AchievementID;
    AchievementTypes AchievementType = AchievementTypes::AchievementSimple;
    bool HiddenAchievement = false;
    std::string Title;
    std::string Description;
    // The icon's sprite key.
    std::string IconImage;
    float Throttle = 2;
    std::int32_t MaxRequests = 20;

    // ---- Progress ----
    std::set<std::string> stringInfoSet;
    std::vector<std::int32_t> intInfoList;
    std::vector<float> floatInfoList;

    // ---- Requests ----
    bool requestingWithServer = false;
    ZelDateTime lastRequestSentTime = kZelMinDateTime;
    std::int32_t totalRequestsSent = 0;

    bool UnlockedStatus() const { return unlocked_; }
    std::int32_t RewardScore() const { return rewardScore_; }

    // Asks the web service to unlock it (fire and forget; see the gate in ZelEngagementRequests).
    // A confirming answer unlocks it and dispatches AchievementUnlockedSignal.
    virtual zel::engine::Future<void> UnlockAchievement();
    virtual void AddStringSetInfo(const std::string& info, bool debugUnlockedNow = false);
    virtual void AddIntegerListInfo(std::int32_t info, bool debugUnlockedNow = false);
    virtual void AddFloatListInfo(float info, bool debugUnlockedNow = false);
    virtual SerializedZelAchievement GetSerialized() const;
    // Replaces the three containers (a missing array gives an empty one).
    void CopyInfoFromSerialized(const SerializedZelAchievement& saved);

    // A fresh copy of the registered class of its kind with the definition copied (progress empty,
    // locked); none when that class is not an achievement.
    std::shared_ptr<ZelAchievement> CopyFromList() const;
    // Sets the unlock when `unlock` is true (never clears it) and the reward score.
    void SyncWithServer(bool unlock, std::int32_t score);
    void SyncServerScore(std::int32_t score) { rewardScore_ = score; }

    // The id as a known value; none for another text.
    std::optional<AchievementIds> KnownId() const { return ZelUserActivityManagerTypes::AchievementIdFromName(AchievementID); }

protected:
    // Copies the definition of `source` (of the same class) into this record.
    virtual void CopyDefinitionFrom(const ZelAchievement& source);
    void DispatchSaveRequest() const;

private:
    bool unlocked_ = false;
    std::int32_t rewardScore_ = -1;
};

class ZelAchievementSimple : public ZelAchievement {
public:
    static constexpr const char* kClassName = "_AchievementSimple";
    ZelAchievementSimple() : ZelAchievement(kClassName) {}
};

class ZelAchievementViewAllItems : public ZelAchievement {
public:
    static constexpr const char* kClassName = "_AchievementViewAllItems";
    ZelAchievementViewAllItems() : ZelAchievement(kClassName) {}

    // Editor-set; when empty, the list comes from the content for the known ids.
    std::vector<std::string> _ItemIdsNeeded;
    // The items the unlock needs: the editor's list, else the content's (built once), else none.
    const std::optional<std::vector<std::string>>& ItemIdsNeeded();

    void AddStringSetInfo(const std::string& itemId, bool debugUnlockedNow = false) override;

protected:
    void CopyDefinitionFrom(const ZelAchievement& source) override;

private:
    std::optional<std::vector<std::string>> needed_;
    bool neededBuilt_ = false;
};

class ZelAchievementGroup : public ZelAchievement {
public:
    static constexpr const char* kClassName = "_AchievementGroup";
    ZelAchievementGroup() : ZelAchievement(kClassName) {}

    std::vector<std::string> _SubAchievementIdsNeeded;
    // The editor's list when set (or when the id is empty); the six continents for
    // ACHV_KNOW_ALL_COUNTRIES; none otherwise.
    const std::optional<std::vector<std::string>>& SubAchievementIdsNeeded();

    void AddStringSetInfo(const std::string& subAchievementId, bool debugUnlockedNow = false) override;

protected:
    void CopyDefinitionFrom(const ZelAchievement& source) override;

private:
    std::optional<std::vector<std::string>> needed_;
    bool neededBuilt_ = false;
};

class ZelAchievementCondition : public ZelAchievement {
public:
    using ZelAchievement::ZelAchievement;

    const std::function<bool()>& ConditionEvaluator();
    // Unlocks when the condition holds and the achievement is locked.
    void Evaluate();

protected:
    // None in the base.
    virtual std::function<bool()> GetConditionEvaluator() { return {}; }

private:
    std::function<bool()> _ConditionEvaluator;
};

class ZelAchievementCounterCondition : public ZelAchievementCondition {
public:
    static constexpr const char* kClassName = "_AchievementCounterCondition";
    static constexpr std::int32_t kUnset = std::numeric_limits<std::int32_t>::min();
    ZelAchievementCounterCondition() : ZelAchievementCondition(kClassName) {}

    std::int32_t _TargetCount = kUnset;
    // The editor's value; unset, 5 for ACHV_QUIZ_ASK_FOR_HELP (then kept), else unset.
    std::int32_t TargetCount();
    void AddCounter();
    // (first integer or 0, TargetCount).
    void GetProgress(std::int32_t& done, std::int32_t& total);

protected:
    std::function<bool()> GetConditionEvaluator() override;
    void CopyDefinitionFrom(const ZelAchievement& source) override;
};

class ZelAchievementTargetFloatCondition : public ZelAchievementCondition {
public:
    static constexpr const char* kClassName = "_AchievementTargetFloatCondition";
    static constexpr float kUnset = std::numeric_limits<float>::lowest();
    ZelAchievementTargetFloatCondition() : ZelAchievementCondition(kClassName) {}

    float _TargetFloat = kUnset;
    // The editor's value; unset, 7200 for ACHV_EARTH_ROTATE_7200 (then kept), else unset.
    float TargetFloat();
    void AddIncrement(float increment);
    // (the smaller of the first float and TargetFloat, or 0; TargetFloat).
    void GetProgress(float& done, float& total);

protected:
    std::function<bool()> GetConditionEvaluator() override;
    void CopyDefinitionFrom(const ZelAchievement& source) override;
};

// Where a view-all-items achievement without an editor list finds its items: the content of
// its id (wonders, a continent's countries, geography places of a map mode, solar terms, ...),
// in content order; none for an id without a rule or while the content is not there.
struct ZelAchievementContent {
    static std::optional<std::vector<std::string>> ItemIdsNeeded(ZelUserActivityManagerTypes::AchievementIds id);
};

// The progress row of the achievement details: its text ("进度：3/10") and the bar's fill. None for
// an unlocked achievement, a kind without progress, and a target of 0 or unset (which would fill
// the bar with no number).
struct ZelAchievementProgressRow {
    std::string text;
    float fill = 0;
    static std::optional<ZelAchievementProgressRow> Of(ZelAchievement& achievement);
};

// The definition list (a data asset of the content, read from JSON).
struct ZelAchievementList {
    std::string AchievementsListID = "AchievementsList";
    std::vector<std::shared_ptr<ZelAchievement>> Achievements;

    // Entries whose kind has no registered class, or with a malformed field, are reported (file and
    // field) in `warnings` and skipped; none for a text that is not such a list.
    static std::shared_ptr<ZelAchievementList> FromJsonText(const std::string& text, const std::string& file,
                                                            std::vector<std::string>* warnings);
};

}  // namespace zel
