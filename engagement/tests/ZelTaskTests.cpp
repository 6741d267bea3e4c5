// Tasks and rewards against the stand-in web service: a task done once per reset with its pop-up
// only when the score rose, the throttle, the weekly share task, the quiz task's dialog, and the
// three redeem answers.

#include "engagement/ZelTask.h"

#include "engagement/tests/EngagementFixture.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelUtils.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engagementtest;
using zel::engine::testing::StandinServiceProcess;

namespace {

// Turns the task, dialog, loading and redeem signals into short entries, so that a test can
// compare a whole sequence, for instance that the loading indicator is hidden only after the
// dialog was shown.
struct TaskJournal : Journal {
    void Done(ZelTask& t) { Add("done:" + t.TaskID); }
    void Dialog(ZelOverlayMessageWindowProperties& p) {
        Add("dialog:" + p.title + "|" + p.message);
        // A copy, because the tests read the texts and press the button after the signal has
        // returned.
        lastDialog = p;
    }
    void Loading(bool) { Add("loading"); }
    void Hide() { Add("hide"); }
    void Redeemed(ZelReward& r) { Add("redeemed:" + r.RewardID); }
    void Listen() {
        Signals::Get<TaskJustDoneSignal>().AddListener(this, &TaskJournal::Done);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(this, &TaskJournal::Dialog);
        Signals::Get<ShowLoadingIndicatorSignal>().AddListener(this, &TaskJournal::Loading);
        Signals::Get<HideLoadingIndicatorSignal>().AddListener(this, &TaskJournal::Hide);
        Signals::Get<RewardRedeemCompletedSignal>().AddListener(this, &TaskJournal::Redeemed);
    }
    ZelOverlayMessageWindowProperties lastDialog;
};

class TaskTest : public EngagementTest {
protected:
    void SetUp() override {
        EngagementTest::SetUp();
        // Listening starts before the managers exist, so signals raised while they are set up or
        // during sign-in would be recorded too.
        journal.Listen();
        MakeManagers();
        SignInAndMerge();
    }
    ZelTask& Task(const char* id) { return *activity->GetSyncedTask(id); }
    int TaskRequests(const char* id) { return ServiceCount("/zelglobe/2.0/users/" + UserId() + "/tasks/" + id); }
    // Waits for the answer, then gives the signals that follow it two more frames. It covers only
    // a request whose flag is already raised on entry; when the throttle swallowed the call there
    // is nothing to wait for. A timeout is not reported here but shows in the checks after it.
    void Settle(const ZelTask& t) {
        Wait([&] { return !t.requestingWithServer; });
        Step(2);
    }
    TaskJournal journal;
};

}  // namespace

TEST_F(TaskTest, TheDailySignInIsDoneOncePerResetAndPopsUpOnlyWhenTheScoreRose) {
    ZelTask& signin = Task("TASK_DAILY_SIGNIN");
    EXPECT_TRUE(signin.CanDoTask());
    EXPECT_FALSE(signin.HasDoneTask());
    EXPECT_EQ(signin.RewardScore, 10);
    signin.DoTask();
    signin.DoTask();
    Settle(signin);
    EXPECT_EQ(TaskRequests("TASK_DAILY_SIGNIN"), 1) << "a second tap while the first is out sends nothing";
    EXPECT_EQ(journal.Count("done:TASK_DAILY_SIGNIN"), 1);
    EXPECT_FALSE(signin.CanDoTask());
    EXPECT_TRUE(signin.HasDoneTask());
    // The record has to hold the 10 points before the next part, where an answer with the same
    // score must count as no rise.
    ASSERT_TRUE(Wait([&] { return CvnASUserExtensions::GetScore(account->CurrentASUser.get()) == 10; }));

    // A client that thinks it can do it again: the service answers the same score, so no pop-up.
    signin.NextResetAtUtc8 = kZelMinDateTime;
    // Gets past the 2 s throttle; without it the repeat would send no request and the count below
    // would stay at 1.
    MoveClocks(std::chrono::seconds(3));
    signin.SetTaskDone();
    Settle(signin);
    EXPECT_EQ(TaskRequests("TASK_DAILY_SIGNIN"), 2);
    // The second request went out and was answered, but the score stayed at 10, so the done signal
    // is not raised again.
    EXPECT_EQ(journal.Count("done:TASK_DAILY_SIGNIN"), 1);
    EXPECT_FALSE(signin.CanDoTask()) << "the answer's dates are taken";

    // The next day it can be done again and the score rises once more.
    MoveClocks(std::chrono::hours(24));
    // A full day crosses one daily reset whatever the time at which the test runs.
    EXPECT_TRUE(signin.CanDoTask());
    signin.DoTask();
    Settle(signin);
    EXPECT_EQ(journal.Count("done:TASK_DAILY_SIGNIN"), 2);
}

TEST_F(TaskTest, AFailedRequestLeavesTheTaskDoableAfterTheThrottle) {
    ZelTask& signin = Task("TASK_DAILY_SIGNIN");
    // The fault applies to one request only, so the attempt at the end of the test meets a working
    // service.
    ASSERT_TRUE(service->AddFault("^users/[0-9]+/tasks/", StandinServiceProcess::FaultKind::Fail, 503, 0, 1));
    signin.DoTask();
    Settle(signin);
    // A failure leaves the task's dates alone, so the next attempt is held back by the throttle
    // and not by CanDoTask.
    EXPECT_TRUE(signin.CanDoTask());
    // The throttle counts from the last request even though that one failed; this call is dropped
    // without a trace on the service.
    signin.DoTask();
    Settle(signin);
    EXPECT_EQ(TaskRequests("TASK_DAILY_SIGNIN"), 1) << "within 2 s of the last request";
    MoveClocks(std::chrono::seconds(2));
    signin.DoTask();
    Settle(signin);
    EXPECT_EQ(TaskRequests("TASK_DAILY_SIGNIN"), 2);
    EXPECT_EQ(journal.Count("done:TASK_DAILY_SIGNIN"), 1);
}

TEST(ZelTaskTimes, CanDoTaskFollowsTheResetTimeToTheSecond) {
    engine::testing::HeadlessEngine headless;
    ZelTaskSimple task;
    task.TaskID = "TASK_DAILY_SIGNIN";
    EXPECT_TRUE(task.CanDoTask()) << "an unset reset";
    // The reset lies one second ahead, so the single frame of 1.0 s further down is what makes the
    // task doable again.
    task.NextResetAtUtc8 = ZelUtils::GetTimeNowUtc8() + std::chrono::seconds(1);
    task.LastTaskDoneUtc8 = ZelUtils::GetTimeNowUtc8();
    EXPECT_FALSE(task.CanDoTask());
    EXPECT_TRUE(task.HasDoneTask());
    headless.Step(1, 1.0f);
    EXPECT_TRUE(task.CanDoTask());

    ZelDateTime last, next;
    // Holds a text and whether it must be accepted. Month and day need two digits, the separator
    // is a blank and not "T", the hour ends at 23, and the day must exist in its month, which 30
    // February does not.
    struct Row {
        const char* text;
        bool set;
    } rows[] = {{"2024-06-05 23:59:59", true}, {"2024-6-5 23:59:59", false}, {"", false},
                {"2024-02-30 00:00:00", false}, {"2024-06-05T23:59:59", false}, {"2024-06-05 24:00:00", false}};
    for (const auto& row : rows) {
        // The same two variables serve all rows. After the first row they hold a real date, so a
        // refused text must actively write kZelMinDateTime; leaving the old value in place would
        // fail the second row.
        ZelTask::GetTaskDateTimes(row.text, row.text, last, next);
        EXPECT_EQ(last != kZelMinDateTime, row.set) << row.text;
    }
    // The two texts are parsed independently: a bad reset time does not spoil a good last-done
    // time.
    ZelTask::GetTaskDateTimes("2024-06-05 23:59:59", "x", last, next);
    EXPECT_EQ(last, MakeZelDateTime(2024, 6, 5, 23, 59, 59));
    EXPECT_EQ(next, kZelMinDateTime);
}

// The share task shares a packaged picture to WeChat moments; the successful answer completes it.
// A later plain share reports its own purpose.
TEST_F(TaskTest, TheWeeklyShareTaskIsDoneByASuccessfulShare) {
    for (const char* n : {"1", "2", "3"}) Headless().WriteData(std::string("SharedScreenShots/share0") + n + ".jpg", "jpeg");
    // Fixes the random choice to a picture that was just written; a missing one would send nothing
    // and the task would never complete.
    ZelSocialMediaManager::pickPackagedPicture = [] { return 2; };
    std::vector<int> purposes;
    struct Shares {
        std::vector<int>* out;
        void On(ZelSocialMediaManager::eWechatSharePurpose p) { out->push_back(static_cast<int>(p)); }
    } shares{&purposes};
    ZelSocialMediaManager::wechatShareSuccessedEvent.AddListener(&shares, &Shares::On);
    // DoTask only asks for the share. The native side's success answer raises the share event, and
    // that leads to the task being reported and the done signal.
    Task("TASK_WEEKLY_WX_SHARE").DoTask();
    // The purpose sits in a single static field that the next share overwrites, so the task's
    // share must be finished before the plain one starts.
    ASSERT_TRUE(Wait([&] { return journal.Has("done:TASK_WEEKLY_WX_SHARE"); }));
    ASSERT_EQ(native->SharedPictures().size(), 1u);
    EXPECT_EQ(native->SharedPictures()[0].filename(), "share1-scene0.jpg");
    Signals::Get<RequestWechatSendRandomPackagedScreenShotSignal>().Dispatch(eWechatScene::WechatMessage,
                                                                           ZelSocialMediaManager::eWechatSharePurpose::JustShare);
    ASSERT_TRUE(Wait([&] { return purposes.size() == 2; }));
    // 2 is WeeklyShareTask and 0 is JustShare.
    EXPECT_EQ(purposes, (std::vector<int>{2, 0}));
    EXPECT_FALSE(Task("TASK_WEEKLY_WX_SHARE").CanDoTask());
    // The listener is a local object and the event is static, so the event would otherwise keep a
    // pointer to an object that is gone.
    ZelSocialMediaManager::wechatShareSuccessedEvent.RemoveListener(&shares, &Shares::On);
}

TEST_F(TaskTest, TheQuizTaskLeadsToTheQuizThroughADialog) {
    struct Nav {
        int opened = 0;
        void On(ZelNewWindowProperties&) { ++opened; }
    } nav;
    Signals::Get<NavigateToQuizEntranceWindowSignal>().AddListener(&nav, &Nav::On);
    Task("TASK_DAILY_QUIZ").DoTask();
    // No frame is stepped in between, so the dialog appears within DoTask itself. Being the only
    // entry, it also shows that SetUp left the journal empty.
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.lastDialog.message, Task("TASK_DAILY_QUIZ").Description);
    EXPECT_EQ(journal.lastDialog.leftButtonText, "去答题");
    EXPECT_TRUE(journal.lastDialog.bLeftCloseSelfThenOpen);
    EXPECT_EQ(journal.lastDialog.textAnchorStyle, TextAnchor::UpperLeft);
    // Stands for pressing the left button; only this opens the quiz entrance.
    journal.lastDialog.leftButtonAction();
    EXPECT_EQ(nav.opened, 1);
    EXPECT_EQ(TaskRequests("TASK_DAILY_QUIZ"), 0) << "the quiz itself completes it";
    Signals::Get<NavigateToQuizEntranceWindowSignal>().RemoveListener(&nav, &Nav::On);
}

TEST_F(TaskTest, RedeemAnswersFailSuccessAndRedeemedWithTheirDialogs) {
    ZelReward& trial = *activity->Rewards()->front();
    ASSERT_EQ(trial.RewardID, "REWARD_GEO_TRIAL");
    Signals::Get<RequestToRedeemRewardSignal>().Dispatch(trial);
    // This signal marks the end of an attempt and not its success. It is also raised for a
    // refusal, so the outcome has to be read from Redeemed().
    ASSERT_TRUE(Wait([&] { return journal.Has("redeemed:REWARD_GEO_TRIAL"); }));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"loading", "dialog:兑换失败|没有足够的积分", "hide", "redeemed:REWARD_GEO_TRIAL"}));
    EXPECT_FALSE(trial.Redeemed());

    // 100 points from an achievement, then the reward of 50.
    activity->GetSyncedAchievement("ACHV_QUIZ_CHALLENGE_3000")->UnlockAchievement();
    // The points come from the service after the unlock; asking for the reward earlier could meet
    // the same refusal as before.
    ASSERT_TRUE(Wait([&] { return CvnASUserExtensions::GetPoints(account->CurrentASUser.get()) == 100; }));
    // The refused attempt left the same "redeemed:" entry, and without clearing it the next wait
    // would end at once.
    journal.entries.clear();
    Signals::Get<RequestToRedeemRewardSignal>().Dispatch(trial);
    ASSERT_TRUE(Wait([&] { return journal.Has("redeemed:REWARD_GEO_TRIAL"); }));
    EXPECT_EQ(journal.entries[1], "dialog:兑换成功|请前往微信课堂使用兑换码，具体步骤请点击该条目下的“详情”按钮。");
    EXPECT_TRUE(trial.Redeemed());
    ASSERT_TRUE(trial.Code());
    EXPECT_FALSE(trial.Code()->empty());
    // The reward costs 50, so 100 - 50 = 50 remain.
    ASSERT_TRUE(Wait([&] { return CvnASUserExtensions::GetPoints(account->CurrentASUser.get()) == 50; }));

    // Redeemed here: nothing is asked. A copy that does not know it gets the service's answer.
    journal.entries.clear();
    Signals::Get<RequestToRedeemRewardSignal>().Dispatch(trial);
    // Gives a request that was wrongly sent a few frames to show itself before the journal is
    // checked.
    Step(3);
    EXPECT_TRUE(journal.entries.empty());
    // The copy has its own redeemed flag. Clearing it gets past the local check, so the request
    // reaches the service, while the listed reward stays redeemed.
    auto stale = trial.CopyFromList();
    stale->SetRedeemed(false);
    Signals::Get<RequestToRedeemRewardSignal>().Dispatch(*stale);
    ASSERT_TRUE(Wait([&] { return journal.Has("redeemed:REWARD_GEO_TRIAL"); }));
    EXPECT_EQ(journal.entries[1], "dialog:已经兑换|无法重复兑换");
    // The "already redeemed" answer does not correct the flag on the object that was passed in.
    EXPECT_FALSE(stale->Redeemed());
    EXPECT_EQ(journal.lastDialog.textAnchorStyle, TextAnchor::UpperLeft);
}
