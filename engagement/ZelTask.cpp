/*
 * Builds tasks and rewards from JSON lists, keeps their server state and reports finished tasks to
 * the web service. List entries serve as templates: CopyFromList makes a working copy, and
 * SyncWithServer fills in its dates and score. DoTask runs the task's action if its reset time
 * allows, and SetTaskDone posts the completion and takes the new dates from the answer through the
 * same parsing as a sync. The smallest date-time stands for unset throughout, so a date that
 * cannot be parsed as the next reset leaves the task open.
 */
#include "engagement/ZelTask.h"

#include <charconv>
#include <cstdio>

#include "engagement/ZelDefinitionListReader.h"
#include "engagement/ZelEngagementRequests.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "frame/ZelWindowProperties.h"
#include "sdk/webservice/CvnASUser.h"
#include "sdk/webservice/CvnWSCore.h"

namespace zel {

using namespace zel::engine;
using Corvana::WebService::CvnDictionary;
using Corvana::WebService::CvnDictionaryPtr;
using Corvana::WebService::CvnWSCore;
using Corvana::WebService::AccountService::CvnASUser;
using TaskIds = ZelUserActivityManagerTypes::TaskIds;

namespace {

// "yyyy-MM-dd HH:mm:ss", exactly.
std::optional<ZelDateTime> ParseSaveTime(const std::string& text) {
    // The length and the separators are checked first, so the fixed offsets below stay inside the
    // text. In "2024-03-05 07:08:09" the month is at 5, the day at 8 and the hour at 11.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    auto number = [&](std::size_t at, std::size_t length, int& out) {
        // The number must fill its whole field: "7 " stops after one character and is refused,
        // although from_chars itself reports no error.
        auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, out);
        return error == std::errc() && end == text.data() + at + length;
    };
    int y, mo, d, h, mi, s;
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi) || !number(17, 2, s))
        return std::nullopt;
    using namespace std::chrono;
    // ok() knows the length of each month and leap years, so 2023-02-29 is refused and 2024-02-29
    // passes.
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return MakeZelDateTime(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), h, mi, s);
}

std::int32_t MemberAsInt(const CvnASUser* user, const char* key) {
    return user ? ZelEngagementRequests::ParseInt32(user->Item(key)).value_or(0) : 0;
}

}  // namespace

std::string TaskTypeExtensions::GetClassName(TaskTypes type) {
    // The name has to equal the one the class is registered under, since CvnObject::Create looks
    // it up. A value outside the enum, such as 5, gives "_5".
    return type == TaskTypes::TaskSimple ? "_TaskSimple" : "_" + std::to_string(static_cast<int>(type));
}

ZelTask::ZelTask(std::string className) : CvnObject(std::move(className)) {}

// The reset moment itself counts as open: with a reset at 00:00:00 the task is closed at 23:59:59
// and can be done one second later.
bool ZelTask::CanDoTask() const { return NextResetAtUtc8 == kZelMinDateTime || ZelUtils::GetTimeNowUtc8() >= NextResetAtUtc8; }

// Turns false again once the reset time has come, although LastTaskDoneUtc8 still holds the old
// date. That is how a daily task reopens without a new sync.
bool ZelTask::HasDoneTask() const { return !CanDoTask() && LastTaskDoneUtc8 != kZelMinDateTime; }

void ZelTask::DoTask() {
    if (CanDoTask()) DoTaskImplementation();
}

// Runs its checks without suspending, then waits for the service. Each early return leaves the
// task and its request counters untouched.
Future<void> ZelTask::SetTaskDone() {
    // DoTask tests this too, but SetTaskDone is public and may be called without it.
    if (!CanDoTask()) co_return;
    const std::optional<std::string> user = ZelEngagementRequests::SignedInUserId();
    if (!user) co_return;
    const ZelDateTime now = ZelUtils::GetTimeNowUtc8();
    if (!ZelEngagementRequests::GateOpen(requestingWithServer, lastRequestSentTime, Throttle, totalRequestsSent, MaxRequests, now))
        co_return;
    auto client = CvnWSCore::HttpClient();
    // TaskID becomes part of the request path, so an id that fails the check is never sent.
    if (!client || !CvnASUser::IsSafeId(TaskID)) co_return;
    // Keeps the task alive while the request is pending, because members are used after the await.
    // For a task no shared_ptr owns, lock() gives null where shared_from_this() would throw, and
    // the caller must then keep the task alive.
    std::shared_ptr<ZelTask> self = weak_from_this().lock();
    // Read before the await, so it is the score from before the completion. With 120 here, an
    // answer of 130 counts as raised, while 120 updates the dates but sends no signal.
    const std::int32_t scoreBefore = CvnASUserExtensions::GetScore(ZelEngagementRequests::SignedInUser());
    // The flag and the time are set before the post, so a call made during the wait finds them,
    // and a failed request counts for the throttle as well.
    requestingWithServer = true;
    lastRequestSentTime = now;
    bool raised = false;
    try {
        Future<CvnDictionaryPtr> request = client->Post<CvnDictionaryPtr>("users/" + *user + "/tasks/" + TaskID);
        CvnDictionaryPtr answer = co_await request;
        if (answer) {
            ZelDateTime last, next;
            GetTaskDateTimes(answer->Get("LastTaskDone_UTC8").ToText(), answer->Get("NextResetAt_UTC8").ToText(), last, next);
            SetTimesFromServerSync(last, next);
            const auto after = ZelEngagementRequests::ParseInt32(answer->Get("score"));
            raised = after && *after > scoreBefore;
        }
    } catch (...) {
        // The task stays doable; the next attempt waits for the throttle.
    }
    // Reached after success and failure alike, since the catch swallows every exception. If it
    // were skipped, the task would look busy for good.
    requestingWithServer = false;
    ++totalRequestsSent;
    // The user may have signed out or changed during the wait, and the signal is meant for the one
    // who did the task. It goes out after the flag is cleared, so listeners see the request as
    // finished.
    if (raised && ZelEngagementRequests::SignedInUserId() == user) {
        Log::Info("[ZelTask] task " + TaskID + " done");
        Signals::Get<TaskJustDoneSignal>().Dispatch(*this);
    }
}

void ZelTask::SyncWithServer(const CvnDictionary* info, std::int32_t score) {
    if (info) {
        ZelDateTime last, next;
        GetTaskDateTimes(info->Get("LastTaskDone_UTC8").ToText(), info->Get("NextResetAt_UTC8").ToText(), last, next);
        SetTimesFromServerSync(last, next);
    } else {
        SetTimesFromServerSync(kZelMinDateTime, kZelMinDateTime);
    }
    RewardScore = score;
}

void ZelTask::GetTaskDateTimes(const std::string& lastDone, const std::string& nextReset, ZelDateTime& lastOut, ZelDateTime& nextOut) {
    lastOut = ParseSaveTime(lastDone).value_or(kZelMinDateTime);
    nextOut = ParseSaveTime(nextReset).value_or(kZelMinDateTime);
}

void ZelTask::SetTimesFromServerSync(ZelDateTime lastDone, ZelDateTime nextReset) {
    LastTaskDoneUtc8 = lastDone;
    NextResetAtUtc8 = nextReset;
}

// Copies the definition only. Dates, score and request counters keep the new object's defaults, so
// a copy starts with no requests sent. A new definition field has to be added here too, or copies
// will lack it.
void ZelTask::CopyDefinitionFrom(const ZelTask& source) {
    TaskID = source.TaskID;
    TaskType = source.TaskType;
    Title = source.Title;
    Description = source.Description;
    ButtonText = source.ButtonText;
    IconImage = source.IconImage;
    Throttle = source.Throttle;
    MaxRequests = source.MaxRequests;
}

std::shared_ptr<ZelTask> ZelTask::CopyFromList() const {
    // The object is created by class name, and the cast gives null if that class is no task.
    auto copy = std::dynamic_pointer_cast<ZelTask>(CvnObject::Create(TaskTypeExtensions::GetClassName(TaskType)));
    if (!copy) return nullptr;
    copy->CopyDefinitionFrom(*this);
    return copy;
}

void ZelTaskSimple::DoTaskImplementation() {
    // A TaskID without a known id becomes -1 and ends in the default case, which does nothing.
    switch (KnownId().value_or(static_cast<TaskIds>(-1))) {
        case TaskIds::TASK_DAILY_SIGNIN: SetTaskDone(); break;
        case TaskIds::TASK_WEEKLY_WX_SHARE:
            // This only asks for the share and does not mark the task done. The purpose
            // WeeklyShareTask comes back with the share's result event, where a listener can tell
            // it from other shares.
            Signals::Get<RequestWechatSendRandomPackagedScreenShotSignal>().Dispatch(
                eWechatScene::WechatMoments, ZelSocialMediaManager::eWechatSharePurpose::WeeklyShareTask);
            break;
        case TaskIds::TASK_DAILY_QUIZ:
            // Opens the dialog only; the task is not marked done here either.
            ZelOverlayMessageWindowBuilder()
                .SetMessage(Description)
                .SetAnchor(TextAnchor::UpperLeft)
                .SetLeftButtonText("去答题")
                .SetLeftButtonCloseSelfThenOpen(true)
                .SetLeftButtonAction([] {
                    ZelNewWindowProperties properties;
                    Signals::Get<NavigateToQuizEntranceWindowSignal>().Dispatch(properties);
                })
                .DispatchSignal();
            break;
        default: break;
    }
}

// The code is replaced even by none, while redeemed stays set. After (true, 50, a code), a call
// with (false, 60, none) leaves 60 points, redeemed true and no code.
void ZelReward::SyncWithServer(bool redeemed, std::int32_t points, std::optional<std::string> code) {
    code_ = std::move(code);
    points_ = points;
    if (redeemed) redeemed_ = true;
}

std::int32_t CvnASUserExtensions::GetScore(const CvnASUser* user) { return MemberAsInt(user, "score"); }
std::int32_t CvnASUserExtensions::GetPoints(const CvnASUser* user) { return MemberAsInt(user, "points"); }

std::shared_ptr<ZelTaskList> ZelTaskList::FromJsonText(const std::string& text, const std::string& file, std::vector<std::string>* warnings) {
    auto doc = ZelDefinitionListReader::Parse(text, file, warnings);
    if (!doc) return nullptr;
    JsonReader root(*doc, file);
    auto list = std::make_shared<ZelTaskList>();
    list->TasksListID = root.Get<std::string>("TasksListID", list->TasksListID);
    // Shared by the two callbacks below: the first fills it, the second moves it into the list.
    std::shared_ptr<ZelTask> t;
    ZelDefinitionListReader::ForEach(
        root, "Tasks", warnings,
        [&](JsonReader& entry) {
            // Clears what a skipped entry may have left, so the test for null below speaks of this
            // entry alone.
            t.reset();
            // An entry without a TaskType counts as "TaskSimple". The JSON name has no leading
            // underscore; the class name does.
            if (entry.Get<std::string>("TaskType", "TaskSimple") == "TaskSimple")
                t = std::dynamic_pointer_cast<ZelTask>(Corvana::Core::CvnObject::Create(TaskTypeExtensions::GetClassName(TaskTypes::TaskSimple)));
            if (!t) {
                // Fails the entry only if it has no error yet, so the first problem is the one
                // reported.
                if (entry.Ok()) entry.Fail("TaskType", "names no registered task class");
                return false;
            }
            t->TaskID = entry.Require<std::string>("TaskID").value_or("");
            t->Title = entry.Get<std::string>("Title", "");
            t->Description = entry.Get<std::string>("Description", "");
            t->ButtonText = entry.Get<std::string>("ButtonText", "");
            t->IconImage = entry.Get<std::string>("IconImage", "");
            // These two defaults repeat the ones in the class and should change together with
            // them.
            t->Throttle = entry.Get<float>("Throttle", 2.0f);
            t->MaxRequests = entry.Get<int>("MaxRequests", 20);
            ZelDefinitionListReader::RequireSafeId(entry, "TaskID", t->TaskID);
            return true;
        },
        [&] { list->Tasks.push_back(std::move(t)); });
    ZelDefinitionListReader::Finish(root, warnings);
    return list;
}

// Works like the task list but needs no class lookup. Points, redeemed state and code are not read
// from the list; they start at 0, false and none until they are synced or set.
std::shared_ptr<ZelRewardList> ZelRewardList::FromJsonText(const std::string& text, const std::string& file, std::vector<std::string>* warnings) {
    auto doc = ZelDefinitionListReader::Parse(text, file, warnings);
    if (!doc) return nullptr;
    JsonReader root(*doc, file);
    auto list = std::make_shared<ZelRewardList>();
    std::shared_ptr<ZelReward> r;
    ZelDefinitionListReader::ForEach(
        root, "Rewards", warnings,
        [&](JsonReader& entry) {
            // A new object for each entry, so nothing from a skipped one carries over.
            r = std::make_shared<ZelReward>();
            r->RewardID = entry.Require<std::string>("RewardID").value_or("");
            r->Title = entry.Get<std::string>("Title", "");
            r->Description = entry.Get<std::string>("Description", "");
            r->ExtraText = entry.Get<std::string>("ExtraText", "");
            r->IconImage = entry.Get<std::string>("IconImage", "");
            ZelDefinitionListReader::RequireSafeId(entry, "RewardID", r->RewardID);
            return true;
        },
        [&] { list->Rewards.push_back(std::move(r)); });
    ZelDefinitionListReader::Finish(root, warnings);
    return list;
}

}  // namespace zel
