// The details windows of the sample content in the running app (a pad at 1280 x 720): the picture
// or the live mini model, the narration with its highlighted line across a language switch and a
// trip to the full-screen view, previous and next wrapping, the country's pages and clock, and the
// windows of geography places, dinosaurs, historical places and primordial map events.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "AppFixture.h"
#include "audio/ZelSoundManager.h"
#include "content/ZelAddressableManager.h"
#include "engine/assets/ContentHostBuilder.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "engine/testing/TempFolder.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "audio/ZelVocalTextDisplayManager.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelSignals.h"
#include "history/ZelPrimordialEarthManager.h"
#include "engine/scene/RenderTexture.h"
#include "interaction/ZelTurnTableManager.h"
#include "knowledge/ZelMainKnowledgeFullScreenTurnTableWindowController.h"
#include "knowledge/ZelMainDinosaurPlaceDetailsWindowController.h"
#include "knowledge/ZelMainGeoPlaceDetailsWindowController.h"
#include "knowledge/ZelMainHistoricalPlaceDetailsWindowController.h"
#include "knowledge/ZelMainKnowledgeCountryDetailsWindowController.h"
#include "knowledge/ZelMainKnowledgePlaceDetailsWindowController.h"
#include "knowledge/ZelMainPrimordialMapEventDetailsWindowController.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/widgets/ZelTabWidget.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Runs the app on the sample content, opens details windows by dispatching the same navigation
// signals the app listens to, and compares what the controllers' labels, buttons and images show
// with the records behind them. The fixture starts the app, gets the packs and closes what the
// start brought up; its helpers then dispatch a signal, step frames and look up the window's
// controller. Simulated time moves only when a test steps the engine, so a check on something that
// loads or animates comes after StepFrames or RunUntil. The gate fixture further down leaves out
// the automatic start, because its tests must choose a content host first.
std::string Id(const char* universal) { return UIFrameExtensions::DeviceSpecificId(universal); }

// The highlight is recognised by its markup: the name of the highlight font material must occur in
// the label's text. A null label or an absent display manager answers false.
bool Highlighted(const ui::TextGraphic* label) {
    return label && ZelVocalTextDisplayManager::Instance &&
           label->GetText().find(ZelVocalTextDisplayManager::Instance->highlightFontMaterialName) != std::string::npos;
}

// Google Test makes a new fixture object for each test, so each one has its own engine, data
// folder and narration state, and nothing a test opens or plays reaches the next.
class AppDetailsWindows : public zel::testing::AppFixture {
protected:
    // The content host the run reads; the sample's unless a test names another first.
    std::string contentHost;
    // The order matters: DownloadContentPacks answers false while ZelAddressableManager has no
    // instance, so the app has to be up before the packs are asked for.
    void SetUp() override {
        Start();
        DownloadThePacks();
    }
    // The sample content host's packs, fetched as the download window does: pictures and narration
    // of every item are then here, and the download gate opens.
    void DownloadThePacks() {
        ASSERT_TRUE(DownloadContentPacks());
        // Whatever came up during the download is closed, so that a test begins without another
        // window over its own.
        frame->CloseAllWindows(false);
        engine->StepFrames(10, 1.0f / 60.0f);
    }
    // SetUp calls this for the ordinary tests; the gate's tests call it themselves once
    // contentHost is set, since a later change would miss the scene registration.
    void Start() {
        std::string error;
        // StartApp runs this callback after it has made the engine and the sample settings
        // current, but before it registers the scenes. Both the content host and the renderer have
        // to be in place by then.
        StartApp([&] {
            if (!contentHost.empty()) {
                // The current settings already hold the sample values with the web service moved
                // to this machine. Changing a copy and putting it back keeps those and replaces
                // only the content host.
                Settings settings = Settings::Current();
                settings.Set("contentHost", contentHost);
                Settings::SetCurrent(settings);
            }
            // 1280 by 720 is wider than tall, so the device plays a pad, and Id() has to name the
            // pad's screens.
            host = RenderHost::Create({false, 1280, 720, "test"}, &error);
        });
        // Checked here and not inside the callback, because ASSERT leaves only the function it
        // stands in: within the lambda it would end the lambda and let Start() go on.
        ASSERT_TRUE(host) << error;
        ASSERT_TRUE(StartGlobeScene());
        engine->StepFrames(30, 1.0f / 60.0f);
        // The frame wanted is the one that has the settings window registered for this device;
        // other UIFrame objects may exist. If several matched, the last one found would be kept.
        for (UIFrame* f : Engine::Get().FindAll<UIFrame>(true))
            if (f->IsScreenRegistered(Id("Main_Settings_Window"))) frame = f;
        ASSERT_TRUE(frame);
        frame->CloseAllWindows(false);
        // 120 frames of 1/60 s are two simulated seconds, time for further start windows to come
        // up. The second close takes those away too.
        engine->StepFrames(120, 1.0f / 60.0f);
        frame->CloseAllWindows(false);
        engine->StepFrames(2, 1.0f / 60.0f);
        data = ZelPersistentDataManager::Instance;
        ASSERT_TRUE(data);
    }
    // The fixture lets go of its render host while the engine still exists; StopApp then destroys
    // the engine. From there on frame and data must not be used.
    void TearDown() override {
        host.reset();
        StopApp();
    }
    // Finds the controller by its type, whether or not its window is on screen, so tests check
    // IsVisible() as well where that matters.
    template <class C>
    static C* Window() {
        return Engine::Get().FindFirst<C>(true);
    }
    // Without a sound manager the answer is Stopped, so waiting for PlayingDescCN also waits for
    // the manager to be there.
    ePlayVocalStatus Status() const { return ZelSoundManager::Instance ? ZelSoundManager::Instance->VocalStatus() : ePlayVocalStatus::Stopped; }
    // Invokes the button's handler directly, with no touch and no hit test, so it works even where
    // something covers the button. The two frames let the handler's effects reach the window
    // before the next check.
    void Click(ui::Button* button) {
        ASSERT_TRUE(button);
        button->onClick.Invoke();
        engine->StepFrames(2, 1.0f / 60.0f);
    }
    // Dispatches what a title bar's arrows send. The window passed along says whose bar was
    // pressed, and forward chooses next over previous.
    void Step(IWindowController& window, bool forward) {
        Signals::Get<TitleNavigationButtonClickedSignal>().Dispatch(&window, forward);
        // The next place's pack is asked for in real time: the frames wait for that transfer.
        int frames = 0;
        // The condition only counts its own calls. RunUntil asks it before each frame: calls 1 to
        // 60 answer false and let a frame run, call 61 answers true, so exactly 60 frames pass,
        // one simulated second. Plain StepFrames(60) would take the same frames without waiting
        // for the transfers.
        RunUntil([&] { return ++frames > 60; }, 61);
    }
    // The false goes with a hidden return button, which the first test checks; the dinosaur window
    // is opened with true and is expected to show its button.
    ZelMainKnowledgePlaceDetailsWindowController* OpenPlace(ZelPlaceData& place) {
        ZelMainKnowledgePlaceDetailsWindowProperties p(place, false);
        Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().Dispatch(p);
        engine->StepFrames(60, 1.0f / 60.0f);
        return Window<ZelMainKnowledgePlaceDetailsWindowController>();
    }
    ZelMainKnowledgeCountryDetailsWindowController* OpenCountry(ZelCountryPlaceData& country) {
        ZelMainKnowledgeCountryDetailsWindowProperties p(country, false);
        Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().Dispatch(p);
        engine->StepFrames(60, 1.0f / 60.0f);
        return Window<ZelMainKnowledgeCountryDetailsWindowController>();
    }

    std::shared_ptr<RenderHost> host;
    // Borrowed pointers, set by Start(); the objects belong to the running app and go with it in
    // StopApp().
    UIFrame* frame = nullptr;
    ZelPersistentDataManager* data = nullptr;
};

// A place with a model opens on the live model; the 3D button swaps it for the picture and back.
TEST_F(AppDetailsWindows, AWonderWithAModelShowsItsMiniModelAndSwitchesToItsPicture) {
    ZelWonderPlaceData* wall = data->GetWonder("GreatWall");
    ASSERT_TRUE(wall && wall->ModelData);
    auto* window = OpenPlace(*wall);
    ASSERT_TRUE(window && window->IsVisible());
    EXPECT_EQ(window->titleTextLine1->GetText(), wall->NameCN);
    EXPECT_EQ(window->titleTextLine2->GetText(), wall->nameEN);
    EXPECT_FALSE(window->returnButton->GetGameObject().IsActiveSelf()) << "opened from the globe";
    ASSERT_TRUE(ZelTurnTableManager::Instance);
    // The live model reaches the window as this render texture, so comparing texture pointers
    // tells the model from the still picture.
    const auto model = ZelTurnTableManager::Instance->placeDetailsMenuMiniWindowRenderTexture->ColorTexture();
    EXPECT_EQ(window->currentContentImageType(), ZelMainKnowledgePlaceDetailsWindowController::eContentImageType::Mini3DTurntable);
    ASSERT_TRUE(RunUntil([&] { return window->contentImage->GetTexture() == model; }));
    EXPECT_TRUE(window->toggle3DModelButton->GetGameObject().IsActiveSelf());

    Click(window->toggle3DModelButton);
    // The first half of the condition matters: while the picture loads the texture may be null,
    // which also differs from the model but is not yet the picture.
    ASSERT_TRUE(RunUntil([&] { return window->contentImage->GetTexture() && window->contentImage->GetTexture() != model; }));
    EXPECT_EQ(window->currentContentImageType(), ZelMainKnowledgePlaceDetailsWindowController::eContentImageType::Image);
    EXPECT_FALSE(window->doEntranceAnimation) << "the entrance zoom played once, at the fresh opening";
    Click(window->toggle3DModelButton);
    EXPECT_TRUE(RunUntil([&] { return window->contentImage->GetTexture() == model; }));

    // The box is 16 by 10 at its width.
    const ui::Rect box = window->contentImageParentRT->GetRect();
    // 10 / 16 is 0.625: a box 640 wide must be 400 high, give or take one unit for rounding in the
    // layout.
    EXPECT_NEAR(box.height, box.width * 0.625f, 1.0f);
}

// A place without a model shows its picture and no 3D button; its English text brings the translate button.
TEST_F(AppDetailsWindows, APlaceWithoutAModelShowsItsPictureAndNoThreeDButton) {
    ZelPlaceData* colosseum = data->GetWonder("Colosseum");
    ASSERT_TRUE(colosseum);
    // Guards the premise of the test: if the sample content gave this place a model, the run would
    // stop here and not at a misleading check further down.
    ASSERT_FALSE(colosseum->ModelData);
    auto* window = OpenPlace(*colosseum);
    ASSERT_TRUE(window);
    EXPECT_TRUE(RunUntil([&] { return window->contentImage->GetTexture() != nullptr; })) << "knowplace_Colosseum_image";
    EXPECT_FALSE(window->toggle3DModelButton->GetGameObject().IsActiveSelf());
    // The expectation follows the record, so the check holds whether or not the content has an
    // English description.
    EXPECT_EQ(window->translateButton->GetGameObject().IsActiveSelf(), !colosseum->DescriptionEN.empty());
}

// The spoken line is highlighted; in the other language nothing is; back in Chinese while the
// narration still plays the highlight comes back.
TEST_F(AppDetailsWindows, TheSpokenLineIsHighlightedAndALanguageSwitchStopsAndRestartsIt) {
    ZelPlaceData* wall = data->GetWonder("GreatWall");
    ASSERT_TRUE(wall);
    auto* window = OpenPlace(*wall);
    ASSERT_TRUE(window);
    Click(window->readDescriptionButton);
    // The narration starts some frames after the click, and the highlight needs a line being
    // spoken, so the two are awaited in this order.
    ASSERT_TRUE(RunUntil([&] { return Status() == ePlayVocalStatus::PlayingDescCN; }));
    ASSERT_TRUE(RunUntil([&] { return Highlighted(window->descriptionCnText); }));

    Click(window->translateButton);
    EXPECT_FALSE(window->DescIsChinese());
    EXPECT_TRUE(window->descriptionEnText->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(window->descriptionCnText->GetGameObject().IsActiveSelf());
    // Two simulated seconds give a highlight that follows the Chinese narration the chance to
    // appear wrongly in the English text before its absence is checked.
    engine->StepFrames(120, 1.0f / 60.0f);
    EXPECT_EQ(Status(), ePlayVocalStatus::PlayingDescCN) << "the Chinese narration goes on";
    EXPECT_FALSE(Highlighted(window->descriptionEnText)) << "the English text is not what is spoken";

    Click(window->translateButton);
    EXPECT_TRUE(RunUntil([&] { return Highlighted(window->descriptionCnText); }));

    // The read button stops the narration and puts the plain text back.
    Click(window->readDescriptionButton);
    EXPECT_TRUE(RunUntil([&] { return Status() == ePlayVocalStatus::Stopped; }));
    engine->StepFrames(10, 1.0f / 60.0f);
    EXPECT_FALSE(Highlighted(window->descriptionCnText));
}

// Going full screen keeps the narration and the model; the window comes back as it was. Leaving
// for good stops the narration.
TEST_F(AppDetailsWindows, BackFromTheFullScreenViewTheModelShowsAgainAndTheNarrationGoesOn) {
    ZelPlaceData* wall = data->GetWonder("GreatWall");
    ASSERT_TRUE(wall);
    auto* window = OpenPlace(*wall);
    ASSERT_TRUE(window);
    Click(window->readDescriptionButton);
    ASSERT_TRUE(RunUntil([&] { return Status() == ePlayVocalStatus::PlayingDescCN; }));

    int fullScreenRequests = 0;
    // This listener stands beside the app's own, so the request is counted and inspected here
    // while the full-screen view still opens.
    Signals::Get<KnowledgePlaceTurnTableFullScreenStartedSignal>().AddListener(window, [&](ZelMainKnowledgeFullScreenTurnTableWindowProperties& p) {
        ++fullScreenRequests;
        EXPECT_EQ(p.placeData, wall);
        EXPECT_TRUE(p.descIsChinese);
    });
    Click(window->toggleFullScreenButton);
    EXPECT_EQ(fullScreenRequests, 1);
    // The full-screen view stands over the window; its exit button brings the window back.
    engine->StepFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(window->IsVisible());
    // The cast checks two things at once: a window is current, and it is the full-screen one. Any
    // other type gives null and ends the test at the next line.
    auto* full = dynamic_cast<ZelMainKnowledgeFullScreenTurnTableWindowController*>(frame->CurrentWindow());
    ASSERT_TRUE(full && full->exitButton);
    EXPECT_EQ(Status(), ePlayVocalStatus::PlayingDescCN);
    Click(full->exitButton);
    engine->StepFrames(30, 1.0f / 60.0f);
    ASSERT_TRUE(window->IsVisible());
    EXPECT_EQ(window->currentContentImageType(), ZelMainKnowledgePlaceDetailsWindowController::eContentImageType::Mini3DTurntable);
    // The kind of image shown and the kind requested are separate fields; after the return the
    // model must be showing with no request left over.
    EXPECT_EQ(window->requestContentImageType, ZelMainKnowledgePlaceDetailsWindowController::eContentImageType::None);
    EXPECT_EQ(Status(), ePlayVocalStatus::PlayingDescCN);
    EXPECT_TRUE(RunUntil([&] { return Highlighted(window->descriptionCnText); })) << "the highlight catches up";

    Click(window->closeButton);
    engine->StepFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(Status(), ePlayVocalStatus::Stopped);
}

// Next on the last place of the category opens the first, previous on the first the last.
TEST_F(AppDetailsWindows, NextAndPreviousWrapAroundThePlacesOfTheCategory) {
    const auto* wonders = data->GetOrderedPlacesByCategory(eZelPlaceCategory::Wonder);
    // With only two places, next and previous from the last would both give the first, and the
    // steps could not show that the direction is kept. More than two tells them apart.
    ASSERT_TRUE(wonders && wonders->size() > 2);
    auto* window = OpenPlace(*wonders->back());
    ASSERT_TRUE(window);
    Step(*window, true);
    EXPECT_EQ(window->titleTextLine1->GetText(), wonders->front()->NameCN);
    Step(*window, false);
    EXPECT_EQ(window->titleTextLine1->GetText(), wonders->back()->NameCN);
    // Another window's title bar moves nothing.
    Signals::Get<TitleNavigationButtonClickedSignal>().Dispatch(nullptr, true);
    // A signal accepted by mistake would need some frames to change the title, so the unchanged
    // title is checked only after these.
    engine->StepFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(window->titleTextLine1->GetText(), wonders->back()->NameCN);
}

TEST_F(AppDetailsWindows, ChinasWindowShowsItsFactsPagesAndItsCapitalsClock) {
    ZelCountryPlaceData* china = data->GetCountryByEnglishName("China");
    ASSERT_TRUE(china);
    auto* window = OpenCountry(*china);
    ASSERT_TRUE(window && window->IsVisible());
    EXPECT_EQ(window->titleTextLine1->GetText(), "中国");
    EXPECT_EQ(window->mainCapitalText->GetText(), china->CapitalNameCN);
    EXPECT_NE(window->areaText->GetText().find("万平方公里"), std::string::npos) << window->areaText->GetText();
    // 14亿 is 1,400 million and 1千万 is 10 million, so the label stands for 1.41 billion people,
    // rounded to the ten million.
    EXPECT_EQ(window->populationText->GetText(), "14亿1千万人");
    EXPECT_EQ(window->funFactText->GetGameObject().IsActiveSelf(), !china->FunFacts.empty());
    if (!china->FunFacts.empty()) {
        // rfind with position 0 can match only at the very start, which makes it a prefix test;
        // the weekday check below uses it in the same way.
        EXPECT_EQ(window->funFactText->GetText().rfind("➊", 0), 0u);
    }
    engine->StepFrames(2, 1.0f / 60.0f);
    // 周四 上午 08:00: the weekday, the half of the day, then hh:mm on the 12-hour clock.
    const std::string date = window->dateText->GetText();
    EXPECT_EQ(date.rfind("周", 0), 0u) << date;
    EXPECT_TRUE(date.find(" 上午 ") != std::string::npos || date.find(" 下午 ") != std::string::npos) << date;
    // Hours run from 01 to 12: " 08:00" and " 12:15" match, " 00:15" and " 13:05" do not. The
    // dollar sign keeps anything from following the minutes.
    EXPECT_TRUE(std::regex_search(date, std::regex(" (0[1-9]|1[0-2]):[0-5][0-9]$"))) << date;

    // Swipes page without wrapping, the page button wraps.
    ASSERT_TRUE(window->tabWidget);
    // The tab widget sets itself up over some frames, so swipes wait until it says it is
    // initialized.
    ASSERT_TRUE(RunUntil([&] { return window->tabWidget->bInitialized; }));
    const int pages = 4;
    // One swipe more than there are pages. From index 0 the index goes 1, 2, 3 and then stays at
    // 3; if swipes wrapped, the five would end at 1. The 40 frames let each page change finish
    // before the next swipe.
    for (int i = 0; i < pages + 1; ++i) {
        window->OnSwipeLeft({}, {});
        engine->StepFrames(40, 1.0f / 60.0f);
    }
    EXPECT_EQ(window->tabWidget->activeIndex, pages - 1);
    Click(window->tabSelector);
    engine->StepFrames(10, 1.0f / 60.0f);
    EXPECT_EQ(window->tabWidget->activeIndex, 0);
    // The same rule at the other end: on the first page a swipe back must leave index 0, where
    // wrapping would give 3.
    window->OnSwipeRight({}, {});
    engine->StepFrames(40, 1.0f / 60.0f);
    EXPECT_EQ(window->tabWidget->activeIndex, 0);
}

// The country's narration drives the highlight of the description page; a status change (the
// narration ending) puts the plain text back.
TEST_F(AppDetailsWindows, ChinasNarrationHighlightsItsDescription) {
    ZelCountryPlaceData* china = data->GetCountryByEnglishName("China");
    ASSERT_TRUE(china);
    auto* window = OpenCountry(*china);
    ASSERT_TRUE(window);
    Click(window->readDescriptionButton);
    ASSERT_TRUE(RunUntil([&] { return Status() == ePlayVocalStatus::PlayingDescCN; }));
    EXPECT_TRUE(RunUntil([&] { return Highlighted(window->descriptionCnText); }));
    Click(window->readDescriptionButton);
    // Waits for the highlight to go, because the plain text returns some frames after the
    // narration is told to stop.
    EXPECT_TRUE(RunUntil([&] { return !Highlighted(window->descriptionCnText); }));
}

// Four kinds of window are opened in turn in one app run. Each is closed and given 30 frames to go
// before the next signal, so that a check never reads a window under another.
TEST_F(AppDetailsWindows, GeographyDinosaurHistoryAndEventWindowsShowTheirRecords) {
    ASSERT_FALSE(data->AllGeoPlaces().empty());
    ZelGeoPlaceData* geo = data->AllGeoPlaces().front();
    ZelMainGeoPlaceDetailsWindowProperties g(*geo);
    Signals::Get<NavigatetoGeoPlaceDetailsWindowSignal>().Dispatch(g);
    engine->StepFrames(60, 1.0f / 60.0f);
    auto* geoWindow = Window<ZelMainGeoPlaceDetailsWindowController>();
    ASSERT_TRUE(geoWindow && geoWindow->IsVisible());
    EXPECT_EQ(geoWindow->titleTextLine1->GetText(), geo->nameCN);
    // Asks for the state in the hierarchy, so the button counts as hidden when it or one of its
    // parents is switched off.
    EXPECT_FALSE(geoWindow->translateButton->GetGameObject().IsActiveInHierarchy()) << "Chinese only";
    EXPECT_TRUE(RunUntil([&] { return geoWindow->contentImage->GetTexture() != nullptr; }));
    frame->CloseAllWindows(false);
    engine->StepFrames(30, 1.0f / 60.0f);

    ZelPrimordialEarthManager* primordial = ZelPrimordialEarthManager::Instance;
    ASSERT_TRUE(primordial);
    const auto& byEpoch = primordial->DinosaursEpochMapping();
    ASSERT_FALSE(byEpoch.empty());
    ZelDinosaurPlaceData* dinosaur = byEpoch.begin()->second.front();
    ZelMainDinosaurPlaceDetailsWindowProperties d(*dinosaur, true);
    Signals::Get<NavigateToDinosaurPlaceDetailsWindowSignal>().Dispatch(d);
    engine->StepFrames(60, 1.0f / 60.0f);
    auto* dinoWindow = Window<ZelMainDinosaurPlaceDetailsWindowController>();
    ASSERT_TRUE(dinoWindow && dinoWindow->IsVisible()) << (frame->CurrentWindow() ? frame->CurrentWindow()->ScreenId() : "none") << " " << dinosaur->itemID;
    EXPECT_TRUE(dinoWindow->returnButton->GetGameObject().IsActiveSelf());
    // The year label fills later than the window opens; comparing at once could meet an empty
    // text.
    ASSERT_TRUE(RunUntil([&] { return !dinoWindow->yearText->GetText().empty(); })) << "the year line comes with the picture";
    EXPECT_EQ(dinoWindow->yearText->GetText(), "出现于" + dinosaur->GetReadableAppearYearText());
    frame->CloseAllWindows(false);
    engine->StepFrames(30, 1.0f / 60.0f);

    ZelHistoricalPlaceData* zhengHe = nullptr;
    for (ZelHistoricalPlaceData* p : data->AllHistoricalPlaces())
        if (p->itemID == "ZhengHeVoyages") zhengHe = p;
    ASSERT_TRUE(zhengHe);
    ZelMainHistoricalPlaceDetailsWindowProperties h(*zhengHe, false);
    Signals::Get<NavigatetoHistoricalPlaceDetailsWindowSignal>().Dispatch(h);
    engine->StepFrames(60, 1.0f / 60.0f);
    auto* historyWindow = Window<ZelMainHistoricalPlaceDetailsWindowController>();
    ASSERT_TRUE(historyWindow && historyWindow->IsVisible());
    // The expected text comes from the controller's own function, so this proves only that the
    // label shows it. The next check looks at the content itself: it must name a year.
    EXPECT_EQ(historyWindow->yearText->GetText(), ZelMainHistoricalPlaceDetailsWindowController::YearText(*zhengHe));
    EXPECT_NE(historyWindow->yearText->GetText().find("年"), std::string::npos);
    EXPECT_EQ(historyWindow->titleTextLine2->GetText(), zhengHe->subtitleCN);
    EXPECT_TRUE(historyWindow->videoPlayButton->GetGameObject().IsActiveSelf()) << "its slideshow parts";
    frame->CloseAllWindows(false);
    engine->StepFrames(30, 1.0f / 60.0f);

    const std::vector<ZelPrimordialMapEventData*> events = primordial->GetCurrentMapEvents();
    // Which events exist depends on the map shown at this moment. With none, the test ends here as
    // skipped, after the three windows above have been checked.
    if (events.empty()) GTEST_SKIP() << "no event on the map shown";
    // Starts on the last event so that one step forward has to wrap to the first.
    ZelMainPrimordialMapEventDetailsWindowProperties e(*events.back());
    Signals::Get<NavigateToPrimordialMapEventDetailsWindowSignal>().Dispatch(e);
    engine->StepFrames(60, 1.0f / 60.0f);
    auto* eventWindow = Window<ZelMainPrimordialMapEventDetailsWindowController>();
    ASSERT_TRUE(eventWindow && eventWindow->IsVisible());
    EXPECT_EQ(eventWindow->titleTextLine1->GetText(), events.back()->nameCn);
    Step(*eventWindow, true);
    EXPECT_EQ(eventWindow->titleTextLine1->GetText(), events.front()->nameCn) << "the last event's next is the first";
}

// The gate before the next place: its picture still on the content host offers the pack's
// download and the window stays; a host that cannot be asked (-1) lets it open.
class AppDetailsWindowsGate : public AppDetailsWindows {
protected:
    // Left empty on purpose: the base would start the app on the sample's content host and fetch
    // its packs, after which nothing would be pending for these tests.
    void SetUp() override {}
    ZelPlaceData* NextWonderAfter(ZelPlaceData& place) { return data->GetNextOrderedPlace(&place); }
    // As a member the folder outlives TearDown, so it is still there while the app that reads it
    // is being stopped.
    engine::testing::TempFolder hostDir{"zel-details-host"};
};

TEST_F(AppDetailsWindowsGate, ANextPlaceWhosePackIsStillOnTheHostOffersTheDownloadInstead) {
    // The host gets a single pack holding just the picture of the wonder after the Great Wall,
    // under the label of the knowledge places, so stepping forward meets content that is known but
    // not yet here.
    ContentHostBuilder builder;
    builder.AddPack("knowledge", {ZelAddressableManager::kRemoteAssetLabel_knowledgePlacesAssets})
        .Add({"knowplace_PyramidsOfGiza_image", "sprite", "Pictures/knowplace_PyramidsOfGiza_image.png", {}, {}},
             files::ReadAll(content / "Pictures/knowplace_PyramidsOfGiza_image.png").value_or(""));
    ASSERT_TRUE(builder.WriteTo(hostDir.Path()));
    contentHost = hostDir.Path().string();
    Start();
    ZelWonderPlaceData* wall = data->GetWonder("GreatWall");
    ASSERT_TRUE(wall);
    // The pack above was built for this one item, so the order of the wonders is confirmed before
    // anything relies on it.
    ASSERT_EQ(NextWonderAfter(*wall)->itemID, "PyramidsOfGiza");
    // The host's answer about sizes comes in later than the start. Stepping before it is known
    // that something is pending would test another case.
    ASSERT_TRUE(RunUntil([] { return ZelAddressableManager::Instance && ZelAddressableManager::Instance->GetTotalPendingRemoteAssetsSize() > 0; }));
    std::vector<std::string> dialogs;
    int downloadWindows = 0;
    auto* window = OpenPlace(*wall);
    ASSERT_TRUE(window);
    // Attached after the window has opened, so that only messages caused by the step are
    // collected.
    Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(window, [&](ZelOverlayMessageWindowProperties& p) { dialogs.push_back(p.message); });
    Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().AddListener(window, [&] { ++downloadWindows; });
    Step(*window, true);
    // Comparing the whole list demands exactly one message with exactly this text; a second prompt
    // would fail as well.
    ASSERT_EQ(dialogs, std::vector<std::string>{"下个地点需要下载知识包才可以查看"});
    EXPECT_EQ(window->titleTextLine1->GetText(), wall->NameCN) << "the window keeps its place";
    // The listener above shows only that a message was requested; this looks at the real dialog
    // and the text it displays.
    auto* dialog = Engine::Get().FindFirst<ZelOverlayMessageWindowController>(true);
    ASSERT_TRUE(dialog && dialog->IsVisible());
    ASSERT_TRUE(dialog->messageText);
    EXPECT_EQ(dialog->messageText.Get()->GetText(), "下个地点需要下载知识包才可以查看");
}

TEST_F(AppDetailsWindowsGate, AHostThatCannotBeAskedLetsTheNextPlaceOpen) {
    // Nothing creates this subfolder, so the content host names a place that cannot be read and
    // the size query has no answer to give.
    contentHost = (hostDir.Path() / "missing").string();
    Start();
    ZelWonderPlaceData* wall = data->GetWonder("GreatWall");
    ASSERT_TRUE(wall);
    auto* window = OpenPlace(*wall);
    ASSERT_TRUE(window);
    Step(*window, true);
    EXPECT_EQ(window->titleTextLine1->GetText(), NextWonderAfter(*wall)->NameCN);
}

}  // namespace
