/*
 * Checks what the redeem window shows and how a redemption travels from a tapped row to the
 * service and back. The window is opened after the managers, and where needed the sign-in, are in
 * place. Results of the service arrive over later frames, so the tests wait for a visible change
 * before the next step. Dialogs are observed through their signals instead of being built.
 */
#include "engagement/ZelMainRedeemWindowController.h"

#include "engagement/tests/EngagementFixture.h"
#include "engagement/tests/EngagementScreens.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"

using namespace zel;
using namespace zel::engine;
using Window = ZelMainRedeemWindowController;

namespace {

// Open builds, shows and steps the window once, so the title and rows are read after a frame has
// passed. Row and TapRow address rows by their index, which follows the order of the reward list.
class RedeemWindowTest : public engagementtest::ScreensTest<engagementtest::EngagementTest> {
protected:
    void Open() {
        window = Build<Window>(Window::kScreenId);
        ASSERT_TRUE(window);
        window->Show(std::make_shared<ZelNewWindowProperties>(), false);
        Step();
    }
    std::string Title() const { return TextAt("Panel/Points"); }
    // Counts rows whose object still exists and is active, so a hidden row is not taken for a
    // shown one.
    int ShownRows() const {
        int n = 0;
        for (const auto& row : window->Rows()) n += row.Get() && row.Get()->GetGameObject().IsActiveSelf() ? 1 : 0;
        return n;
    }
    // An index past the last row throws from at() instead of reading beyond the list.
    ZelMainRedeemItemRowWidget& Row(std::size_t i) const { return *window->Rows().at(i).Get(); }
    void TapRow(std::size_t i, const std::string& part) { zel::testing::Tap(*engine, Row(i).GetGameObject(), part); }
    Window* window = nullptr;
};

}  // namespace

// Without the reward list the window says to check the network; a guest with the list, that a
// login is needed; neither sees rows.
TEST_F(RedeemWindowTest, AGuestOrAMissingListShowsWhyThereAreNoRows) {
    MakeManagers(false);
    Open();
    EXPECT_EQ(Title(), Window::kNoRewardsText);
    EXPECT_EQ(ShownRows(), 0);
    // The first screen is removed so that the second Open starts from a new one.
    Objects::Destroy(screen);
    activity = Create("UserActivityManager")->AddComponent<ZelUserActivityManager>();
    // With the list present, the missing sign-in is the one reason left for showing no rows.
    activity->SetRewardList(ZelRewardList::FromJsonText(SampleText("RewardsList.json"), "RewardsList.json", nullptr));
    Step(2);
    Open();
    EXPECT_EQ(Title(), Window::kGuestText);
    EXPECT_EQ(ShownRows(), 0);
}

// Signed in: one row per reward; the three answers of the service: too few points, a code, and
// one already redeemed; the row then shows its code instead of the button; a re-sync shows the
// points left.
TEST_F(RedeemWindowTest, ASignedInUserRedeemsARewardAndTheRowShowsItsCode) {
    MakeManagers();
    SignInAndMerge();
    std::vector<std::string> dialogs;
    // The signal calls a method on an object, so the list is wrapped in a small listener. It lives
    // on the stack and has to be removed before the test ends.
    struct Dialogs {
        std::vector<std::string>* out;
        void On(ZelOverlayMessageWindowProperties& p) { out->push_back(p.title + "|" + p.message); }
    } listener{&dialogs};
    Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&listener, &Dialogs::On);
    Open();
    EXPECT_EQ(Title(), "积分：0");
    ASSERT_EQ(ShownRows(), static_cast<int>(activity->Rewards()->size()));
    const ZelReward& trial = *activity->Rewards()->front();
    EXPECT_EQ(zel::testing::TextOf(Row(0).GetGameObject(), "#title"), trial.Title);
    EXPECT_EQ(zel::testing::TextOf(Row(0).GetGameObject(), "#score"), std::to_string(trial.Points()) + "分");
    EXPECT_TRUE(Row(0).redeemButton->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Row(0).codeText->GetGameObject().IsActiveSelf());

    TapRow(0, "Redeem");
    // No dialog has been recorded before this tap, so the first entry is the answer to it.
    ASSERT_TRUE(Wait([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs.back(), "兑换失败|没有足够的积分");

    // Unlocking the achievement raises the points from 0 to 100. The wait on the title makes sure
    // the window knows them before the second tap.
    activity->GetSyncedAchievement("ACHV_QUIZ_CHALLENGE_3000")->UnlockAchievement();
    ASSERT_TRUE(Wait([&] { return Title() == "可兑换积分：100"; })) << Title();
    TapRow(0, "Redeem");
    // The wait is on the reward's own state, as the list of dialogs already holds the earlier
    // refusal and being non-empty would say nothing.
    ASSERT_TRUE(Wait([&] { return activity->Rewards()->front()->Redeemed(); }));
    Step(2);
    // Entries have the form title|message, so comparing the beginning checks the title and leaves
    // the message open.
    EXPECT_EQ(dialogs.back().substr(0, std::string("兑换成功").size()), "兑换成功");
    EXPECT_FALSE(Row(0).redeemButton->GetGameObject().IsActiveSelf());
    ASSERT_TRUE(Row(0).codeText->GetGameObject().IsActiveSelf());
    // A missing code turns into "?", which makes the comparison fail with a readable text.
    EXPECT_EQ(Row(0).codeText->GetText(), "兑换码：\n" + activity->Rewards()->front()->Code().value_or("?"));

    // The service's third answer, for a copy that does not know it was redeemed.
    auto stale = activity->Rewards()->front()->CopyFromList();
    // The row no longer offers its button, so the request is dispatched by hand with a copy marked
    // as not redeemed. The copy leaves the entry in the manager's list as it is.
    stale->SetRedeemed(false);
    Signals::Get<RequestToRedeemRewardSignal>().Dispatch(*stale);
    ASSERT_TRUE(Wait([&] { return dialogs.back() == "已经兑换|无法重复兑换"; })) << dialogs.back();
    Signals::Get<ShowOverlayMessageWindowSignal>().RemoveListener(&listener, &Dialogs::On);
}

// The details button opens the reward's description as rich text, at the window's font sizes.
TEST_F(RedeemWindowTest, TheDetailsButtonShowsTheDescription) {
    MakeManagers();
    SignInAndMerge();
    std::vector<ZelOverlayScrollMessageWindowProperties> shown;
    struct Documents {
        // The properties arrive by reference and are copied, so they can be examined after the
        // signal has returned.
        std::vector<ZelOverlayScrollMessageWindowProperties>* out;
        void On(ZelOverlayScrollMessageWindowProperties& p) { out->push_back(p); }
    } listener{&shown};
    Signals::Get<ShowOverlayScrollMessageWindowSignal>().AddListener(&listener, &Documents::On);
    Open();
    // The second row is used so that a button opening the first reward regardless of its row would
    // be noticed.
    TapRow(1, "Details");
    ASSERT_EQ(shown.size(), 1u);
    const ZelReward& second = *(*activity->Rewards())[1];
    EXPECT_EQ(shown[0].title, second.Title);
    EXPECT_EQ(shown[0].message, second.Description);
    EXPECT_TRUE(shown[0].useRichTextMesh);
    // The sizes are compared with the window's own fields, so changing them in the template does
    // not break the test.
    EXPECT_EQ(shown[0].titleFontSize, window->detailsWindowTitleFontSize);
    EXPECT_EQ(shown[0].messageFontSize, window->detailsWindowMessageFontSize);
    Signals::Get<ShowOverlayScrollMessageWindowSignal>().RemoveListener(&listener, &Documents::On);
}
