/*
 * Drives the jigsaw manager through its signals in a small headless scene and watches what it
 * sends back. The fixture builds a catalogue, packaged pictures, a camera and two object
 * templates, and a recorder stores the loading, panel, dialog, hint and win signals. A puzzle
 * starts with the prepare signal, is ready some steps later once its picture has loaded, and ends
 * with the quit signal, which returns to the list or goes on to the next place. The manager
 * prepares puzzles between the scene's start and leaving signals, so SetUp has to send the first
 * one.
 */
#include <gtest/gtest.h>

#include "content/MaroviDataAssets.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/assets/AssetDelivery.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/testing/TestMedia.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "minigames/ZelJigsawPuzzleManager.h"
#include "minigames/jigsaw/CameraController.h"
#include "minigames/jigsaw/tests/JigsawTestSupport.h"

namespace {

using namespace zel;
using zel::engine::Signals;
using Difficulty = ZelJigsawPuzzleManager::Difficulty;
using PanelType = ZelJigsawPuzzleManager::PanelType;

// Records signals in the order they arrive. Loading and panel changes share one list, so a test
// can ask which of them came last; the other signals have lists of their own.
struct Heard {
    std::vector<std::string> events;
    std::vector<std::string> dialogs;
    std::vector<eZelPlaceCategory> categories;
    std::vector<int> hints;
    std::vector<std::string> wins;
    void OnShowLoading(bool) { events.push_back("loading"); }
    void OnHideLoading() { events.push_back("loaded"); }
    void OnPanel(PanelType p) { events.push_back(p == PanelType::Puzzle ? "puzzle panel" : "home panel"); }
    // The message is copied out, because the properties arrive by reference and need not outlive
    // the signal.
    void OnDialog(ZelOverlayMessageWindowProperties& p) { dialogs.push_back(p.message); }
    void OnCategory(eZelPlaceCategory c) { categories.push_back(c); }
    void OnHints(int n) { hints.push_back(n); }
    void OnWin(ZelPlaceData& p) { wins.push_back(p.itemID); }
};

// A catalogue of 7 animals, 25 wonders and no cultures; pictures for the first animals only; the
// jigsaw scene's camera, entry point and the two templates.
class JigsawManagerTest : public zel::engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zel::engine::Screen::SetSize(1334, 750);
        auto animals = std::make_shared<MaroviAnimalDataAsset>();
        // Places get Order values 1 to 7, so the list position and the number in the ID differ
        // from Order by one.
        for (int i = 0; i < 7; ++i) {
            auto a = std::make_unique<ZelAnimalPlaceData>();
            a->itemID = "Animal" + std::to_string(i);
            a->NameCN = "动物" + std::to_string(i);
            a->Order = i + 1;
            animals->Animals.push_back(std::move(a));
        }
        auto wonders = std::make_shared<MaroviWonderDataAsset>();
        for (int i = 0; i < 25; ++i) {
            auto w = std::make_unique<ZelWonderPlaceData>();
            w->itemID = "Wonder" + std::to_string(i);
            w->Order = i + 1;
            wonders->Wonders.push_back(std::move(w));
        }
        // The assets are handed over in the creation callback. The fixture keeps shared pointers
        // to them as well, so tests can pick a place by its index.
        catalogue = Create("Catalogue")->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) {
            m.animalDataAsset = animals;
            m.wonderDataAsset = wonders;
        });
        animalsAsset = animals;
        wondersAsset = wonders;

        std::string catalog = R"({"assets": [)";
        // Pictures exist for animals 0 to 2 only. A test that needs a working puzzle has to choose
        // one of these; the failure test uses number 5.
        for (int i = 0; i < 3; ++i) {
            const std::string key = "knowplace_Animal" + std::to_string(i) + "_image";
            Headless().WritePackaged("Pictures/" + key + ".png", zel::engine::testing::MakePng(300, 240, zel::engine::Color(0.2f, 0.6f, 0.3f, 1)));
            catalog += R"({"key": ")" + key + R"(", "type": "sprite", "path": "Pictures/)" + key + R"(.png", "labels": []},)";
        }
        // Takes off the comma after the last entry, which JSON does not allow. This relies on the
        // loop having run at least once; otherwise it would remove the opening bracket of the
        // list.
        catalog.pop_back();
        catalog += "]}";
        Headless().WritePackaged("AssetCatalog.json", catalog);
        zel::engine::AssetDeliveryConfig config;
        config.packagedPath = Headless().PackagedPath();
        // Created after the pictures and the catalogue file are written, so the delivery finds
        // them whenever it reads the folder.
        delivery = std::make_unique<zel::engine::AssetDelivery>(config);
        Create("AddressableManager")->AddComponent<ZelAddressableManager>();

        zel::engine::GameObject* cameraObject = Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<zel::engine::Camera>()->orthographic = true;
        cameraObject->AddComponent<Tessellor::CameraController>();
        // The manager refers to its templates by name, so a test can register another one under
        // the same name and change what the next puzzle is built from.
        engine->Templates().Register("PuzzleGenerator", [](zel::engine::GameObject& o) {
            o.AddComponentWith<Tessellor::PuzzleGenerator_Runtime>([](Tessellor::PuzzleGenerator_Runtime& g) {
                g.subElement = Tessellor::testing::MakeKnobTemplate();
                g.anchoring = Tessellor::PuzzleAnchor::Center;
            });
        });
        engine->Templates().Register("GameController", [](zel::engine::GameObject& o) { o.AddComponent<Tessellor::GameController>(); });
        entry = Create("RuntimeGeneration")->AddComponent<Tessellor::RuntimeGeneration>();
        manager = Create("JigsawPuzzleManager")->AddComponentWith<ZelJigsawPuzzleManager>([](ZelJigsawPuzzleManager& m) {
            m.puzzleGeneratorTemplate = "PuzzleGenerator";
            m.gameControllerTemplate = "GameController";
        });
        // Listeners are added before the first step and the start signal, so nothing sent from
        // then on is missed.
        Signals::Get<ShowLoadingIndicatorSignal>().AddListener(&heard, &Heard::OnShowLoading);
        Signals::Get<HideLoadingIndicatorSignal>().AddListener(&heard, &Heard::OnHideLoading);
        Signals::Get<SwitchToJigsawPuzzlePanelSignal>().AddListener(&heard, &Heard::OnPanel);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&heard, &Heard::OnDialog);
        Signals::Get<MiniGameJigsawPuzzleCategoryButtonClickedSignal>().AddListener(&heard, &Heard::OnCategory);
        Signals::Get<MiniGameJigsawPuzzleHintCountChangedSignal>().AddListener(&heard, &Heard::OnHints);
        Signals::Get<MiniGameJigsawPuzzleGameWinSignal>().AddListener(&heard, &Heard::OnWin);
        // One step lets the new objects start up before the scene is announced as running. Without
        // the announcement, Prepare would have no effect.
        Step();
        Signals::Get<GameSceneHasStarted>().Dispatch();
    }
    void TearDown() override {
        // The engine is torn down before the delivery is released, so components cannot outlive
        // the delivery they load pictures from.
        EngineTest::TearDown();
        delivery.reset();
        zel::engine::Screen::Reset();
    }
    ZelPlaceData* Animal(int i) { return animalsAsset->Animals[static_cast<std::size_t>(i)].get(); }
    // Goes through the signal, as the game's windows can, so the manager's subscription is tested
    // along with its work.
    void Prepare(ZelPlaceData* place, Difficulty difficulty) { Signals::Get<MiniGameJigsawPuzzlePreparePuzzleSignal>().Dispatch(*place, difficulty); }
    bool Heard(const std::string& event) const { return std::find(heard.events.begin(), heard.events.end(), event) != heard.events.end(); }

    std::shared_ptr<MaroviAnimalDataAsset> animalsAsset;
    std::shared_ptr<MaroviWonderDataAsset> wondersAsset;
    ZelPersistentDataManager* catalogue = nullptr;
    std::unique_ptr<zel::engine::AssetDelivery> delivery;
    Tessellor::RuntimeGeneration* entry = nullptr;
    ZelJigsawPuzzleManager* manager = nullptr;
    // The word struct is needed: inside the class, the method Heard hides the type of the same
    // name.
    struct Heard heard;
};

TEST_F(JigsawManagerTest, CompletionIsTheCeilingOfThePassedShare) {
    EXPECT_EQ(ZelJigsawPuzzleManager::GetCompletePercentage(eZelPlaceCategory::Animal), 0);
    // Three of seven is 42.86 %, which rounds up to 43. If the place "Gone" counted too, four of
    // seven would give 58.
    for (int i : {0, 2, 5}) ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Animal, "Animal" + std::to_string(i), 1);
    // A passed place that left the list does not count.
    ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Animal, "Gone", 3);
    EXPECT_EQ(ZelJigsawPuzzleManager::GetCompletePercentage(eZelPlaceCategory::Animal), 43);
    // Seven of 25 is exactly 28 %. In floating point, 0.28 * 100 comes out slightly above 28, and
    // a plain ceiling of that would give 29, so this case guards the way the share is computed.
    for (int i = 0; i < 7; ++i) ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Wonder, "Wonder" + std::to_string(i), 2);
    EXPECT_EQ(ZelJigsawPuzzleManager::GetCompletePercentage(eZelPlaceCategory::Wonder), 28);
    // Animals 0, 2 and 5 are recorded a second time here, and the result still stops at 100.
    for (int i = 0; i < 7; ++i) ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Animal, "Animal" + std::to_string(i), 1);
    EXPECT_EQ(ZelJigsawPuzzleManager::GetCompletePercentage(eZelPlaceCategory::Animal), 100);
    // An empty list is 0 %.
    EXPECT_EQ(ZelJigsawPuzzleManager::GetCompletePercentage(eZelPlaceCategory::Culture), 0);
    EXPECT_EQ(ZelJigsawPuzzleManager::GetCompletePercentage(eZelPlaceCategory::Country), 0);
}

TEST_F(JigsawManagerTest, TheNextPlaceFollowsTheJigsawOrderAndWraps) {
    // The order is read from the catalogue and not assumed from the IDs, so the test holds for
    // whatever sequence the catalogue chooses.
    const auto& order = *catalogue->GetJigsawOrderedPlacesByCategory(eZelPlaceCategory::Animal);
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(ZelJigsawPuzzleManager::GetNextPlace(order[0]), order[1]);
    EXPECT_EQ(ZelJigsawPuzzleManager::GetNextPlace(order[6]), order[0]);
    EXPECT_EQ(ZelJigsawPuzzleManager::GetNextPlace(nullptr), nullptr);
    // A place outside the list has no successor. The result is null and not the first place, which
    // a failed search followed by a wrap could produce.
    ZelAnimalPlaceData stranger;
    stranger.itemID = "Stranger";
    EXPECT_EQ(ZelJigsawPuzzleManager::GetNextPlace(&stranger), nullptr);
}

TEST_F(JigsawManagerTest, APreparedPuzzleIsPlayedWonAndRecorded) {
    // Three rows, three columns and a limit of two hints; the checks below find these as nine
    // pieces and a first hint count of 2.
    manager->easyPuzzleSettings = {3, 3, 2, 0};
    Prepare(Animal(0), Difficulty::Easy);
    // Checked before any step: the prepare signal marks the puzzle as running, shows the loading
    // sign and switches the panel at once, while the picture is still to come.
    EXPECT_TRUE(manager->IsPuzzleInProgress());
    EXPECT_TRUE(Heard("loading"));
    EXPECT_TRUE(Heard("puzzle panel"));
    // The picture arrives over several steps, so the controller and the puzzle may be read only
    // after loading has ended.
    ASSERT_TRUE(StepUntil([&] { return Heard("loaded"); }));
    Tessellor::GameController* game = manager->PuzzleGameController.Get();
    ASSERT_NE(game, nullptr);
    Tessellor::PuzzleController* puzzle = game->puzzle.Get();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->GetGameObject().Name(), "Puzzle_Animal0_3x3");
    EXPECT_EQ(puzzle->movedPieces.size(), 9u);
    EXPECT_EQ(heard.hints.back(), 2);
    manager->TryHint();
    EXPECT_EQ(heard.hints.back(), 1);
    // A stored Hard pass stays when the place is won again at Easy.
    ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Animal, "Animal0", 3);
    // Sends the pieces home with no travel time, which solves the puzzle; the next steps give the
    // game time to notice and report the win.
    puzzle->ReturnAll(0.0f);
    Step(3);
    ASSERT_EQ(heard.wins, (std::vector<std::string>{"Animal0"}));
    EXPECT_FALSE(manager->IsPuzzleInProgress());
    const auto passed = ZelPlayerPrefUtils::GetJigsawPassedDifficultyDictionary(eZelPlaceCategory::Animal);
    // Still one entry for the place, and its difficulty stays 3: a win at Easy, worth 1, must not
    // lower it.
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].second, 3);

    // Return: everything goes and the category's list opens again.
    Signals::Get<MiniGameJigsawPuzzleQuitPuzzleSignal>().Dispatch(false);
    Step();
    // The manager's handle and a search by tag are both checked, since an empty handle alone would
    // not show that the puzzle object is gone.
    EXPECT_FALSE(manager->PuzzleGameController);
    EXPECT_EQ(engine->FindWithTag(Tessellor::PuzzleController::kPuzzleMainTag), nullptr);
    EXPECT_EQ(heard.categories, (std::vector<eZelPlaceCategory>{eZelPlaceCategory::Animal}));
    EXPECT_EQ(heard.events.back(), "home panel");
    EXPECT_EQ(manager->CurrentDifficulty, Difficulty::None);
}

TEST_F(JigsawManagerTest, NextStartsTheFollowingPlaceAtTheSameDifficultyAfterAPause) {
    const auto& order = *catalogue->GetJigsawOrderedPlacesByCategory(eZelPlaceCategory::Animal);
    ZelPlaceData* first = nullptr;
    // Picks the place out of the ordered list itself, because GetNextPlace is later asked about
    // this very pointer.
    for (ZelPlaceData* p : order)
        if (p->itemID == "Animal1") first = p;
    ASSERT_NE(first, nullptr);
    Prepare(first, Difficulty::Medium);
    ASSERT_TRUE(StepUntil([&] { return manager->PuzzleGameController && manager->PuzzleGameController->puzzle; }));
    std::vector<std::string> prepared;
    // Notes each prepare signal as ID and difficulty, so "Animal2:2" would mean Animal2 at Medium.
    struct Watch {
        std::vector<std::string>* list;
        void On(ZelPlaceData& p, Difficulty d) { list->push_back(p.itemID + ":" + std::to_string(static_cast<int>(d))); }
    } watch{&prepared};
    // Added after the first Prepare, so the list holds only what the manager sends by itself.
    Signals::Get<MiniGameJigsawPuzzlePreparePuzzleSignal>().AddListener(&watch, &Watch::On);
    Signals::Get<MiniGameJigsawPuzzleQuitPuzzleSignal>().Dispatch(true);
    // At 60 steps a second, nothing may happen after about 0.33 s, and the next puzzle must have
    // been requested once after about 0.67 s. The pause has to end between the two.
    Step(20);
    EXPECT_TRUE(prepared.empty());
    Step(20);
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0], ZelJigsawPuzzleManager::GetNextPlace(first)->itemID + ":2");
}

// The scene's places go with the scene: leaving it within the pause before the next puzzle starts
// nothing, and keeps no place of it.
TEST_F(JigsawManagerTest, LeavingTheSceneCancelsTheNextPuzzle) {
    // Quit with "next" and then leave the scene without a step between them, so the leaving signal
    // falls inside the pause.
    Prepare(Animal(0), Difficulty::Easy);
    ASSERT_TRUE(StepUntil([&] { return Heard("loaded"); }));
    int prepared = 0;
    struct Watch {
        int* count;
        void On(ZelPlaceData&, Difficulty) { ++*count; }
    } watch{&prepared};
    Signals::Get<MiniGameJigsawPuzzlePreparePuzzleSignal>().AddListener(&watch, &Watch::On);
    Signals::Get<MiniGameJigsawPuzzleQuitPuzzleSignal>().Dispatch(true);
    Signals::Get<GameSceneIsLeaving>().Dispatch();
    // A full second, longer than the pause, so a request that was merely delayed would still be
    // caught.
    Step(60);
    EXPECT_EQ(prepared, 0);
    // The place must be let go as well; a kept pointer could dangle once the scene's catalogue is
    // gone.
    EXPECT_EQ(manager->CurrentPuzzlePlace, nullptr);
    EXPECT_FALSE(manager->IsPuzzleInProgress());
}

TEST_F(JigsawManagerTest, APictureThatFailsEndsThePreparationCleanly) {
    // Animal 5 has no picture (a knowledge pack missing offline).
    Prepare(Animal(5), Difficulty::Easy);
    // The dialog is the sign that preparation has failed; waiting for it avoids guessing how many
    // steps the load needs.
    ASSERT_TRUE(StepUntil([&] { return !heard.dialogs.empty(); }));
    EXPECT_EQ(heard.dialogs[0], ZelJigsawPuzzleManager::kPictureFailedMessage);
    // The loading sign has to be taken down on the failure path too, or it would stay over the
    // home panel.
    EXPECT_TRUE(Heard("loaded"));
    EXPECT_EQ(heard.events.back(), "home panel");
    EXPECT_FALSE(manager->IsPuzzleInProgress());
    EXPECT_FALSE(manager->PuzzleGameController);
    EXPECT_FALSE(manager->PuzzleGenerator);
    // A picture that cannot be cut ends the same way, with nothing left behind.
    heard.dialogs.clear();
    // Replaces the generator template by one without a knob picture. Animal 1 does have a picture,
    // so this time loading succeeds and the cutting fails.
    engine->Templates().Register("PuzzleGenerator", [](zel::engine::GameObject& o) { o.AddComponent<Tessellor::PuzzleGenerator_Runtime>(); });
    Prepare(Animal(1), Difficulty::Easy);
    ASSERT_TRUE(StepUntil([&] { return !heard.dialogs.empty(); }));
    Step();
    EXPECT_FALSE(manager->PuzzleGameController);
    // Searches the engine and not just the manager's handle, because the failed attempt may have
    // created a controller that must not remain.
    EXPECT_EQ(engine->FindFirst<Tessellor::GameController>(true), nullptr);
    EXPECT_EQ(heard.events.back(), "home panel");
}

// The place of the running puzzle is no longer in the catalogue: quitting still takes it all down.
TEST_F(JigsawManagerTest, QuittingAlwaysTearsThePuzzleDown) {
    Prepare(Animal(2), Difficulty::Hard);
    ASSERT_TRUE(StepUntil([&] { return Heard("loaded"); }));
    Tessellor::PuzzleController* puzzle = manager->PuzzleGameController->puzzle.Get();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->GetGameObject().Name(), "Puzzle_Animal2_7x6");
    // Swaps the puzzle's ID for one the catalogue does not know, so the category to return to can
    // no longer be looked up.
    puzzle->PlaceItemId = "NoLongerThere";
    Signals::Get<MiniGameJigsawPuzzleQuitPuzzleSignal>().Dispatch(false);
    Step();
    EXPECT_EQ(engine->FindWithTag(Tessellor::PuzzleController::kPuzzleMainTag), nullptr);
    EXPECT_EQ(engine->FindFirst<Tessellor::GameController>(true), nullptr);
    EXPECT_EQ(engine->FindFirst<Tessellor::PuzzleGenerator_Runtime>(true), nullptr);
    EXPECT_FALSE(manager->IsPuzzleInProgress());
    // With no category found, no list is reopened, unlike after a normal quit; the home panel is
    // still shown, so the player is not left on an empty puzzle panel.
    EXPECT_TRUE(heard.categories.empty());
    EXPECT_EQ(heard.events.back(), "home panel");
}

TEST_F(JigsawManagerTest, OutsideTheJigsawSceneNothingIsPrepared) {
    Signals::Get<GameSceneIsLeaving>().Dispatch();
    Prepare(Animal(0), Difficulty::Easy);
    Step(5);
    EXPECT_FALSE(manager->IsPuzzleInProgress());
    // Not even the loading sign may appear: the request is dropped before anything is shown.
    EXPECT_TRUE(heard.events.empty());
}

}  // namespace
