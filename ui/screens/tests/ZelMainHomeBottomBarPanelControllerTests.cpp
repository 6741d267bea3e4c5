/*
 * Runs the bottom bar controller on the phone template and watches both ends: signals and taps go
 * in, visible parts and outgoing signals come out. The outgoing ones are gathered in one Heard
 * record, so a test can check what the bar asked of the rest of the app. Theme signals choose the
 * section and map mode signals the selector within it, so tests that work in a section send its
 * theme first. Static device flags and the manager's pack sizes decide which map modes may start.
 */
#include "ui/screens/ZelMainHomeBottomBarPanelController.h"

#include "content/tests/AddressableFixture.h"
#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelConstants.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "ui/widgets/ZelHorizontalSelector.h"
#include "ui/screens/tests/ScreenTestSupport.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::Part;
using zel::testing::PartComponent;
using zel::testing::TextOf;
using BottomBar = ZelMainHomeBottomBarPanelController;

namespace {

// Plays the part of the app's listeners: each handler only stores or counts. A dialog is stored as
// a copy, so its button action can still be run after the signal has returned.
struct Heard {
    std::vector<ZelOverlayMessageWindowProperties> dialogs;
    std::vector<std::string> toasts, achievements;
    std::vector<int> months, years;
    int downloadWindows = 0, miniGames = 0, timelines = 0;
    std::vector<ZelMainKnowledgeItemWindowProperties::eItemWindowType> itemWindows;
    void OnDialog(ZelOverlayMessageWindowProperties& p) { dialogs.push_back(p); }
    void OnToast(const std::string& t) { toasts.push_back(t); }
    void OnAchievement(const std::string& id, const std::string& item) { achievements.push_back(id + ":" + item); }
    void OnMonth(int m) { months.push_back(m); }
    void OnYear(int y) { years.push_back(y); }
    void OnDownloadWindow() { ++downloadWindows; }
    void OnMiniGame() { ++miniGames; }
    void OnTimeline() { ++timelines; }
    void OnItemWindow(ZelMainKnowledgeItemWindowProperties& p) { itemWindows.push_back(p.windowType); }
};

class BottomBarTest : public zel::testing::AddressableTest {
protected:
    // The listeners are added once the bar exists, so nothing sent while it is built is recorded.
    // Every pack gets a pending size of 0, which counts as downloaded; the pack test puts a size
    // back.
    void SetUp() override {
        AddressableTest::SetUp();
        zel::testing::LoadScreenTemplates();
        Start();
        canvas = zel::testing::MakeScreenCanvas();
        screen = ui::UITemplateLibrary::Get().Instantiate("Phone_Main_Home_BottomBar_Panel", &canvas->GetTransform());
        ASSERT_TRUE(screen);
        bar = zel::testing::ControllerOf<BottomBar>(*screen);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&heard, &Heard::OnDialog);
        Signals::Get<ShowToastMessagePanelSignal>().AddListener(&heard, &Heard::OnToast);
        Signals::Get<AchievementViewAllItemsJustViewedSignal>().AddListener(&heard, &Heard::OnAchievement);
        Signals::Get<TwelveMonthsSelectorIndexChangedSignal>().AddListener(&heard, &Heard::OnMonth);
        Signals::Get<HistoryAtlasSelectorIndexChangedSignal>().AddListener(&heard, &Heard::OnYear);
        Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().AddListener(&heard, &Heard::OnDownloadWindow);
        Signals::Get<NavigateToMiniGameSelectionWindowSignal>().AddListener(&heard, &Heard::OnMiniGame);
        Signals::Get<NavigateToHistoryTimelineWindowSignal>().AddListener(&heard, &Heard::OnTimeline);
        Signals::Get<NavigateToKnowledgeItemWindowSignal>().AddListener(&heard, &Heard::OnItemWindow);
        for (const auto& label : manager->remoteAssetsLabels) manager->pendingAllRemoteAssetsSize[label] = 0;
    }
    void TearDown() override {
        Screen::Reset();
        AddressableTest::TearDown();
    }
    bool Shown(const std::string& path) const { return Part(*screen, "Bar/" + path)->IsActiveSelf(); }
    bool ModeButtonsInteractable() const {
        for (auto* b : bar->modeButtons)
            if (!b->IsInteractable()) return false;
        return true;
    }

    ui::RectTransform* canvas = nullptr;
    GameObject* screen = nullptr;
    BottomBar* bar = nullptr;
    Heard heard;
};

}  // namespace

TEST_F(BottomBarTest, EachThemeShowsItsOwnSection) {
    struct Row {
        eEarthTheme theme;
        bool knowledge, geography, history, primordial;
    } rows[] = {{eEarthTheme::KnowledgeEarth, true, false, false, false},
                {eEarthTheme::GeographyEarth, false, true, false, false},
                {eEarthTheme::HistoryEarth, false, false, true, false},
                {eEarthTheme::PrimordialEarth, false, false, false, true},
                {eEarthTheme::None, false, false, false, true}};  // not a theme: nothing changes
    // The rows build on each other: None comes last and has to leave the section of the row before
    // it, PrimordialEarth, on screen.
    for (const Row& row : rows) {
        Signals::Get<ThemeChangeBeganSignal>().Dispatch(row.theme);
        const int t = static_cast<int>(row.theme);
        EXPECT_EQ(Shown("KnowledgeRoot"), row.knowledge) << t;
        EXPECT_EQ(Shown("GeographyRoot"), row.geography) << t;
        EXPECT_EQ(Shown("HistoryRoot"), row.history) << t;
        EXPECT_EQ(Shown("PrimordialRoot"), row.primordial) << t;
        EXPECT_TRUE(Shown("MiniGameButton")) << t;
    }
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::KnowledgeEarth);
    ASSERT_TRUE(Application::IsAndroid()) << "the test engine plays an Android device";
    EXPECT_TRUE(Shown("KnowledgeRoot/SpeechButton"));
    // Hiding the speech button is the work of Show(), not of the theme change, which is why it is
    // still visible in the line before.
    bar->Show(nullptr, false);
    EXPECT_FALSE(Shown("KnowledgeRoot/SpeechButton")) << "no speech search on Android";
    EXPECT_TRUE(Shown("KnowledgeRoot/CategoryButton"));
    // "模型" opens the item list of every place with a model.
    zel::testing::Tap(Eng(), *screen, "Bar/KnowledgeRoot/ModelsButton");
    EXPECT_EQ(heard.itemWindows, std::vector{ZelMainKnowledgeItemWindowProperties::eItemWindowType::ModelItems});

    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::HistoryEarth);
    EXPECT_FALSE(Shown("HistoryRoot/YearSelector")) << "until the atlas asks for a year";
    zel::testing::Tap(Eng(), *screen, "Bar/HistoryRoot/TimelineButton");
    zel::testing::Tap(Eng(), *screen, "Bar/MiniGameButton");
    EXPECT_EQ(heard.timelines, 1);
    EXPECT_EQ(heard.miniGames, 1);
}

// Two checks guard these modes in order: the hardware first, then the geography pack. A failed
// check ends with a dialog, so the absence of a toast tells that no mode change was begun.
TEST_F(BottomBarTest, PackModesNeedCapableHardwareAndTheDownloadedGeographyPack) {
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::GeographyEarth);
    ZelDeviceManager::HasA8 = false;
    for (auto mode : {eGeographyEarthMode::NightMapMode, eGeographyEarthMode::WaterMapMode, eGeographyEarthMode::TwelveMonthsMapMode})
        bar->OnGeographyEarthModeButtonClicked(mode);
    ASSERT_EQ(heard.dialogs.size(), 3u);
    EXPECT_EQ(heard.dialogs[0].message, "此设备硬件不支持这些模式。");
    EXPECT_TRUE(heard.toasts.empty()) << "nothing else happens";
    EXPECT_TRUE(ModeButtonsInteractable());

    ZelDeviceManager::HasA8 = true;
    // A size above 0 still pending marks the pack as not downloaded.
    manager->pendingAllRemoteAssetsSize["geoPlacesAssets"] = 1000;
    bar->OnGeographyEarthModeButtonClicked(eGeographyEarthMode::NightMapMode);
    ASSERT_EQ(heard.dialogs.size(), 4u);
    EXPECT_EQ(heard.dialogs[3].leftButtonText, "查看");
    EXPECT_TRUE(heard.toasts.empty());
    // Runs the stored action as a press of the dialog's left button would.
    heard.dialogs[3].leftButtonAction();
    EXPECT_EQ(heard.downloadWindows, 1) << "查看 opens the content-pack window";

    // Political and satellite skip both checks: a toast, then the mode change after half a second.
    zel::testing::Tap(Eng(), *screen, "Bar/GeographyRoot/ModeButtons/PoliticalModeButton");
    EXPECT_EQ(heard.toasts, std::vector<std::string>{"切换至行政地图"});
    EXPECT_FALSE(ModeButtonsInteractable()) << "until the mode change ends";
    // The test sends the end itself, so it need not run the mode change; this is what unlocks the
    // buttons again.
    Signals::Get<GeographyEarthModeChangeEndedSignal>().Dispatch(eGeographyEarthMode::PoliticalMapMode);
    EXPECT_TRUE(ModeButtonsInteractable());
    EXPECT_TRUE(Shown("GeographyRoot/ModeButtons/PoliticalModeButton/SelectedBorderImage"));
    EXPECT_FALSE(Shown("GeographyRoot/ModeButtons/NightModeButton/SelectedBorderImage"));
}

TEST_F(BottomBarTest, TheTwelveMonthsMapStartsAtTheLocalMonthWithItsSolarTerms) {
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::GeographyEarth);
    // Replaces the clock, so the result does not depend on the day of the run; it has to be set
    // before the mode begins. localMonth counts from 1 and the selector from 0, so March, 3,
    // becomes index 2.
    bar->localMonth = [] { return 3; };
    Signals::Get<GeographyEarthModeChangeBeganSignal>().Dispatch(eGeographyEarthMode::TwelveMonthsMapMode);
    EXPECT_TRUE(Shown("GeographyRoot/TwelveMonthsSelector"));
    EXPECT_TRUE(Shown("GeographyRoot/SolarTermRow"));
    EXPECT_EQ(bar->twelveMonthsSelector->index, 2);
    EXPECT_EQ(TextOf(*screen, "Bar/GeographyRoot/SolarTermRow/SolarTerm1Button/Label"), "惊蛰");
    EXPECT_EQ(TextOf(*screen, "Bar/GeographyRoot/SolarTermRow/SolarTerm2Button/Label"), "春分");
    ASSERT_FALSE(heard.months.empty()) << "the jump tells the globe";
    EXPECT_EQ(heard.months.back(), 2);

    // Jumping without animation still sends the month signal.
    bar->twelveMonthsSelector->SetIndexWithoutAnimation(11);
    EXPECT_EQ(heard.months.back(), 11);
    // The button number is 0 or 1 within the month. With two terms a month, December's second is
    // 11 * 2 + 1 = 23, the last of the 24 terms.
    bar->OnSolarTermButtonClicked(1);
    ASSERT_FALSE(heard.dialogs.empty());
    EXPECT_EQ(heard.dialogs.back().title, ZelConstants::solarTermsList.back());
    EXPECT_EQ(heard.dialogs.back().message, ZelConstants::solarTermsExplanationList.back());
    EXPECT_EQ(heard.achievements.back(), "ACHV_GEO_ALL_SOLAR_TERMS:" + ZelConstants::solarTermsList.back());

    // "›" in December goes round to January, sliding the new month in from the right.
    auto* label = zel::testing::PartComponent<ui::RichText>(*screen, "Bar/GeographyRoot/TwelveMonthsSelector/Text");
    auto* helper = zel::testing::PartComponent<ui::RichText>(*screen, "Bar/GeographyRoot/TwelveMonthsSelector/Text Helper");
    Signals::Get<GeographyEarthModeChangeEndedSignal>().Dispatch(eGeographyEarthMode::TwelveMonthsMapMode);
    zel::testing::Tap(Eng(), *screen, "Bar/GeographyRoot/TwelveMonthsSelector/Forward");
    EXPECT_EQ(bar->twelveMonthsSelector->index, 0);
    EXPECT_EQ(heard.months.back(), 0);
    // Two texts take part: the label carries the new month at once, before it has moved, and the
    // helper keeps the old one for the way out.
    EXPECT_EQ(label->GetText(), "1月");
    EXPECT_EQ(helper->GetText(), "12月") << "the old month slides out";
    EXPECT_EQ(TextOf(*screen, "Bar/GeographyRoot/SolarTermRow/SolarTerm1Button/Label"), "小寒");
    // 6 frames are 0.1 s, in the middle of the slide; the 30 more below bring it to 0.6 s, by when
    // it has come to rest.
    Frame(6);
    EXPECT_GT(label->GetRectTransform()->AnchoredPosition().x, 1.0f) << "on its way in from the right";
    EXPECT_LT(label->GetColor().a, 1.0f);
    EXPECT_LT(helper->GetRectTransform()->AnchoredPosition().x, -1.0f) << "the old month leaves to the left";
    Frame(30);
    EXPECT_FLOAT_EQ(label->GetRectTransform()->AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(label->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(helper->GetColor().a, 0.0f);
    // And "‹" in January back to December, from the left.
    Signals::Get<GeographyEarthModeChangeEndedSignal>().Dispatch(eGeographyEarthMode::TwelveMonthsMapMode);
    zel::testing::Tap(Eng(), *screen, "Bar/GeographyRoot/TwelveMonthsSelector/Previous");
    EXPECT_EQ(bar->twelveMonthsSelector->index, 11);
    EXPECT_EQ(heard.months.back(), 11);
    Frame(6);
    // The mirror image of the step forward: a negative x means that the label comes in from the
    // left.
    EXPECT_LT(label->GetRectTransform()->AnchoredPosition().x, -1.0f);

    Signals::Get<GeographyEarthModeChangeBeganSignal>().Dispatch(eGeographyEarthMode::NightMapMode);
    EXPECT_FALSE(Shown("GeographyRoot/TwelveMonthsSelector"));
    EXPECT_FALSE(Shown("GeographyRoot/SolarTermRow"));
}

TEST_F(BottomBarTest, TheYearSelectorHoldsTheAtlasYearsAndOneMoreAndFollowsTheAtlas) {
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::HistoryEarth);
    // The years arrive as text, a minus sign meaning BC: -221 becomes 公元前221年. The bar adds one
    // entry of its own at the end, so two years make three.
    Signals::Get<HistoryAtlasDatabaseLoadedSignal>().Dispatch(std::vector<std::string>{"-221", "1000"});
    ASSERT_EQ(bar->historyYearSelector->itemList.size(), 3u);
    EXPECT_EQ(bar->historyYearSelector->itemList[0].itemTitle, "公元前221年");
    EXPECT_EQ(bar->historyYearSelector->itemList[1].itemTitle, "1000年");
    EXPECT_EQ(bar->historyYearSelector->itemList[2].itemTitle, "1897 - 1969");

    // This name stands for no year to show, so the selector stays hidden although an index comes
    // with it. The same index 1 with the name 1000 opens it.
    Signals::Get<HistoryAtlasWantToNavigateToDisplayYearSignal>().Dispatch(std::string("HistoryAtlasInitialEmptyDisplayYears"), 1);
    EXPECT_FALSE(Shown("HistoryRoot/YearSelector"));
    Signals::Get<HistoryAtlasWantToNavigateToDisplayYearSignal>().Dispatch(std::string("1000"), 1);
    EXPECT_TRUE(Shown("HistoryRoot/YearSelector"));
    // A second's worth of frames lets the selector reach the year before the index is read.
    Frame(60);
    EXPECT_EQ(bar->historyYearSelector->index, 1);
    ASSERT_FALSE(heard.years.empty());
    EXPECT_EQ(heard.years.back(), 1);
}

TEST_F(BottomBarTest, TheBarDimsWhileTheGlobeLiesBehindItAndComesBack) {
    bool globe = true;
    // Captures globe by reference, so setting the variable later changes what the bar finds behind
    // it without replacing the function.
    bar->globeAtScreenPoint = [&](Vec2) { return globe; };
    bar->UpdateOnZoomLevelChanged(2, 1);
    // The status turns to hiding within the call, before a frame has run; the alpha gets to its
    // end over the frames that follow, and the status then becomes hidden.
    EXPECT_EQ(bar->bottomBarStatus, BottomBar::eBottomBarStatus::hiding);
    Frame(66);  // 1.1 s
    // Dimmed to 0.4, not to 0: a bar whose status is hidden can still be seen.
    EXPECT_NEAR(bar->rootCanvasGroup->alpha, 0.4f, 1e-3f);
    EXPECT_EQ(bar->bottomBarStatus, BottomBar::eBottomBarStatus::hidden);
    EXPECT_FALSE(bar->zoomlevelChangeDoRaycastRoutine.IsRunning()) << "the checks stop after 0.7 s";

    globe = false;
    // A new zoom change is needed for the bar to notice: the checks from the last one have
    // stopped, so setting globe alone would change nothing.
    bar->UpdateOnZoomLevelChanged(1, 2);
    Frame(66);
    EXPECT_NEAR(bar->rootCanvasGroup->alpha, 1.0f, 1e-3f);
    EXPECT_EQ(bar->bottomBarStatus, BottomBar::eBottomBarStatus::shown);
}
