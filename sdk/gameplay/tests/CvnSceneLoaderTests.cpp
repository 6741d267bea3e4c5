/*
 * Runs a scene load in the headless engine and checks what it leaves behind: one game instance, a
 * state linked to it and a registry of managers. Each test loads the fixture's "Game" scene
 * itself, since the fixture only registers it. Results expected at once are checked straight after
 * the call, and deferred ones after stepping frames, so the place of each StepFrame is part of
 * what is tested. The last test changes scene through the instance and follows its journal and
 * progress calls.
 */
#include "sdk/gameplay/CvnSceneLoader.h"

#include "sdk/gameplay/tests/GameFrameFixture.h"

using namespace sdktest;

TEST_F(GameFrameTest, TheLoaderMakesTheInstanceAndHandsItTheState) {
    engine->Scenes().LoadSceneImmediate("Game", zel::engine::LoadSceneMode::Single);
    auto* loader = engine->FindFirst<TestLoader>();
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(loader->gameInstance.Get(), Instance());
    EXPECT_EQ(Instance()->GameState(), State());
    EXPECT_EQ(State()->SceneLoader(), loader);
    EXPECT_TRUE(loader->HasInstantiatedAll());
}

TEST_F(GameFrameTest, ASecondLoaderKeepsTheFirstInstance) {
    engine->Scenes().LoadSceneImmediate("Game", zel::engine::LoadSceneMode::Single);
    auto* first = Instance();
    engine->StepFrame();
    engine->Scenes().LoadSceneImmediate("Game", zel::engine::LoadSceneMode::Single);
    engine->StepFrame();
    EXPECT_EQ(Instance(), first);
    EXPECT_EQ(engine->FindAll<CvnGameInstance>(true).size(), 1u) << "nothing was made for it";
    EXPECT_EQ(first->GameState(), State()) << "the new scene's state";
}

TEST_F(GameFrameTest, ALaterGameInstanceDestroysItself) {
    engine->Scenes().LoadSceneImmediate("Game", zel::engine::LoadSceneMode::Single);
    auto* first = Instance();
    // The copy is marked for destruction during Instantiate but is still an object until the frame
    // ends, so the count of one is checked only after the step.
    auto* copy = engine->Templates().Instantiate("GameInstance");
    EXPECT_EQ(Instance(), first);
    EXPECT_TRUE(copy->IsBeingDestroyed());
    engine->StepFrame();
    EXPECT_EQ(engine->FindAll<CvnGameInstance>(true).size(), 1u);
}

TEST_F(GameFrameTest, AManagerMadeBeforeTheInstanceRegistersOnceItExists) {
    // The manager has to outlive the Single load below, which replaces the scene it was created
    // in, so it is marked persistent as it is added.
    auto* manager = Create("early")->AddComponentWith<TestManager>([](TestManager& m) { m.persistentDuringSceneChange = true; });
    engine->StepFrames(2);
    engine->Scenes().LoadSceneImmediate("Game", zel::engine::LoadSceneMode::Single);
    ASSERT_NE(Instance(), nullptr);
    // The load alone does not register a waiting manager; that takes a frame with the instance
    // present.
    EXPECT_EQ(Instance()->Managers().count(manager), 0u);
    engine->StepFrame();
    EXPECT_EQ(Instance()->Managers().count(manager), 1u) << "registered in the first frame with an instance";
}

TEST_F(GameFrameTest, ManagersLeaveTheRegistryWhenDestroyed) {
    engine->Scenes().LoadSceneImmediate("Game", zel::engine::LoadSceneMode::Single);
    auto* object = Create("m");
    auto* manager = object->AddComponent<TestManager>();
    // With an instance already there, registration happens inside AddComponent and needs no frame.
    EXPECT_EQ(Instance()->Managers().count(manager), 1u);
    engine->Destroy(object);
    engine->StepFrame();
    EXPECT_TRUE(Instance()->Managers().empty());
}

TEST_F(GameFrameTest, LoadSceneSingleReportsProgressUntilDone) {
    engine->Scenes().LoadSceneImmediate("Game", zel::engine::LoadSceneMode::Single);
    engine->Scenes().RegisterScene("Next", [](zel::engine::Scene&) {});
    engine->Scenes().SetLoadFrames(3);
    std::vector<float> progress;
    Instance()->LoadSceneSingle("Next", [&](float p) { progress.push_back(p); });
    // The start is journaled inside LoadSceneSingle, before any frame is stepped.
    EXPECT_EQ(Instance()->journal, std::vector<std::string>{"started Next"});
    engine->StepFrames(5);
    EXPECT_EQ(Instance()->journal, (std::vector<std::string>{"started Next", "ended Next"}));
    EXPECT_EQ(progress.size(), 3u) << "once a frame, not in the frame the load completes";
    // Progress never reports 1.0 here, so a caller has to take completion from the ended hook and
    // not from the callback.
    for (float p : progress) EXPECT_LT(p, 1.0f);
    EXPECT_EQ(CvnGameInstance::GetCurrentSceneNames(), std::vector<std::string>{"Next"});
    EXPECT_GE(engine->Scenes().UnloadUnusedAssetsCount(), 1);
}
