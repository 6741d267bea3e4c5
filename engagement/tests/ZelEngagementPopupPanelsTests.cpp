#include "engagement/ZelEngagementPopupPanels.h"

#include "engagement/ZelAchievement.h"
#include "engagement/ZelTask.h"
#include "engagement/tests/EngagementScreens.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/ui/Canvas.h"
#include "frame/ZelSignals.h"

using namespace zel;
using namespace zel::engine;

namespace {

// What the pop-ups announce, in order.
struct Journal {
    std::vector<std::string> entries;
    void Hide(const std::string& id) { entries.push_back("hide:" + id); }
    void AchievementHided(ZelAchievement& a) { entries.push_back("hided:" + a.AchievementID); }
    void TaskHided(ZelTask& t) { entries.push_back("hided:" + t.TaskID); }
};

class PopupTest : public engagementtest::ScreensTest<engine::testing::EngineTest> {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        Signals::Get<RequestHidePanelSignal>().AddListener(&journal, &Journal::Hide);
        Signals::Get<AchievementUnlockedPopupHidedSignal>().AddListener(&journal, &Journal::AchievementHided);
        Signals::Get<TaskDonePopupHidedSignal>().AddListener(&journal, &Journal::TaskHided);
    }
    static std::shared_ptr<ZelAchievement> Achievement(const std::string& id, int reward) {
        auto a = std::make_shared<ZelAchievementSimple>();
        a->AchievementID = id;
        a->Title = "奇迹探索家";
        a->SyncWithServer(true, reward);
        return a;
    }
    // Steps the clock by `seconds` in frames of 1/60 s.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    float Alpha() const { return screen->GetComponent<ui::CanvasGroup>()->alpha; }

    Journal journal;
};

}  // namespace

// Both pop-ups show the title and "+" with the reward (0 included) and run 0.6 s in, 2 s shown,
// 1 s out: the hide request and then the hided signal come 3.6 s after the showing.
TEST_F(PopupTest, EachPopUpShowsItsItemAndHidesItselfAfterThreePointSixSeconds) {
    auto achievement = Achievement("ACHV_KNOW_WONDERS", 0);
    auto task = std::make_shared<ZelTaskSimple>();
    task->TaskID = "TASK_DAILY_SIGNIN";
    task->Title = "每日签到";
    task->RewardScore = 10;
    struct Case {
        const char* name;
        const char* id;
        std::function<void()> show;
        std::string title, score, hided;
    };
    const Case cases[] = {
        {"achievement", ZelAchievementPopupTraits::kScreenId,
         [&] { Build<ZelCommonAchievementUnlockedPopupPanelController>(ZelAchievementPopupTraits::kScreenId)->Show(std::make_shared<ZelCommonAchievementUnlockedPopupProperties>(achievement.get()), false); },
         "奇迹探索家", "+0", "hided:ACHV_KNOW_WONDERS"},
        {"task", ZelTaskPopupTraits::kScreenId,
         [&] { Build<ZelCommonTaskDonePopupPanelController>(ZelTaskPopupTraits::kScreenId)->Show(std::make_shared<ZelCommonTaskDonePopupProperties>(task.get()), false); },
         "每日签到", "+10", "hided:TASK_DAILY_SIGNIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.entries.clear();
        c.show();
        EXPECT_EQ(TextAt("Body/Title"), c.title);
        EXPECT_EQ(TextAt("Body/ScoreRow/Score"), c.score);
        Seconds(0.3f);
        EXPECT_GT(Alpha(), 0.3f);
        EXPECT_LT(Alpha(), 0.7f);
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(Alpha(), 1.0f);
        Seconds(2.2f);  // 3.5 s
        EXPECT_TRUE(journal.entries.empty()) << "still fading out";
        Seconds(0.1f);  // 3.6 s, and the frame each wait resumes in
        Step(2);
        EXPECT_EQ(journal.entries, (std::vector<std::string>{std::string("hide:") + c.id, c.hided}));
        Objects::Destroy(screen);
        Step();
    }
}

// A new item while one shows starts again: only the new one is announced, 3.6 s after it came.
TEST_F(PopupTest, ShowingAgainRestartsWithTheNewItemAndDropsTheEarlierOne) {
    auto first = Achievement("ACHV_KNOW_WONDERS", 20);
    auto second = Achievement("ACHV_KNOW_TRANSPORTS", 30);
    auto* popup = Build<ZelCommonAchievementUnlockedPopupPanelController>(ZelAchievementPopupTraits::kScreenId);
    popup->Show(std::make_shared<ZelCommonAchievementUnlockedPopupProperties>(first.get()), false);
    Seconds(2.0f);
    popup->Show(std::make_shared<ZelCommonAchievementUnlockedPopupProperties>(second.get()), false);
    EXPECT_EQ(TextAt("Body/ScoreRow/Score"), "+30");
    Seconds(3.5f);
    EXPECT_TRUE(journal.entries.empty());
    Seconds(0.2f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"hide:Common_AchievementUnlockedPopup_Panel", "hided:ACHV_KNOW_TRANSPORTS"}));
}

// Hidden from outside before its end (the scene goes, the frame hides the panel), the pop-up still
// announces its item, once, so the activity manager's queue moves on.
TEST_F(PopupTest, APopUpHiddenBeforeItsEndStillAnnouncesItsItemOnce) {
    auto achievement = Achievement("ACHV_KNOW_WONDERS", 20);
    auto* popup = Build<ZelCommonAchievementUnlockedPopupPanelController>(ZelAchievementPopupTraits::kScreenId);
    popup->Show(std::make_shared<ZelCommonAchievementUnlockedPopupProperties>(achievement.get()), false);
    Seconds(1.0f);
    popup->Hide(false);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"hided:ACHV_KNOW_WONDERS"}));
    Seconds(4.0f);
    EXPECT_EQ(journal.entries.size(), 1u) << "no late hide request or second announcement";
    EXPECT_EQ(popup->Showing(), nullptr);
}
