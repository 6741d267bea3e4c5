/*
 * Starts the application through a fixture, steps its frames and checks the model viewer of the
 * globe scene, then the AR scene that puts a model on a simulated floor. Models load and scenes
 * start over several frames, so the tests wait with RunUntil for a callback count or a scene state
 * before they look at results. The objects under test are reached through static instances, which
 * are read again after a scene change. A separate table test at the end needs no running
 * application: it hands JSON text to CheckTurnTableModels and compares counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "engine/ar/ARModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelModelsARScene.h"
#include "interaction/ZelTurnTableManager.h"
#include "content/ZelPackagedFiles.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "frame/ZelConstants.h"
#include "ui/screens/ZelModelsARUIController.h"

using namespace zel;
using namespace zel::engine;

namespace {

// The model viewer in the globe scene and the AR model scene, on the sample content.
class AppTurnTable : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        // Screen size and AR simulation are shared static state, so both are set before the
        // application starts. The tap in the AR test relies on this size: (270, 540) is the middle
        // of 540 x 1080.
        Screen::SetSize(540, 1080);
        ar::ARSimulation::Reset();
        StartApp();
    }
    void TearDown() override {
        // The application stops before the state it runs on is reset.
        StopApp();
        ar::ARSimulation::Reset();
        Screen::Reset();
    }
    // Answers false while no manager exists, so it can be polled in the middle of a scene change.
    static bool InProgress() {
        auto* manager = Engine::Get().FindFirst<ZelGameManagerBase>(true);
        return manager && manager->gameState() == eZelGameState::InProgress;
    }
    // A failed ASSERT_TRUE returns from this helper alone; the calling test goes on to its next
    // statement.
    void StartGlobe() { ASSERT_TRUE(StartGlobeScene()); }
};

TEST_F(AppTurnTable, TheGlobeSceneStartsWithItsModelViewerReadyAndShowsASampleModel) {
    StartGlobe();
    ZelTurnTableManager* viewer = ZelTurnTableManager::Instance;
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->bInitialized()) << "the globe scene waited for the turntable scene";
    ASSERT_NE(viewer->turnTableCamera(), nullptr);
    EXPECT_EQ(viewer->turnTableCamera()->GetGameObject().Name(), "TurnTableCamera");
    Camera* globe = Camera::Main();
    EXPECT_EQ(viewer->mainCamera(), globe);

    // A count instead of a flag: the wait below asks for exactly one call of the callback.
    int shown = 0;
    viewer->StartTurnTable("SampleBox", [&shown] { ++shown; });
    ASSERT_TRUE(RunUntil([&] { return shown == 1; }, 10));
    ASSERT_NE(viewer->currentModel(), nullptr);
    EXPECT_EQ(viewer->currentModel()->GetTransform().Position(), Vec3(0, -100, 0)) << "at the turntable scene's spawn point";
    EXPECT_EQ(viewer->currentModel()->GetComponent<ZelMainSceneTurnTableInteraction>()->modelBounds().Size(), Vec3(1, 1.5f, 0.8f));
    viewer->QuitTurnTable();
    // The globe's camera was noted before the viewer opened, so this shows that quitting makes the
    // same camera the main one again.
    EXPECT_EQ(Camera::Main(), globe);
}

// Three knowledge places come with models of their own and the model list's pictures of them,
// which the build draws into the generated folder.
TEST_F(AppTurnTable, EverySamplePlaceWithAModelHasItsTemplateAndItsPicture) {
    StartGlobe();
    ASSERT_NE(ZelPersistentDataManager::Instance, nullptr);
    std::vector<std::string> names;
    for (const ZelPlaceModelData* model : ZelPersistentDataManager::Instance->AllPlaceModels()) {
        const ZelPlaceData& place = *model->PlaceData;
        names.push_back(place.itemID);
        EXPECT_TRUE(engine->Templates().Has(ZelConstants::kResourceFolderModelsRootDir + "/" + model->modelTemplateName())) << place.itemID;
        // Fatal, unlike the template check above, because the next line uses the key of this
        // thumbnail.
        ASSERT_TRUE(place.TurnTableThumbnail.IsSet()) << place.itemID;
        EXPECT_TRUE(ZelPackagedFiles::Resolve(place.TurnTableThumbnail.key)) << place.TurnTableThumbnail.key;
    }
    // Sorted so that the comparison does not depend on the order in which the models are listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GoldenGateBridge", "GreatWall", "PyramidsOfGiza"}));

    // Each is shown on the turntable as a solid of the model's size.
    ZelTurnTableManager* viewer = ZelTurnTableManager::Instance;
    for (const ZelPlaceModelData* model : ZelPersistentDataManager::Instance->AllPlaceModels()) {
        int shown = 0;
        // Each model replaces the one before it without a quit in between; the viewer is closed
        // once, after the loop.
        viewer->StartFullScreenTurnTable(*model, false, [&shown] { ++shown; });
        ASSERT_TRUE(RunUntil([&] { return shown == 1; }, 10)) << model->modelTemplateName();
        const Vec3 size = viewer->currentModel()->GetComponent<ZelMainSceneTurnTableInteraction>()->modelBounds().Size();
        EXPECT_GT(size.x, 1.0f) << model->modelTemplateName();
        EXPECT_GT(size.y, 0.5f) << model->modelTemplateName();
    }
    viewer->QuitTurnTable();
}

TEST_F(AppTurnTable, TheGlobeSceneDoesNotStartBeforeTheTurnTableSceneHasLoaded) {
    // Slow loads: the turntable scene arrives well after the globe scene is waiting to start.
    engine->Scenes().SetLoadFrames(20);
    // -1 stands for "not seen yet"; frame 0 is a real value, since a scene can load before the
    // first step.
    long long turnTableLoaded = -1, preparing = -1, frame = 0;
    engine->Scenes().AddSceneLoadedListener([&](Scene& scene, LoadSceneMode) {
        if (scene.Name() == "TurnTable") turnTableLoaded = frame;
    });
    engine->Scenes().LoadSceneImmediate(app::TitleSceneName(), LoadSceneMode::Single);
    // Gives up after 600 steps, which is 10 seconds at 1/60 s each.
    for (; frame < 600 && !(ZelMainSceneGameManager::Instance && InProgress()); ++frame) {
        // The state is sampled before the step, while the listener runs during it. A scene that
        // loads in step 40 is noted as 40, and a state reached later in that same step is first
        // seen at 41, so the strict comparison below still holds.
        if (preparing < 0 && ZelMainSceneGameManager::Instance &&
            ZelMainSceneGameManager::Instance->gameState() == eZelGameState::PrepareForStarting)
            preparing = frame;
        engine->StepFrames(1, 1.0f / 60.0f);
    }
    ASSERT_TRUE(InProgress());
    // Without this check a turntable scene that never loaded would leave -1, and the comparison
    // below would pass for any frame.
    ASSERT_GE(turnTableLoaded, 0);
    EXPECT_GT(preparing, turnTableLoaded) << "the viewer held the globe scene in WaitingToStart";
}

TEST_F(AppTurnTable, TheARSceneStartsAndATapPlacesTheModelOnTheSimulatedFloor) {
    StartGlobe();
    // The name is set before the load, so that it is there when the AR scene starts.
    ZelGameInstance::Instance->modelNameForModelsARScene = "SampleBox";
    ZelGameInstance::Instance->LoadSceneSingle("ARModels");
    // The globe scene is itself in progress when the load is asked for, so the scene's name has to
    // be checked along with the state.
    ASSERT_TRUE(RunUntil([this] { return engine->Scenes().ActiveScene()->Name() == "ARModels" && InProgress(); }));
    ZelModelsARSceneARManager* ar = ZelModelsARSceneARManager::Instance;
    ASSERT_NE(ar, nullptr);
    ASSERT_NE(ar->arSessionOrigin(), nullptr);
    EXPECT_EQ(ar->arSessionOrigin()->GetTransform().LocalScale(), Vec3(22));
    EXPECT_TRUE(ar->IsPollingCameraSetting());
    {
        // The window is a screen of the scene's root frame, opened by its device-specific id.
        auto* home = Engine::Get().FindFirst<ZelARModelsHomeWindowController>();
        ASSERT_NE(home, nullptr) << "the scene's window is open";
        EXPECT_EQ(home->ScreenId(), "Phone_ARModels_Home_Window");
        EXPECT_TRUE(home->IsVisible());
        ASSERT_NE(home->backToMainButton.Get(), nullptr) << "its template set its parts";
        ASSERT_NE(home->tipsRow.Get(), nullptr);
    }
    ZelARPlaceOnPlane* place = ar->arPlaceOnPlane();
    ASSERT_NE(place, nullptr);
    // The tap needs both a loaded model to place and a detected plane to hit, and they arrive
    // independently.
    ASSERT_TRUE(RunUntil([&] { return place->loadedModelTemplate().has_value() && ar->arPlaneManager()->trackablesCount() > 0; }, 20));

    const Vec2 centre(270, 540);
    FrameInput down;
    down.touches.push_back({0, centre, {0, 0}, TouchPhase::Began, 1});
    Input::Inject(down);
    engine->StepFrames(1, 1.0f / 60.0f);
    ASSERT_NE(place->spawnedObject(), nullptr);
    // With the origin scaled by 22, a floor at -1.2 comes out at a world height of -26.4, give or
    // take 0.01.
    EXPECT_NEAR(place->spawnedObject()->GetTransform().Position().y, -1.2f * 22, 1e-2f) << "on the floor, 22 units a metre";
    // Once the model is placed, plane detection is switched off.
    EXPECT_FALSE(ar->arPlaneManager()->IsEnabled());

    // Back leads to the globe scene again.
    auto* window = Engine::Get().FindFirst<ZelARModelsHomeWindowController>();
    ASSERT_NE(window, nullptr);
    window->OnBackToMain();
    ASSERT_TRUE(RunUntil([this] { return engine->Scenes().ActiveScene()->Name() == "MAIN" && InProgress(); }));
    EXPECT_TRUE(ZelGameInstance::Instance->modelNameForModelsARScene.empty()) << "the globe scene took the name";
    ASSERT_NE(ZelTurnTableManager::Instance, nullptr);
    EXPECT_TRUE(ZelTurnTableManager::Instance->bInitialized());
}

}  // namespace

namespace {

TEST(TurnTableModelsFile, EntriesWithoutANameOrWithMalformedFieldsAreReportedAndSkipped) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t models;
        std::size_t problems;
    };
    // In the third case the list has five entries: the first four are each reported once and only
    // "C" counts, which gives 1 model and 4 problems. A document that cannot be used at all gives
    // 0 models and a single problem.
    const Case cases[] = {
        {"the sample's shape", R"({"models": [{"name": "Box", "size": [1, 2, 3], "color": [1, 0, 0, 1]}]})", 1, 0},
        {"size and colour may be left out", R"({"models": [{"name": "Box"}]})", 1, 0},
        {"no name, an empty name, a short size, a colour of words",
         R"({"models": [{}, {"name": ""}, {"name": "A", "size": [1, 2]}, {"name": "B", "color": ["red", 0, 0, 1]}, {"name": "C"}]})", 1, 4},
        {"models not a list", R"({"models": {}})", 0, 1},
        {"not JSON", "{\"models\": [", 0, 1},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so that problems do not add up from one case to the next.
        std::vector<std::string> problems;
        EXPECT_EQ(zel::app::CheckTurnTableModels(c.text, &problems), c.models) << c.name;
        EXPECT_EQ(problems.size(), c.problems) << c.name;
        for (const std::string& p : problems) EXPECT_FALSE(p.empty()) << c.name;
    }
}

}  // namespace
