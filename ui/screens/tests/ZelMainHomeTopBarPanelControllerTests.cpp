/*
 * Drives the home screen's top bar with signals, manager events and taps, and checks which
 * buttons, texts, colours and badge it then shows. The fixture instantiates the panel from the
 * screen templates and dispatches GameSceneIsPreparingForStart before each test body. Theme,
 * heading window, globe touches and task syncs reach the bar through signals, while download sizes
 * and results come through events of the asset manager, which the tests invoke by hand. Navigation
 * listens on the far side and records what the taps send out. Services are cleared on both sides
 * of a test, so a test that needs one sets it itself.
 */
#include "ui/screens/ZelMainHomeTopBarPanelController.h"

#include "content/tests/AddressableFixture.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/ZelSignals.h"
#include "frame/ZelWindowProperties.h"
#include "ui/screens/tests/ScreenTestSupport.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::Part;
using zel::testing::TextOf;
using TopBar = ZelMainHomeTopBarPanelController;

namespace {

// Listener for the signals the buttons send. It counts calls instead of setting flags, so a button
// that dispatches twice fails the test. OpenAsNew is copied during the call, since the properties
// arrive by reference.
struct Navigation {
    std::vector<std::string> windows;
    int settings = 0, quizzes = 0, downloads = 0, dinosaurs = 0;
    bool freshSettings = false;
    void OnWindow(const std::string& id) { windows.push_back(id); }
    void OnSettings(ZelNewWindowProperties& p) {
        ++settings;
        freshSettings = p.OpenAsNew;
    }
    void OnQuiz(ZelNewWindowProperties&) { ++quizzes; }
    void OnDownload() { ++downloads; }
    void OnDinosaurs() { ++dinosaurs; }
};

class TopBarTest : public zel::testing::AddressableTest {
protected:
    void SetUp() override {
        AddressableTest::SetUp();
        zel::testing::LoadScreenTemplates();
        engine::Services::Clear();
        Start();
        canvas = zel::testing::MakeScreenCanvas();
        screen = ui::UITemplateLibrary::Get().Instantiate("Phone_Main_Home_TopBar_Panel", &canvas->GetTransform());
        ASSERT_TRUE(screen);
        bar = zel::testing::ControllerOf<TopBar>(*screen);
        // Two separate sprite objects, so that comparing the image's sprite tells the start
        // picture from the complete one. Their pixels play no part.
        bar->downloadStartSprite = std::make_shared<Sprite>(std::make_shared<Texture>(2, 2));
        bar->downloadCompleteSprite = std::make_shared<Sprite>(std::make_shared<Texture>(2, 2));
        // Sent once the bar exists and has its sprites, so that the bar can hear it. The download
        // test ends with the counterpart, GameSceneIsLeaving, after which the manager's events no
        // longer change the bar.
        Signals::Get<GameSceneIsPreparingForStart>().Dispatch();
    }
    void TearDown() override {
        // The task badge test installs a service whose lambda refers to a local of its body.
        // Clearing here keeps a later test from calling it after that local is gone.
        engine::Services::Clear();
        Screen::Reset();
        AddressableTest::TearDown();
    }
    bool Shown(const std::string& path) const { return Part(*screen, path)->IsActiveSelf(); }
    // Plays the end of a size check without a server. The listed labels are zeroed first and the
    // whole amount goes under one label, so an earlier call leaves nothing behind: Pending(5000)
    // followed by Pending(0) leaves nothing pending.
    void Pending(std::int64_t bytes) {
        for (const auto& label : manager->remoteAssetsLabels) manager->pendingAllRemoteAssetsSize[label] = 0;
        manager->pendingAllRemoteAssetsSize["geoMapMaterials"] = bytes;
        manager->checkDownloadSizeCompletedEvent.Invoke();
    }

    ui::RectTransform* canvas = nullptr;
    GameObject* screen = nullptr;
    TopBar* bar = nullptr;
};

}  // namespace

TEST_F(TopBarTest, TheThemeButtonShowsTheThemesNameInItsColours) {
    struct Row {
        eEarthTheme theme;
        const char* name;
    } rows[] = {{eEarthTheme::KnowledgeEarth, "知识"}, {eEarthTheme::GeographyEarth, "地理"}, {eEarthTheme::HistoryEarth, "历史"},
                {eEarthTheme::PrimordialEarth, "恐龙"}};
    for (const Row& row : rows) {
        Signals::Get<ThemeChangeEndedSignal>().Dispatch(row.theme);
        // The table is indexed by the numeric value of the theme, so the order of the colours must
        // match the order of the enum.
        const auto& colours = bar->themeColours[static_cast<std::size_t>(row.theme)];
        EXPECT_EQ(TextOf(*screen, "ChangeThemeButton/OutterText"), row.name);
        EXPECT_EQ(bar->changeThemeOutterBG->GetColor(), colours.outerBG) << row.name;
        EXPECT_EQ(bar->changeThemeInnerBG->GetColor(), colours.innerBG) << row.name;
        const auto& g = bar->changeThemeButtonInnerText->ColorGradient();
        EXPECT_EQ(g.topLeft, Color(1, 1, 1, 1)) << "white above";
        EXPECT_EQ(g.bottomRight, colours.innerTextGradient) << row.name;
    }
    // The loop compares the bar with its own table and would also pass if the entries were equal.
    // This rules that out for entries 0 and 3.
    EXPECT_NE(bar->themeColours[0].outerBG, bar->themeColours[3].outerBG) << "each theme its own colours";

    // A theme that ends while the bar is hidden waits for the bar's next showing.
    bar->Hide(false);
    // The loop ended on the primordial theme, so its name must still stand here, unchanged by the
    // signal sent to the hidden bar.
    Signals::Get<ThemeChangeEndedSignal>().Dispatch(eEarthTheme::GeographyEarth);
    EXPECT_EQ(TextOf(*screen, "ChangeThemeButton/OutterText"), "恐龙");
    // Showing asks for the current theme and does not replay the missed signal: the result is the
    // knowledge name, not the geography one.
    bar->Show(nullptr, false);
    EXPECT_EQ(TextOf(*screen, "ChangeThemeButton/OutterText"), "知识") << "no theme manager: the knowledge theme";
}

TEST_F(TopBarTest, ThePrimordialThemeSwapsTheQuizForTheDinosaursAndTheHeadingWindowLocksTheThemeButton) {
    ASSERT_FALSE(Shown("AllDinosaursButton"));
    // The buttons swap when the change begins, whereas the name and colours in the test above
    // follow its end.
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::PrimordialEarth);
    EXPECT_FALSE(Shown("Buttons/QuizButton"));
    EXPECT_TRUE(Shown("AllDinosaursButton"));
    // Sent while the primordial theme is in force, so a handler that took None for "some other
    // theme" would bring the quiz back and fail here.
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::None);
    EXPECT_TRUE(Shown("AllDinosaursButton")) << "not a theme: nothing changes";
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::HistoryEarth);
    EXPECT_TRUE(Shown("Buttons/QuizButton"));
    EXPECT_FALSE(Shown("AllDinosaursButton"));

    Signals::Get<HeadingWindowWhileShowing>().Dispatch();
    EXPECT_FALSE(bar->changeThemeButton->IsInteractable());
    Signals::Get<HeadingWindowWhileHiding>().Dispatch();
    EXPECT_TRUE(bar->changeThemeButton->IsInteractable());

    // Dragging the globe lets the touches through the bar.
    Signals::Get<EarthInteractionSingleTouchMovedSignal>().Dispatch();
    EXPECT_FALSE(bar->rootCanvasGroup->blocksRaycasts);
    Signals::Get<EarthInteractionSingleTouchEndedSignal>().Dispatch();
    EXPECT_TRUE(bar->rootCanvasGroup->blocksRaycasts);
}

TEST_F(TopBarTest, TheDownloadButtonFollowsThePendingContentAndTheDownload) {
    EXPECT_FALSE(Shown("Buttons/DownloadButton")) << "hidden when made";
    Pending(0);
    EXPECT_FALSE(Shown("Buttons/DownloadButton")) << "nothing pending";
    Pending(5000);
    ASSERT_TRUE(Shown("Buttons/DownloadButton"));
    EXPECT_FALSE(bar->downloadButtonAnimator->IsEnabled());
    EXPECT_EQ(bar->downloadButtonImage->GetSprite(), bar->downloadStartSprite);

    Signals::Get<DownloadRemoteAssetStartedSignal>().Dispatch();
    EXPECT_TRUE(bar->downloadButtonAnimator->IsEnabled()) << "pulses while it downloads";
    manager->downloadCompletedEvent.Invoke(false);
    EXPECT_FALSE(bar->downloadButtonAnimator->IsEnabled());
    EXPECT_EQ(bar->downloadButtonImage->GetSprite(), bar->downloadStartSprite) << "a failure offers the download again";
    // No new start comes between the failure and this success, so the result alone picks the
    // sprite.
    manager->downloadCompletedEvent.Invoke(true);
    EXPECT_EQ(bar->downloadButtonImage->GetSprite(), bar->downloadCompleteSprite);
    // A zero total kept the button hidden at the top of the test. After a finished download the
    // same zero must leave it visible until the user confirms.
    Pending(0);
    EXPECT_TRUE(Shown("Buttons/DownloadButton")) << "only the confirmation hides it";
    Signals::Get<DownloadRemoteAssetWindowConfirmDownloadedButtonClickedSignal>().Dispatch();
    EXPECT_FALSE(Shown("Buttons/DownloadButton"));

    // Once the scene leaves, the manager's events no longer reach the bar.
    Signals::Get<GameSceneIsLeaving>().Dispatch();
    // The same call made the button appear earlier, so its staying hidden shows that the bar has
    // let go of the event.
    Pending(5000);
    EXPECT_FALSE(Shown("Buttons/DownloadButton"));
}

TEST_F(TopBarTest, TheTaskBadgeCountsTheDoableTasksOfASignedInUser) {
    Signals::Get<TasksSyncedSignal>().Dispatch();
    EXPECT_FALSE(Shown("Buttons/SettingButton/TaskNumberIndicator")) << "a guest never sees it";
    std::optional<int> doable;
    // The lambda captures by reference, so each row changes the answer by assigning doable before
    // the next sync.
    engine::Services::Set(&ZelMainHomeTopBarPanelServices::doableTaskCount, [&] { return doable; });
    // The order of the rows matters. The number stops at 3, so 5 shows "3"; a count of 0 or no
    // count hides the badge but leaves its text, which is why the last two rows still expect the
    // "3" of the row before.
    struct Row {
        std::optional<int> count;
        bool shown;
        const char* number;
    } rows[] = {{2, true, "2"}, {1, true, "1"}, {3, true, "3"}, {5, true, "3"}, {0, false, "3"}, {std::nullopt, false, "3"}};
    for (const Row& row : rows) {
        doable = row.count;
        Signals::Get<TasksSyncedSignal>().Dispatch();
        EXPECT_EQ(Shown("Buttons/SettingButton/TaskNumberIndicator"), row.shown) << row.count.value_or(-1);
        EXPECT_EQ(TextOf(*screen, "Buttons/SettingButton/TaskNumberIndicator/Number"), row.number) << row.count.value_or(-1);
    }
}

TEST_F(TopBarTest, EachButtonDispatchesItsNavigation) {
    Navigation heard;
    Signals::Get<NavigateToWindowSignal>().AddListener(&heard, &Navigation::OnWindow);
    Signals::Get<NavigateToMainSettingSignal>().AddListener(&heard, &Navigation::OnSettings);
    Signals::Get<NavigateToQuizEntranceWindowSignal>().AddListener(&heard, &Navigation::OnQuiz);
    Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().AddListener(&heard, &Navigation::OnDownload);
    Signals::Get<NavigateToPrimordialDinosaurItemWindowSignal>().AddListener(&heard, &Navigation::OnDinosaurs);
    // Makes the download button visible, so that it can be tapped below.
    Pending(100);
    // The quiz and dinosaur buttons are not shown together. Four buttons are tapped under this
    // theme, and the quiz after switching to another.
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::PrimordialEarth);
    for (const char* path : {"ChangeThemeButton", "Buttons/SettingButton", "Buttons/DownloadButton", "AllDinosaursButton"})
        zel::testing::Tap(Eng(), *screen, path);
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::KnowledgeEarth);
    zel::testing::Tap(Eng(), *screen, "Buttons/QuizButton");
    // Compares the whole list, so a window request sent by one of the other four taps would fail
    // too.
    EXPECT_EQ(heard.windows, std::vector<std::string>{"Main_ThemeSelect_Window"});
    EXPECT_EQ(heard.settings, 1);
    EXPECT_TRUE(heard.freshSettings) << "the settings open afresh";
    EXPECT_EQ(heard.quizzes, 1);
    EXPECT_EQ(heard.downloads, 1);
    EXPECT_EQ(heard.dinosaurs, 1);
}
