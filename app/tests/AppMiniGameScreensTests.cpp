// The mini-games as a player reaches them on a phone held upright (750 x 1334): the home bar's
// button opens the selection, a flag game runs to its result, the jigsaw scene turns the phone to
// landscape and leads back home upright, and the picture-reveal scene leads back to the globe.
// With ZEL_SCREENSHOT_DIR set the screens are drawn there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AppFixture.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelGameManagerBase.h"
#include "frame/ZelSignals.h"
#include "minigames/ZelGuessPictureManager.h"
#include "minigames/ZelJigsawPuzzleHomePanelController.h"
#include "minigames/ZelJigsawPuzzleItemWindowController.h"
#include "minigames/ZelJigsawPuzzleOverlayDifficultySelectWindowController.h"
#include "minigames/ZelJigsawPuzzlePuzzlePanelController.h"
#include "minigames/ZelMainGuessPictureMatchWindowController.h"
#include "minigames/ZelMainGuessPictureResultWindowController.h"
#include "minigames/ZelMainMiniGameSelectionWindowController.h"
#include "minigames/ZelPictureRevealUIController.h"
#include "ui/screens/ZelMainHomeBottomBarPanelController.h"
#include "ui/screens/ZelMainUIWindowScheduler.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Plays the mini-game screens by scripted taps on a drawn portrait screen. SetUp clears the globe
// scene of prompts, then each test enters through OpenSelection, taps onward with Tap, and finds
// the window that should now be there with Shown. Scene changes load over many frames, so a test
// waits on InProgress before it looks for a controller of the new scene. The host is shared by the
// whole fixture, and Draw renders through it.
class AppMiniGames : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        std::string error;
        StartApp([&] { host = RenderHost::Create({false, 750, 1334, "test"}, &error); });
        // A fatal failure here makes gtest skip the test body but still run TearDown, so TearDown
        // has to cope with a null host.
        ASSERT_TRUE(host) << error;
        ASSERT_TRUE(StartGlobeScene());
        // The scheduler's prompts (new content, rating) would cover the home bar.
        if (auto* scheduler = engine->FindFirst<ZelMainUIWindowScheduler>(true)) Objects::Destroy(scheduler);
        // One simulated second lets the windows that the scene opens at its start appear, so that
        // the close signal reaches them too.
        engine->StepFrames(60, 1.0f / 60.0f);
        Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
        // Half a second more for the windows to finish closing before a test taps the home bar.
        engine->StepFrames(30, 1.0f / 60.0f);
    }
    void TearDown() override {
        // The host goes before the app it was created for. Screen is reset last because its size
        // is static state: the jigsaw test turns it to landscape, and the next test must not start
        // with that.
        host.reset();
        StopApp();
        Screen::Reset();
    }
    // Finds the first C that is active together with all its parents. The search takes in inactive
    // objects as well, hence the filter. Null means that no such screen is showing, and the tests
    // use that answer to check that a window has closed.
    template <class C>
    static C* Shown() {
        for (C* c : Engine::Get().FindAll<C>(true))
            if (c->GetGameObject().IsActiveInHierarchy()) return c;
        return nullptr;
    }
    // The scene name alone is not enough, as the scene may be active while its manager is still
    // starting, so the manager must have reached InProgress too. Both are looked up on each call
    // and may be null in the middle of a scene change.
    bool InProgress(const std::string& scene) {
        auto* manager = engine->FindFirst<ZelGameManagerBase>(true);
        return engine->Scenes().ActiveScene() && engine->Scenes().ActiveScene()->Name() == scene && manager &&
               manager->gameState() == eZelGameState::InProgress;
    }
    // The assertion leaves this helper and not the calling test, so tests check a controller
    // before they tap one of its buttons.
    void Tap(const Component* control) {
        ASSERT_TRUE(control);
        Play(TapOn(*control, 0), 40);
    }
    // Rendering and capturing happen in every run, so a screen that can't be drawn fails the test
    // even when no picture is to be written.
    void Draw(const std::string& name) {
        host->Render();
        auto picture = host->CaptureFrame();
        ASSERT_TRUE(picture);
        if (const char* out = std::getenv("ZEL_SCREENSHOT_DIR"))
            WritePng(std::filesystem::path(out) / name, picture->Width(), picture->Height(), picture->Rgba());
    }
    // Uses EXPECT and a null return because gtest's fatal assertions need a void function. Callers
    // assert the result before they use it.
    ZelMainMiniGameSelectionWindowController* OpenSelection() {
        auto* bar = Shown<ZelMainHomeBottomBarPanelController>();
        EXPECT_TRUE(bar && bar->commonMiniGameButton);
        if (!bar || !bar->commonMiniGameButton) return nullptr;
        Tap(bar->commonMiniGameButton);
        return Shown<ZelMainMiniGameSelectionWindowController>();
    }
    std::shared_ptr<RenderHost> host;
};

TEST_F(AppMiniGames, AFlagGameRunsFromTheHomeBarToItsResultAndQuitsBackToTheGlobe) {
    auto* selection = OpenSelection();
    ASSERT_TRUE(selection);
    Draw("minigame-selection-phone.png");
    Tap(selection->guessPictureCountryFlagButton);
    auto* match = Shown<ZelMainGuessPictureMatchWindowController>();
    ASSERT_TRUE(match);
    ZelGuessPictureManager* manager = ZelGuessPictureManager::Instance;
    ASSERT_TRUE(manager);
    // The correct button is read once the round is counting down, when its question is set.
    ASSERT_TRUE(RunUntil([&] { return manager->MatchStatus() == GuessPictureMatchStatus::RoundCountDown; }));
    EXPECT_EQ(manager->CurrentRound->RoundNumber, 1);
    Draw("guess-flag-round-phone.png");
    // Right once, then wrong: the game ends after the second round.
    Tap(match->choiceButtons[match->CorrectButtonIndex()]);
    // The status is the same in both rounds, so the round number checked next is what proves that
    // the game moved on.
    ASSERT_TRUE(RunUntil([&] { return manager->MatchStatus() == GuessPictureMatchStatus::RoundCountDown; }));
    EXPECT_EQ(manager->CurrentRound->RoundNumber, 2);
    // One step on, wrapping at three buttons, gives a wrong choice for each correct index: 0 gives
    // 1, and 2 gives 0.
    Tap(match->choiceButtons[(match->CorrectButtonIndex() + 1) % 3]);
    ZelMainGuessPictureResultWindowController* result = nullptr;
    // The lambda stores what it finds on each try, so result is set when the wait succeeds.
    ASSERT_TRUE(RunUntil([&] { return (result = Shown<ZelMainGuessPictureResultWindowController>()) != nullptr; }));
    engine->StepFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(manager->TotalCorrectRounds, 1);
    // One right answer and one wrong one count as 1, not 2: the failed round is left out.
    EXPECT_EQ(result->numOfQuizzesAnsweredText->GetText(), "1题");
    EXPECT_EQ(result->currentScoreText->GetText(), std::to_string(manager->CurrentScore) + "分");
    EXPECT_EQ(Shown<ZelMainGuessPictureMatchWindowController>(), nullptr) << "the result replaces the match";
    Draw("guess-result-phone.png");
    Tap(result->quitButton);
    EXPECT_EQ(Shown<ZelMainGuessPictureResultWindowController>(), nullptr);
}

TEST_F(AppMiniGames, TheJigsawSceneTurnsThePhoneAndItsWaysLeadToAPuzzleAndBackHome) {
    auto* selection = OpenSelection();
    ASSERT_TRUE(selection);
    Tap(selection->jigsawPuzzleButton);
    // A scene change gets its own limit of 1200 in place of RunUntil's default.
    ASSERT_TRUE(RunUntil([&] { return InProgress("JigsawPuzzle"); }, 1200));
    engine->StepFrames(60, 1.0f / 60.0f);
    EXPECT_GT(Screen::Width(), Screen::Height()) << "the phone turned to landscape";
    auto* home = Shown<ZelJigsawPuzzleHomePanelController>();
    ASSERT_TRUE(home);
    // The rest of the test relies on index 3 being Wonder, for the headline as well as for the
    // list of places.
    EXPECT_EQ(home->categoryButtons[3]->category, eZelPlaceCategory::Wonder);
    EXPECT_EQ(home->categoryButtons[3]->labelText->GetText(), "奇迹   0%");
    Draw("jigsaw-home-phone.png");

    Tap(home->categoryButtons[3]->button.Get());
    auto* items = Shown<ZelJigsawPuzzleItemWindowController>();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->headlineText->GetText(), "奇迹拼图");
    const auto* wonders = ZelPersistentDataManager::Instance->GetJigsawOrderedPlacesByCategory(eZelPlaceCategory::Wonder);
    // Two places are the least that allow an open tile and a locked one to be compared.
    ASSERT_TRUE(wonders && wonders->size() >= 2);
    std::vector<ZelJigsawPuzzleItemButton*> tiles;
    // Collects the active children that carry an item button, in child order. Inactive children
    // and those without the component are passed over, so the count can be compared with the
    // number of places.
    for (int i = 0; i < items->buttonsParent->GetTransform().ChildCount(); ++i)
        if (auto* t = items->buttonsParent->GetTransform().GetChild(i)->GetGameObject().GetComponent<ZelJigsawPuzzleItemButton>();
            t && t->GetGameObject().IsActiveSelf())
            tiles.push_back(t);
    ASSERT_EQ(tiles.size(), wonders->size());
    EXPECT_TRUE(tiles[0]->button->Interactable());
    EXPECT_TRUE(tiles[0]->outline->IsEnabled()) << "the next tile is outlined";
    EXPECT_FALSE(tiles[1]->button->Interactable()) << "later tiles are locked";
    Draw("jigsaw-items-phone.png");

    // The tap goes to the place where the locked tile is drawn, so this checks the touch path and
    // not just the Interactable flag.
    Tap(tiles[1]->button.Get());
    EXPECT_EQ(Shown<ZelJigsawPuzzleOverlayDifficultySelectWindowController>(), nullptr) << "a locked tile opens nothing";
    Tap(tiles[0]->button.Get());
    auto* difficulty = Shown<ZelJigsawPuzzleOverlayDifficultySelectWindowController>();
    ASSERT_TRUE(difficulty);
    // The darkened background around the panel closes the overlay.
    Play(R"({"frame": 0, "tap": [20, 20]})", 40);
    EXPECT_EQ(Shown<ZelJigsawPuzzleOverlayDifficultySelectWindowController>(), nullptr);
    EXPECT_TRUE(Shown<ZelJigsawPuzzleItemWindowController>()) << "the list stays under the overlay";

    // Back on the home panel: the globe scene comes back upright.
    items->OnClose();
    engine->StepFrames(40, 1.0f / 60.0f);
    // Looking the panel up again also proves that it is active once the item window has closed.
    home = Shown<ZelJigsawPuzzleHomePanelController>();
    ASSERT_TRUE(home);
    Tap(home->backToMainButton);
    // Going home loads the globe scene anew, so the wait covers the load and the start of its
    // manager.
    ASSERT_TRUE(RunUntil([&] { return InProgress("MAIN"); }, 1800));
    EXPECT_LT(Screen::Width(), Screen::Height()) << "upright again";
}

TEST_F(AppMiniGames, ThePictureRevealSceneShowsItsHomePanelAndLeadsBackToTheGlobe) {
    auto* selection = OpenSelection();
    ASSERT_TRUE(selection);
    Tap(selection->pictureRevealButton);
    ASSERT_TRUE(RunUntil([&] { return InProgress("PictureReveal"); }, 1200));
    engine->StepFrames(60, 1.0f / 60.0f);
    // Looked up after the scene is in progress and has run for another second, so the panel has
    // had time to open.
    auto* home = Shown<ZelPictureRevealHomePanelController>();
    ASSERT_TRUE(home);
    Draw("picture-reveal-phone.png");
    Tap(home->backToMainButton);
    ASSERT_TRUE(RunUntil([&] { return InProgress("MAIN"); }, 1800));
}

}  // namespace
