#pragma once
// Daily and weekly tasks, whose completion the web service records and rewards with score points,
// and point rewards, which the user buys with redeemable points and receives as a redeem code.
// Definitions come from the content's lists; the user's server state is merged by the user
// activity manager.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engagement/ZelEngagementIds.h"
#include "engine/core/Tasks.h"
#include "frame/ZelDateTime.h"
#include "sdk/core/CvnObject.h"
#include "sdk/webservice/CvnValue.h"

namespace Corvana::WebService::AccountService {
class CvnASUser;
}

namespace zel {

enum class TaskTypes : int { TaskSimple = 0 };

struct TaskTypeExtensions {
    // "_TaskSimple".
    static std::string GetClassName(TaskTypes type);
};

class ZelTask : public Corvana::Core::CvnObject, public std::enable_shared_from_this<ZelTask> {
public:
    using TaskIds = ZelUserActivityManagerTypes::TaskIds;
    static constexpr const char* kSaveTimeFormat = "yyyy-MM-dd HH:mm:ss";

    explicit ZelTask(std::string className);

    // ---- Definition (editor-set) ----
    std::string TaskID;
    TaskTypes TaskType = TaskTypes::TaskSimple;
    std::string Title;
    std::string Description;
    std::string ButtonText;
    // The icon's sprite key.
    std::string IconImage;
    // Reserved for task progress; no task uses them.
    std::set<std::string> stringInfoSet;
    std::vector<std::int32_t> intInfoList;
    std::vector<float> floatInfoList;
    float Throttle = 2;
    std::int32_t MaxRequests = 20;

    // ---- Server state (UTC+8; the smallest date-time is unset) ----
    ZelDateTime LastTaskDoneUtc8 = kZelMinDateTime;
    ZelDateTime NextResetAtUtc8 = kZelMinDateTime;
    // The score the service gives for it; -1 when the service does not know the id.
    std::int32_t RewardScore = -1;

    bool requestingWithServer = false;
    ZelDateTime lastRequestSentTime = kZelMinDateTime;
    std::int32_t totalRequestsSent = 0;

    // Its reset time is unset or has come (UTC+8 clock).
    virtual bool CanDoTask() const;
    virtual bool HasDoneTask() const;
    // What tapping the task does, when it can be done.
    void DoTask();
    virtual void DoTaskImplementation() {}
    // Tells the web service the task is done (fire and forget); a completion that raised the
    // user's score dispatches TaskJustDoneSignal.
    virtual zel::engine::Future<void> SetTaskDone();
    virtual void AddStringSetInfo(const std::string&) {}
    virtual void AddIntegerListInfo(std::int32_t) {}
    virtual void AddFloatListInfo(float) {}

    // With the user's server info ("LastTaskDone_UTC8", "NextResetAt_UTC8"): its dates; without,
    // both unset. The reward score in any case.
    void SyncWithServer(const Corvana::WebService::CvnDictionary* info, std::int32_t score);
    // Each text parsed exactly as kSaveTimeFormat; an empty, missing or unparsable text is unset.
    static void GetTaskDateTimes(const std::string& lastDone, const std::string& nextReset, ZelDateTime& lastOut,
                                 ZelDateTime& nextOut);
    void SetTimesFromServerSync(ZelDateTime lastDone, ZelDateTime nextReset);

    // A fresh copy of the registered class with the definition copied; none when the class is not a task.
    std::shared_ptr<ZelTask> CopyFromList() const;
    std::optional<TaskIds> KnownId() const { return ZelUserActivityManagerTypes::TaskIdFromName(TaskID); }

protected:
    virtual void CopyDefinitionFrom(const ZelTask& source);
};

class ZelTaskSimple : public ZelTask {
public:
    static constexpr const char* kClassName = "_TaskSimple";
    ZelTaskSimple() : ZelTask(kClassName) {}
    // Sign-in: done at once; share: a share to WeChat moments; quiz: a dialog leading to the quiz.
    void DoTaskImplementation() override;
};

class ZelReward : public std::enable_shared_from_this<ZelReward> {
public:
    // ---- Definition (editor-set) ----
    std::string RewardID;
    std::string Title;
    // Rich text.
    std::string Description;
    std::string ExtraText;
    // The icon's sprite key.
    std::string IconImage;

    // The price in redeemable points.
    std::int32_t Points() const { return points_; }
    void SetPoints(std::int32_t points) { points_ = points; }
    bool Redeemed() const { return redeemed_; }
    void SetRedeemed(bool redeemed) { redeemed_ = redeemed; }
    // The redeem code received; none before.
    const std::optional<std::string>& Code() const { return code_; }
    void SetCode(std::optional<std::string> code) { code_ = std::move(code); }

    // Sets the code and the points; sets Redeemed when `redeemed` (never clears it).
    void SyncWithServer(bool redeemed, std::int32_t points, std::optional<std::string> code);
    std::shared_ptr<ZelReward> CopyFromList() const { return std::make_shared<ZelReward>(*this); }

private:
    std::int32_t points_ = 0;
    bool redeemed_ = false;
    std::optional<std::string> code_;
};

// The user's score and redeemable points: members "score" and "points" of the server record,
// parsed as 32-bit integers; 0 for no user, a missing member or one that is not a number.
struct CvnASUserExtensions {
    static std::int32_t GetScore(const Corvana::WebService::AccountService::CvnASUser* user);
    static std::int32_t GetPoints(const Corvana::WebService::AccountService::CvnASUser* user);
};

struct ZelTaskList {
    std::string TasksListID = "TasksList";
    std::vector<std::shared_ptr<ZelTask>> Tasks;
    // Malformed entries are reported (file and field) and skipped.
    static std::shared_ptr<ZelTaskList> FromJsonText(const std::string& text, const std::string& file, std::vector<std::string>* warnings);
};

struct ZelRewardList {
    std::vector<std::shared_ptr<ZelReward>> Rewards;
    static std::shared_ptr<ZelRewardList> FromJsonText(const std::string& text, const std::string& file, std::vector<std::string>* warnings);
};

}  // namespace zel
