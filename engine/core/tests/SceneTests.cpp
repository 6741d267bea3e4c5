/*
 * Drives the scene and template registries of a real engine and checks what is built, destroyed
 * and reported. The fixture gives each test a fresh engine with scenes A and B registered; their
 * objects carry a recorder that writes into the same journal as the scene-loaded listener, so one
 * list of strings shows the order of component callbacks and notifications. Asynchronous loads and
 * instantiations are carried forward with StepFrames, while immediate loads are checked without a
 * frame in between.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/Recorder.h"

using namespace zel::engine;
using zel::engine::testing::Recorder;
using Journal = std::vector<std::string>;

namespace {

struct SceneTest : ::testing::Test {
    SceneTest() {
        EngineConfig config;
        config.persistPreferences = false;
        engine = std::make_unique<Engine>(config);
        auto& scenes = engine->Scenes();
        scenes.RegisterScene("A", [this](Scene&) { Objects::Create("a-object")->AddComponent<Recorder>(&journal, "a"); });
        scenes.RegisterScene("B", [this](Scene&) { Objects::Create("b-object")->AddComponent<Recorder>(&journal, "b"); });
        scenes.AddSceneLoadedListener([this](Scene& s, LoadSceneMode) { journal.push_back("loaded " + s.Name()); });
    }
    // Declared before the engine and so destroyed after it: the recorders and the loaded listener
    // write here, and the engine's teardown may still reach them.
    Journal journal;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(SceneTest, AsyncLoadReportsProgressAndBuildsBeforeTheNotification) {
    engine->Scenes().SetLoadFrames(3);
    auto op = engine->Scenes().LoadSceneAsync("A", LoadSceneMode::Single);
    std::vector<float> progress;
    for (int i = 0; i < 3; ++i) {
        engine->StepFrames(1);
        progress.push_back(op->Progress());
    }
    EXPECT_TRUE(op->IsDone());
    // The values fit 0.9 * frame / 3 while loading: 0.9 * 1 / 3 = 0.3, then 0.9 * 2 / 3 = 0.6. The
    // third frame finishes the load and reports 1.0 instead of 0.9.
    EXPECT_NEAR(progress[0], 0.3f, 1e-5);
    EXPECT_NEAR(progress[1], 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(progress[2], 1.0f);
    // An ASSERT, because the indexing below would run past the end of a shorter journal. "At
    // least" leaves room for entries written after the notification.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "a.created");
    EXPECT_EQ(journal[1], "a.enabled");
    EXPECT_EQ(journal[2], "loaded A");
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "A");
}

TEST_F(SceneTest, SingleLoadReplacesEverySceneButKeepsPersistentObjects) {
    engine->Scenes().LoadSceneImmediate("A", LoadSceneMode::Single);
    GameObject* keeper = Objects::Create("keeper");
    keeper->AddComponent<Recorder>(&journal, "keeper");
    Objects::DontDestroyOnLoad(keeper);
    engine->Scenes().LoadSceneImmediate("B", LoadSceneMode::Additive);
    EXPECT_EQ(engine->Scenes().LoadedSceneNames(), (std::vector<std::string>{"A", "B"}));
    // Drops the entries of the setup, so any "destroyed" found below comes from the single load
    // alone.
    journal.clear();
    // A is already loaded, yet this is a real replacement: the old a-object is destroyed and the
    // scene's name is listed once, not twice.
    engine->Scenes().LoadSceneImmediate("A", LoadSceneMode::Single);
    EXPECT_EQ(engine->Scenes().LoadedSceneNames(), (std::vector<std::string>{"A"}));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a.destroyed"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "b.destroyed"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "keeper.destroyed"), journal.end());
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_TRUE(keeper->GetScene()->IsPersistent());
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndADoneOperation) {
    LogCapture capture;
    Log::SetEchoEnabled(false);
    auto op = engine->Scenes().LoadSceneAsync("Nowhere", LoadSceneMode::Single);
    Log::SetEchoEnabled(true);
    // Done without a single frame stepped, so a caller that waits for the operation does not wait
    // forever.
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(capture.Count(LogLevel::Error, "Nowhere"), 1);
}

TEST_F(SceneTest, UnloadUnusedAssetsRunsTheHooks) {
    int calls = 0;
    engine->Scenes().AddUnloadUnusedAssetsHook([&] { ++calls; });
    engine->Scenes().UnloadUnusedAssets();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine->Scenes().UnloadUnusedAssetsCount(), 1);
}

TEST_F(SceneTest, TemplatesInstantiateNowOrOnALaterFrame) {
    int built = 0;
    engine->Templates().Register("Thing", [&](GameObject& o) {
        ++built;
        o.SetTag("thing");
    });
    GameObject* parent = Objects::Create("parent");
    GameObject* now = engine->Templates().Instantiate("Thing", &parent->GetTransform());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetTransform().Parent(), &parent->GetTransform());
    auto op = engine->Templates().InstantiateAsync("Thing");
    // The template is known, but the result still has to wait for the next step.
    EXPECT_FALSE(op->IsDone());
    engine->StepFrames(1);
    ASSERT_TRUE(op->Succeeded());
    EXPECT_EQ(op->Result()->Tag(), "thing");
    // One build from the immediate call and one from the asynchronous call.
    EXPECT_EQ(built, 2);
    LogCapture capture;
    Log::SetEchoEnabled(false);
    auto missing = engine->Templates().InstantiateAsync("Missing");
    engine->StepFrames(1);
    Log::SetEchoEnabled(true);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Succeeded());
}

TEST_F(SceneTest, SetActiveSceneTakesLoadedScenesOnlyAndDecidesWhereNewObjectsGo) {
    auto& scenes = engine->Scenes();
    Scene* a = scenes.LoadSceneImmediate("A", LoadSceneMode::Single);
    Scene* b = scenes.LoadSceneImmediate("B", LoadSceneMode::Additive);
    EXPECT_EQ(scenes.ActiveScene(), a) << "an additive load leaves the active scene";
    EXPECT_EQ(scenes.GetSceneByName("B"), b);

    ASSERT_TRUE(scenes.SetActiveScene("B"));
    EXPECT_EQ(scenes.ActiveScene(), b);
    EXPECT_EQ(Objects::Create("made while B is active")->GetScene(), b);

    LogCapture capture;
    Log::SetEchoEnabled(false);
    struct Case {
        const char* name;
        std::function<bool()> set;
    };
    // Wrapping each call in a function lets the pointer and the name overloads share one table;
    // the cast settles which overload the null goes to.
    const Case refused[] = {
        {"no scene", [&] { return scenes.SetActiveScene(static_cast<Scene*>(nullptr)); }},
        {"the persistent scene", [&] { return scenes.SetActiveScene(scenes.PersistentScene()); }},
        {"a name no loaded scene has", [&] { return scenes.SetActiveScene("Nowhere"); }},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(c.set()) << c.name;
        EXPECT_EQ(scenes.ActiveScene(), b) << c.name << ": the active scene stays";
    }
    Log::SetEchoEnabled(true);
    // Counts by message text, so whatever the two pointer cases log does not matter here.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Nowhere"), 1);

    ASSERT_TRUE(scenes.SetActiveScene(a));
    EXPECT_EQ(Objects::Create("made while A is active")->GetScene(), a);

    // A single load replaces them all; the new scene is active.
    Scene* fresh = scenes.LoadSceneImmediate("B", LoadSceneMode::Single);
    // The load has replaced the scenes behind a and b, so the checks from here on use the new
    // pointer and the name instead.
    EXPECT_EQ(scenes.ActiveScene(), fresh);
    EXPECT_EQ(scenes.GetSceneByName("A"), nullptr);
}
