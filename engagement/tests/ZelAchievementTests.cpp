// Achievements against the stand-in web service: view-all-items, group, counter and rotation
// achievements, the throttle and the request cap of unlocks, and the pop-up queue.

#include "engagement/ZelAchievement.h"

#include "engagement/tests/EngagementFixture.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engagementtest;
using zel::engine::testing::StandinServiceProcess;

namespace {

struct PopupJournal : Journal {
    void Unlocked(ZelAchievement& a) { Add("unlocked:" + a.AchievementID); }
    void Shown(ZelAchievement& a) { Add("popup:" + a.AchievementID); }
    void Listen() {
        Signals::Get<AchievementUnlockedSignal>().AddListener(this, &PopupJournal::Unlocked);
        Signals::Get<ShowAchievementUnlockedPopupPanelSignal>().AddListener(this, &PopupJournal::Shown);
    }
};

class AchievementTest : public EngagementTest {
protected:
    void SetUp() override {
        EngagementTest::SetUp();
        journal.Listen();
        MakeManagers();
        activity->SetAchievementList(LoadAchievements({{"ACHV_KNOW_WONDERS", {"w1", "w2", "w3"}},
                                                       {"ACHV_KNOW_ASIA_COUNTRIES", {"China"}},
                                                       {"ACHV_KNOW_EUROPE_COUNTRIES", {"France"}}}));
        SignInAndMerge();
    }
    ZelAchievement& Get(const char* id) { return *activity->GetSyncedAchievement(id); }
    int Unlocks() { return ServiceCount("/zelglobe/2.0/users/" + UserId() + "/achievements/unlock"); }
    // Every answer in flight has come back.
    void Settle() {
        Wait([&] {
            for (const auto& a : *activity->Achievements())
                if (a->requestingWithServer) return false;
            return true;
        });
        Step(2);
    }
    PopupJournal journal;
};

}  // namespace

TEST_F(AchievementTest, ViewingEveryNeededItemUnlocksOnceWithItsPopup) {
    auto view = [](const char* item) { Signals::Get<AchievementViewAllItemsJustViewedSignal>().Dispatch("ACHV_KNOW_WONDERS", item); };
    view("w1");
    view("w1");
    view("not-needed");
    ZelAchievement& wonders = Get("ACHV_KNOW_WONDERS");
    EXPECT_EQ(wonders.stringInfoSet.size(), 2u) << "each id once; ids outside the list count too";
    auto& counted = dynamic_cast<ZelAchievementViewAllItems&>(wonders);
    EXPECT_EQ(counted.ItemIdsNeeded()->size(), 3u);
    view("w2");
    EXPECT_EQ(Unlocks(), 0);
    view("w3");
    ASSERT_TRUE(Wait([&] { return wonders.UnlockedStatus(); }));
    Step(2);
    EXPECT_EQ(Unlocks(), 1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"unlocked:ACHV_KNOW_WONDERS", "popup:ACHV_KNOW_WONDERS"}));
    // The account manager reads the new score.
    ASSERT_TRUE(Wait([&] { return CvnASUserExtensions::GetScore(account->CurrentASUser.get()) == 100; }));
    view("w4");
    EXPECT_EQ(wonders.stringInfoSet.size(), 4u) << "an unlocked achievement counts nothing more";
    // A report before the merge, or for an id nobody defines, does nothing.
    Signals::Get<AchievementViewAllItemsJustViewedSignal>().Dispatch("ACHV_NOBODY", "w1");
}

// The sixth continent completes the group of all countries, which then asks for its own unlock.
TEST_F(AchievementTest, TheLastContinentCompletesTheGroupOfAllCountries) {
    auto& group = dynamic_cast<ZelAchievementGroup&>(Get("ACHV_KNOW_ALL_COUNTRIES"));
    ASSERT_TRUE(group.SubAchievementIdsNeeded());
    EXPECT_EQ(*group.SubAchievementIdsNeeded(),
              (std::vector<std::string>{"ACHV_KNOW_ASIA_COUNTRIES", "ACHV_KNOW_EUROPE_COUNTRIES", "ACHV_KNOW_AFRICA_COUNTRIES",
                                        "ACHV_KNOW_SOUTH_AMERICA_COUNTRIES", "ACHV_KNOW_NORTH_AMERICA_COUNTRIES", "ACHV_KNOW_OCEANIA_COUNTRIES"}));
    for (const char* id : {"ACHV_KNOW_EUROPE_COUNTRIES", "ACHV_KNOW_AFRICA_COUNTRIES", "ACHV_KNOW_SOUTH_AMERICA_COUNTRIES",
                           "ACHV_KNOW_NORTH_AMERICA_COUNTRIES", "ACHV_KNOW_OCEANIA_COUNTRIES"})
        group.AddStringSetInfo(id);
    EXPECT_EQ(Unlocks(), 0);
    Signals::Get<AchievementViewAllItemsJustViewedSignal>().Dispatch("ACHV_KNOW_ASIA_COUNTRIES", "China");
    ASSERT_TRUE(Wait([&] { return group.UnlockedStatus(); }));
    Settle();
    EXPECT_EQ(Unlocks(), 2);
    EXPECT_TRUE(journal.Has("unlocked:ACHV_KNOW_ALL_COUNTRIES"));
}

// A counter at 4 of 5 asks at 5; an increment while that request is out asks nothing; a refused
// unlock asks again only after the throttle, and never past the cap.
TEST_F(AchievementTest, CounterUnlocksAtItsTargetWithinTheThrottleAndTheCap) {
    auto& help = dynamic_cast<ZelAchievementCounterCondition&>(Get("ACHV_QUIZ_ASK_FOR_HELP"));
    EXPECT_EQ(help.TargetCount(), 5);
    const std::string unlockPath = "^users/[0-9]+/achievements/unlock$";
    ASSERT_TRUE(service->AddFault(unlockPath, StandinServiceProcess::FaultKind::Fail, 500));
    for (int i = 0; i < 4; ++i) help.AddCounter();
    EXPECT_EQ(Unlocks(), 0);
    help.AddCounter();
    help.AddCounter();
    EXPECT_TRUE(help.requestingWithServer);
    Settle();
    EXPECT_EQ(Unlocks(), 1) << "one request in flight at a time";
    EXPECT_FALSE(help.UnlockedStatus());
    EXPECT_EQ(help.totalRequestsSent, 1);
    help.AddCounter();
    Settle();
    EXPECT_EQ(Unlocks(), 1) << "within the 2 s throttle";
    MoveClocks(std::chrono::seconds(2));
    help.AddCounter();
    Settle();
    EXPECT_EQ(Unlocks(), 2);

    help.totalRequestsSent = help.MaxRequests + 1;
    MoveClocks(std::chrono::seconds(3));
    help.AddCounter();
    Settle();
    EXPECT_EQ(Unlocks(), 2) << "past the cap (21 requests) nothing more is asked";
    std::int32_t done = 0, total = 0;
    help.GetProgress(done, total);
    EXPECT_EQ(done, 9);
    EXPECT_EQ(total, 5);

    help.totalRequestsSent = 0;
    ASSERT_TRUE(service->ClearFaults());
    MoveClocks(std::chrono::seconds(3));
    help.AddCounter();
    ASSERT_TRUE(Wait([&] { return help.UnlockedStatus(); }));
}

// Turning the globe adds up the degrees either way; 8000 degrees report 7200 of 7200 and unlock.
TEST_F(AchievementTest, RotationAddsUpToItsTarget) {
    auto& rotate = dynamic_cast<ZelAchievementTargetFloatCondition&>(Get("ACHV_EARTH_ROTATE_7200"));
    Signals::Get<EarthRotatedHorizontallySignal>().Dispatch(-3000.0f);
    Signals::Get<EarthRotatedHorizontallySignal>().Dispatch(2000.0f);
    float done = 0, total = 0;
    rotate.GetProgress(done, total);
    EXPECT_EQ(done, 5000.0f);
    EXPECT_EQ(total, 7200.0f);
    EXPECT_EQ(Unlocks(), 0);
    Signals::Get<EarthRotatedHorizontallySignal>().Dispatch(3000.0f);
    rotate.GetProgress(done, total);
    EXPECT_EQ(done, 7200.0f);
    ASSERT_TRUE(Wait([&] { return rotate.UnlockedStatus(); }));
}

// An answer that does not list the id leaves the achievement locked and counts the request.
TEST_F(AchievementTest, AnAnswerWithoutTheIdLeavesItLocked) {
    auto stray = std::make_shared<ZelAchievementSimple>();
    stray->AchievementID = "ACHV_NOT_SERVED";
    stray->UnlockAchievement();
    ASSERT_TRUE(Wait([&] { return !stray->requestingWithServer; }));
    EXPECT_FALSE(stray->UnlockedStatus());
    EXPECT_EQ(stray->totalRequestsSent, 1);

    // Without a user nothing is asked.
    const int before = static_cast<int>(ServicePaths().size());
    account->LogOut();
    ASSERT_TRUE(Wait([&] { return account->CurrentASUser == nullptr; }));
    auto simple = std::make_shared<ZelAchievementSimple>();
    simple->AchievementID = "ACHV_QUIZ_CHALLENGE_1500";
    simple->UnlockAchievement();
    EXPECT_FALSE(simple->requestingWithServer);
    Step(5);
    EXPECT_EQ(static_cast<int>(ServicePaths().size()), before) << "the logout itself asks the service nothing";
}

// Pop-ups show one after the other, each once; leaving the scene clears a pop-up whose panel never
// reported its fade, so later pop-ups are not held back.
TEST_F(AchievementTest, PopupsQueueOneAfterTheOtherAndClearWhenTheSceneLeaves) {
    ZelAchievement& a = Get("ACHV_QUIZ_CHALLENGE_1500");
    ZelAchievement& b = Get("ACHV_QUIZ_CHALLENGE_3000");
    a.UnlockAchievement();
    b.UnlockAchievement();
    ASSERT_TRUE(Wait([&] { return a.UnlockedStatus() && b.UnlockedStatus(); }));
    Step(2);
    EXPECT_EQ(journal.Count("popup:ACHV_QUIZ_CHALLENGE_1500") + journal.Count("popup:ACHV_QUIZ_CHALLENGE_3000"), 1);
    ZelAchievement& shown = *activity->currentAchievementPopup;
    // Unlocked again while shown (a repeated signal): not queued a second time.
    Signals::Get<AchievementUnlockedSignal>().Dispatch(shown);
    Signals::Get<AchievementUnlockedPopupHidedSignal>().Dispatch(shown);
    Step(2);
    EXPECT_EQ(journal.Count("popup:ACHV_QUIZ_CHALLENGE_1500"), 1);
    EXPECT_EQ(journal.Count("popup:ACHV_QUIZ_CHALLENGE_3000"), 1);
    EXPECT_TRUE(activity->queuedAchievementPopups.empty());

    // The second pop-up's panel went with the scene before it faded.
    activity->UnregisterEvents();
    EXPECT_EQ(activity->currentAchievementPopup, nullptr);
    EXPECT_FALSE(activity->achievementPopupCoroutine.IsRunning());
    activity->RegisterEvents();
    ZelAchievement& c = Get("ACHV_QUIZ_CHALLENGE_5000");
    c.UnlockAchievement();
    ASSERT_TRUE(Wait([&] { return journal.Has("popup:ACHV_QUIZ_CHALLENGE_5000"); }));
    Signals::Get<AchievementUnlockedPopupHidedSignal>().Dispatch(c);
    Step(2);
    EXPECT_FALSE(activity->achievementPopupCoroutine.IsRunning()) << "the routine ends once nothing is left";
}

// The details' progress row: counted kinds show "进度：done/total" and the bar's share; a target of
// 0 or unset shows no row (no bar filled by a division by nothing), and neither does an unlocked
// or a simple achievement.
TEST(ZelAchievementProgress, TheDetailsRowShowsOnlyWhereThereIsATarget) {
    auto counter = [](std::int32_t target, std::int32_t done) {
        auto a = std::make_shared<ZelAchievementCounterCondition>();
        a->AchievementID = "ACHV_X";
        a->_TargetCount = target;
        if (done) a->intInfoList = {done};
        return a;
    };
    auto rotation = std::make_shared<ZelAchievementTargetFloatCondition>();
    rotation->AchievementID = "ACHV_EARTH_ROTATE_7200";
    rotation->floatInfoList = {1800.4f};
    auto view = std::make_shared<ZelAchievementViewAllItems>();
    view->AchievementID = "ACHV_X";
    view->_ItemIdsNeeded = {"a", "b", "c", "d"};
    view->stringInfoSet = {"a", "z"};
    auto zeroTarget = std::make_shared<ZelAchievementTargetFloatCondition>();
    zeroTarget->AchievementID = "ACHV_X";
    zeroTarget->_TargetFloat = 0;
    auto unlocked = counter(10, 3);
    unlocked->SyncWithServer(true, 50);
    struct Row {
        const char* name;
        std::shared_ptr<ZelAchievement> achievement;
        std::optional<std::string> text;
        float fill;
    } rows[] = {
        {"a counter at 3 of 10", counter(10, 3), "进度：3/10", 0.3f},
        {"a counter of target 0", counter(0, 3), std::nullopt, 0},
        {"a counter without a target", counter(ZelAchievementCounterCondition::kUnset, 3), std::nullopt, 0},
        {"the rotation, rounded", rotation, "进度：1800/7200", 1800.4f / 7200},
        {"a float target of 0", zeroTarget, std::nullopt, 0},
        {"items seen, also one not needed", view, "进度：2/4", 0.5f},
        {"an unlocked counter", unlocked, std::nullopt, 0},
        {"a simple achievement", std::make_shared<ZelAchievementSimple>(), std::nullopt, 0},
    };
    for (const auto& row : rows) {
        auto shown = ZelAchievementProgressRow::Of(*row.achievement);
        ASSERT_EQ(shown.has_value(), row.text.has_value()) << row.name;
        if (!shown) continue;
        EXPECT_EQ(shown->text, *row.text) << row.name;
        EXPECT_FLOAT_EQ(shown->fill, row.fill) << row.name;
    }
}
