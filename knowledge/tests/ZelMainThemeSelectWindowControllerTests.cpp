/*
 * Taps through the theme selection window and checks which theme it marks, refuses or switches to.
 * A tap moves the tick, or raises a dialog when the hardware or a pending download stands in the
 * way; the theme manager is changed on confirming. The fixture's journal records toasts, dialogs
 * and close requests, and tests clear it between steps so that each comparison covers one action.
 * A theme change takes several frames to end, so the tests step frames before they look for the
 * closing toast and the close request.
 */
#include "knowledge/ZelMainThemeSelectWindowController.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "frame/ZelDeviceManager.h"
#include "knowledge/tests/KnowledgeWindowFixture.h"
#include "ui/widgets/ZelAnimatedEffects.h"

using namespace zel;
using namespace zel::engine;
using Window = ZelMainThemeSelectWindowController;

namespace {

// Frames in which a theme change with no busy participant ends (its first check waits 0.1 s).
constexpr int kChangeFrames = 12;

// The theme manager exists and has settled on KnowledgeEarth before the window is shown, so each
// test starts with button 0 ticked.
class ThemeWindowTest : public zel::testing::KnowledgeWindowTest {
protected:
    void SetUp() override {
        KnowledgeWindowTest::SetUp();
        themes = Objects::Create("Themes")->AddComponent<ZelEarthThemeManager>();
        themes->SetTheme(eEarthTheme::KnowledgeEarth);
        // Lets the first change end before the window exists; otherwise its end could reach the
        // window and be taken for a change made during the test.
        Step(kChangeFrames);
        journal = {};  // the opening theme's change is not the window's
        screen = Make("Phone_Main_ThemeSelect_Window");
        ASSERT_TRUE(screen);
        window = zel::testing::ControllerOf<Window>(*screen);
        window->Show(nullptr, false);
    }
    // The index is part of the object's name and runs in the same order as the window's arrays: 0
    // knowledge, 1 geography, 2 history, 3 primordial.
    void Tap(int theme) { zel::testing::Tap(Eng(), *screen, "#themeButton" + std::to_string(theme)); }
    void Confirm() { zel::testing::Tap(Eng(), *screen, "#confirmButton"); }
    // The theme whose tick is shown; -1 for none, -2 for more than one.
    int Ticked() const {
        // The first tick found replaces -1 and a further one turns the result into -2: ticks on 1
        // and 3 give -1, 1, -2. A check for a single index therefore also proves that no other
        // tick is shown.
        int ticked = -1;
        for (int k = 0; k < Window::kThemeCount; ++k)
            if (window->tickImages[k]->GetGameObject().IsActiveSelf()) ticked = ticked == -1 ? k : -2;
        return ticked;
    }

    ZelEarthThemeManager* themes = nullptr;
    GameObject* screen = nullptr;
    Window* window = nullptr;
};

}  // namespace

TEST_F(ThemeWindowTest, TheChosenButtonAloneTakesTheChosenColourOutlineAndTick) {
    ASSERT_EQ(Ticked(), 0) << "opens on the current theme";
    // Read before the tap and compared with the chosen colour: if the two were equal, the colour
    // check in the loop could not tell a chosen button from an unchosen one.
    const Color unchosen = window->deselectedThemeColors[1];
    EXPECT_NE(unchosen, window->selectedThemeColor);
    Tap(1);
    EXPECT_EQ(Ticked(), 1);
    for (int k = 0; k < Window::kThemeCount; ++k) {
        const bool chosen = k == 1;
        EXPECT_EQ(window->buttonsBackground[k]->GetColor(), chosen ? window->selectedThemeColor : window->deselectedThemeColors[k]) << k;
        const GameObject& button = window->themeButtons[k]->GetGameObject();
        for (auto* outline : button.GetComponentsInChildren<ui::Outline>(true)) EXPECT_EQ(outline->IsEnabled(), chosen) << k;
        auto pulses = button.GetComponentsInChildren<ZelAnimatedOutline>(true);
        // Must hold before pulses[0] is read. The loop over the outlines above has no such need
        // and passes when a button has none.
        ASSERT_FALSE(pulses.empty()) << "every theme button pulses when chosen";
        EXPECT_EQ(pulses[0]->IsEnabled(), chosen) << k;
    }
    EXPECT_TRUE(journal.toasts.empty()) << "a tap only marks the theme";
    EXPECT_EQ(themes->CurrentTheme(), eEarthTheme::KnowledgeEarth);

    // The next opening starts from the current theme again.
    window->Hide(false);
    // The choice of button 1 was never confirmed, so hiding the window drops it.
    window->Show(nullptr, false);
    EXPECT_EQ(Ticked(), 0);
}

TEST_F(ThemeWindowTest, HardwareWithoutTheCapableProcessorRefusesHistoryAndPrimordialEarth) {
    struct Row {
        int theme;
        const char* message;
    } rows[] = {{2, Window::kNoHistoryHardwareMessage}, {3, Window::kNoPrimordialHardwareMessage}};
    // A static flag outlives the window and the test, so it is set back to true below, where the
    // same tap on theme 3 then succeeds.
    ZelDeviceManager::HasA8 = false;
    for (const Row& row : rows) {
        // Emptied for each row, since the comparison expects exactly one dialog.
        journal.dialogs.clear();
        Tap(row.theme);
        ASSERT_EQ(journal.dialogs, std::vector<std::string>{row.message});
        EXPECT_EQ(journal.dialogButtons.back(), "确认");
        EXPECT_EQ(Ticked(), 0) << "the previous choice stays";
    }
    ZelDeviceManager::HasA8 = true;
    Tap(3);
    EXPECT_EQ(Ticked(), 3);
}

TEST_F(ThemeWindowTest, HistoryAsksForItsPackOnlyWhenTheLabelIsKnownToBePending) {
    const std::string label = ZelAddressableManager::kRemoteAssetLabel_historicalPlaceItemAssets;
    // A size above 0, here 12582912 bytes, is what makes the window ask for the pack. The rows
    // below show that 0, -1 and a missing entry let the tap through.
    manager->pendingAllRemoteAssetsSize[label] = 12 * 1024 * 1024;
    Tap(2);
    ASSERT_EQ(journal.dialogs, std::vector<std::string>{"需要下载历史包才可以显示"});
    EXPECT_EQ(journal.dialogButtons.back(), "查看");
    EXPECT_EQ(Ticked(), 0) << "the old tick stays";
    // The stored action is called next, and calling an empty one would fail.
    ASSERT_TRUE(journal.dialogAction);
    journal.dialogAction();
    EXPECT_EQ(journal.downloadWindows, 1) << "the button opens the content-pack download window";

    struct Row {
        const char* what;
        bool known;
        std::int64_t bytes;
    } rows[] = {{"nothing pending", true, 0}, {"not measured yet", true, -1}, {"no entry", false, 0}};
    for (const Row& row : rows) {
        // Moves the tick back to 0 first, so that a tick on 2 afterwards must come from this row's
        // own tap.
        Tap(0);
        if (row.known)
            manager->pendingAllRemoteAssetsSize[label] = row.bytes;
        else
            manager->pendingAllRemoteAssetsSize.erase(label);
        journal.dialogs.clear();
        Tap(2);
        EXPECT_TRUE(journal.dialogs.empty()) << row.what;
        EXPECT_EQ(Ticked(), 2) << row.what;
    }
}

// Confirms without a tap, so the choice is still the theme the window opened on.
TEST_F(ThemeWindowTest, ConfirmingTheCurrentThemeClosesAllWindowsWithoutAChange) {
    Confirm();
    EXPECT_EQ(journal.closeAll, 1);
    EXPECT_TRUE(journal.toasts.empty());
    EXPECT_EQ(themes->CurrentTheme(), eEarthTheme::KnowledgeEarth);
}

TEST_F(ThemeWindowTest, ASlowSwitchToGeographyShowsItsToastHalfASecondBeforeTheChangeThenNamesTheNewTheme) {
    // No geography surfaces are built: the switch cannot be fast.
    Tap(1);
    Confirm();
    ASSERT_EQ(journal.toasts, std::vector<std::string>{Window::kSwitchingToast});
    EXPECT_EQ(themes->CurrentTheme(), eEarthTheme::KnowledgeEarth) << "the toast first";
    // Brackets the half second: after 24 frames (0.4 s) the old theme must still stand, and after
    // 12 more (0.6 s) the new one must be set.
    Eng().StepFrames(24, 1.0f / 60.0f);  // 0.4 s
    EXPECT_EQ(themes->CurrentTheme(), eEarthTheme::KnowledgeEarth);
    Eng().StepFrames(12, 1.0f / 60.0f);
    EXPECT_EQ(themes->CurrentTheme(), eEarthTheme::GeographyEarth);
    Step(kChangeFrames);
    EXPECT_EQ(journal.toasts.back(), "当前主题：地理");
    EXPECT_EQ(journal.closed, std::vector<std::string>{Window::kScreenId}) << "the window closes itself once the change ended";
    // The flag tells the window's own change from one started elsewhere, which must show no toast,
    // so it may not stay set after the change.
    EXPECT_FALSE(window->initiatedChangingTheme);
}

TEST_F(ThemeWindowTest, OtherThemesSwitchAtOnceAndAChangeStartedElsewhereClosesTheWindowWithoutAToast) {
    Tap(2);
    Confirm();
    // Read before a frame is stepped, so even a delay of one frame would fail here.
    EXPECT_EQ(themes->CurrentTheme(), eEarthTheme::HistoryEarth) << "no wait";
    Step(kChangeFrames);
    // The exact list shows that the switching toast of the slow path is missing.
    EXPECT_EQ(journal.toasts, std::vector<std::string>{"当前主题：历史"});

    journal.toasts.clear();
    journal.closed.clear();
    themes->SetTheme(eEarthTheme::PrimordialEarth);
    Step(kChangeFrames);
    EXPECT_TRUE(journal.toasts.empty());
    EXPECT_EQ(journal.closed, std::vector<std::string>{Window::kScreenId});

    // Hidden, the window asks nothing to close.
    journal.closed.clear();
    window->Hide(false);
    themes->SetTheme(eEarthTheme::KnowledgeEarth);
    Step(kChangeFrames);
    EXPECT_TRUE(journal.closed.empty());
}
