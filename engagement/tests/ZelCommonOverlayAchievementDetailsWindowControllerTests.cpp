/*
 * Builds the details window from its screen template, shows it for one achievement at a time, and
 * reads back which rows are visible and what they say. Counter makes locked achievements with a
 * chosen progress and target, Open puts one into a fresh window, and Rows folds the visible rows
 * into one string to compare. The first test runs a table of achievements as a guest; the second
 * signs in and follows the confirm button to the close request.
 */
#include "engagement/ZelCommonOverlayAchievementDetailsWindowController.h"

#include "engagement/tests/EngagementFixture.h"
#include "engagement/tests/EngagementScreens.h"
#include "engine/ui/Image.h"

using namespace zel;
using namespace zel::engine;
using Window = ZelCommonOverlayAchievementDetailsWindowController;

namespace {

class DetailsWindowTest : public engagementtest::ScreensTest<engagementtest::EngagementTest> {
protected:
    // The properties carry a raw pointer, so the caller must keep the achievement alive while the
    // window uses it. ASSERT_TRUE needs a function that returns void, so the window is left in a
    // member.
    void Open(ZelAchievement& a) {
        window = Build<Window>(Window::kScreenId);
        ASSERT_TRUE(window);
        window->Show(std::make_shared<ZelCommonOverlayAchievementDetailsWindowProperties>(&a), false);
        Step();
    }
    // The rows shown, in the template's order, and the texts of the shown ones.
    std::string Rows() const {
        // The substr(6) below drops "Panel/", so Panel/Reward and Panel/NeedLoginRow together give
        // "Reward NeedLoginRow".
        std::string out;
        for (const char* row : {"Panel/Reward", "Panel/ProgressRow", "Panel/CompletedRow", "Panel/NotCompletedRow", "Panel/NeedLoginRow"})
            if (Shown(row)) out += std::string(out.empty() ? "" : " ") + (std::string(row).substr(6));
        return out;
    }
    float Fill() const { return zel::testing::PartComponent<ui::Image>(*screen, "Panel/ProgressRow/Bar/Fill")->FillAmount(); }

    Window* window = nullptr;
};

// The target goes straight into _TargetCount, so 0 and kUnset can be tried as well; a done of 0
// leaves intInfoList empty.
std::shared_ptr<ZelAchievementCounterCondition> Counter(int done, int target) {
    auto a = std::make_shared<ZelAchievementCounterCondition>();
    a->AchievementID = "ACHV_QUIZ_ASK_FOR_HELP_X";
    a->Title = "乐于求助";
    a->Description = "在挑战赛中求助10次。";
    a->_TargetCount = target;
    if (done > 0) a->intInfoList = {done};
    return a;
}

}  // namespace

// A guest: the rows for each kind of achievement; a target of 0 or unset shows no progress row.
TEST_F(DetailsWindowTest, RowsFollowTheKindTheStateAndTheReward) {
    MakeManagers(false);
    auto unlocked = std::make_shared<ZelAchievementSimple>();
    unlocked->Title = "奇迹探索家";
    unlocked->SyncWithServer(true, 50);
    auto simple = std::make_shared<ZelAchievementSimple>();
    simple->SyncServerScore(0);
    auto counter = Counter(3, 10);
    // The score of 20 is what brings up the Reward row; the two counters below get none, so their
    // cases expect no such row.
    counter->SyncServerScore(20);
    auto zeroTarget = Counter(3, 0);
    auto unsetTarget = Counter(3, ZelAchievementCounterCondition::kUnset);
    struct Case {
        const char* name;
        ZelAchievement* a;
        std::string rows, reward;
    };
    const Case cases[] = {
        {"unlocked with 50", unlocked.get(), "Reward CompletedRow", "已获得50分"},
        {"locked simple, no reward", simple.get(), "NeedLoginRow", ""},
        {"locked counter at 3 of 10", counter.get(), "Reward ProgressRow NeedLoginRow", "达成奖励：20分"},
        {"target 0", zeroTarget.get(), "NeedLoginRow", ""},
        {"target unset", unsetTarget.get(), "NeedLoginRow", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(*c.a);
        EXPECT_EQ(Rows(), c.rows);
        if (!c.reward.empty()) {
            EXPECT_EQ(TextAt("Panel/Reward"), c.reward);
        }
        // Each case gets its own screen: the old one goes and a frame runs before the next Open
        // builds another.
        Objects::Destroy(screen);
        Step();
    }
    Open(*counter);
    EXPECT_EQ(TextAt("Panel/ProgressRow/ProgressText"), "进度：3/10");
    EXPECT_FLOAT_EQ(Fill(), 0.3f);
    EXPECT_EQ(TextAt("Panel/Title"), "乐于求助");
    EXPECT_EQ(TextAt("Panel/Details"), "在挑战赛中求助10次。");
}

// Signed in, a locked achievement says it is not completed yet; the button closes the window.
TEST_F(DetailsWindowTest, ASignedInUserSeesNotCompletedAndTheButtonClosesTheWindow) {
    MakeManagers(false);
    SignIn();
    auto counter = Counter(3, 10);
    Open(*counter);
    EXPECT_EQ(Rows(), "ProgressRow NotCompletedRow");
    std::vector<std::string> closed;
    struct Close {
        std::vector<std::string>* out;
        void On(const std::string& id) { out->push_back(id); }
    } close{&closed};
    Signals::Get<RequestCloseWindowSignal>().AddListener(&close, &Close::On);
    Tap("Panel/Confirm");
    EXPECT_EQ(closed, std::vector<std::string>{Window::kScreenId});
    // The listener lives on this test's stack, so it has to be removed before it goes out of
    // scope.
    Signals::Get<RequestCloseWindowSignal>().RemoveListener(&close, &Close::On);
}
