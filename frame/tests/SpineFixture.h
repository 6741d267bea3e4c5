/*
 * Sets up a headless engine on which the loader, game instance and game managers are driven frame
 * by frame. SetUp clears the shared signals and task queue, installs settings, builds the engine,
 * then registers object templates and scenes. Loading a scene runs its builder, which creates a
 * ZelLoader whose fields name the templates to use. Tests advance time with Step and can keep a
 * SignalJournal to see which signals came in which frame.
 */
#pragma once
// A headless engine with small test scenes for the game instance, loader and state machine.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "engine/testing/FreePort.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelLoader.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"

namespace zel::testing {

// A manager whose readiness a test controls.
class TestManager : public ZelSingletonManager<TestManager> {
public:
    // HasInitialized returns this directly, so a test can hold the manager in the uninitialised
    // state and release it later.
    bool ready = true;
    int registerCalls = 0;
    int unregisterCalls = 0;
    bool HasInitialized() override { return ready; }
    void RegisterEvents() override { ++registerCalls; }
    void UnregisterEvents() override { ++unregisterCalls; }
};

// A game manager for a plain test scene: any scene load moves it to WaitingToStart.
class TestGameManager : public ZelGameManagerBase {
public:
    void OnCreated() override {
        ZelGameManagerBase::OnCreated();
        // Looked up once, at creation; a loader created afterwards is not picked up here.
        loader = engine::Engine::Get().FindFirst<ZelLoader>(true);
    }
    void OnSceneLoaded(engine::Scene&, engine::LoadSceneMode) override {
        // The guard keeps a further scene load from setting the same state twice.
        if (gameState() != eZelGameState::WaitingToStart) SetGameState(eZelGameState::WaitingToStart);
    }
};

// Records scene signals and states, in order, as "<frame>:<what>".
class SignalJournal {
public:
    // The hubs are given this object's address, so the journal must stay where it was built.
    // Create it after SetUp, which removes all listeners.
    SignalJournal() {
        auto& hub = engine::Signals::Get<GameStateSet>();
        hub.AddListener(this, &SignalJournal::OnState);
        engine::Signals::Get<GameSceneIsPreparingForStart>().AddListener(this, &SignalJournal::OnPreparing);
        engine::Signals::Get<GameSceneHasStarted>().AddListener(this, &SignalJournal::OnStarted);
        engine::Signals::Get<GameSceneIsLeaving>().AddListener(this, &SignalJournal::OnLeaving);
    }
    // Removes the same four pairs the constructor added; a pair left behind would call into a
    // destroyed journal.
    ~SignalJournal() {
        engine::Signals::Get<GameStateSet>().RemoveListener(this, &SignalJournal::OnState);
        engine::Signals::Get<GameSceneIsPreparingForStart>().RemoveListener(this, &SignalJournal::OnPreparing);
        engine::Signals::Get<GameSceneHasStarted>().RemoveListener(this, &SignalJournal::OnStarted);
        engine::Signals::Get<GameSceneIsLeaving>().RemoveListener(this, &SignalJournal::OnLeaving);
    }
    // Needs a live engine for the frame count. A leaving signal in frame 12 is stored as
    // "12:Leaving".
    void Note(const std::string& what) { entries.push_back(std::to_string(engine::Engine::Get().FrameCount()) + ":" + what); }
    std::vector<std::string> entries;

private:
    void OnState(eZelGameState s) { Note(ToString(s)); }
    void OnPreparing() { Note("Preparing"); }
    void OnStarted() { Note("Started"); }
    void OnLeaving() { Note("Leaving"); }
};

class SpineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listeners and queued tasks outlive a single engine, so leftovers of an earlier test
        // could otherwise act on this one.
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
        engine::Settings settings;
        settings.Set("appId", "abcdefghij");
        settings.Set("appKey", "abcdefghijklmnopqrst");
        // Nothing listens there: the fixture's scenes never reach a web service.
        settings.Set("server", "http://127.0.0.1:" + std::to_string(engine::testing::FreePort()));
        settings.Set("project", "globe");
        // Installed before the engine is built, so that code reading settings from then on sees
        // these values.
        engine::Settings::SetCurrent(settings);
        engine::EngineConfig config;
        config.persistPreferences = false;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->Scenes().SetLoadFrames(2);
        auto& t = engine_->Templates();
        // A template pairs a builder with a predicate that tells whether such an object already
        // exists.
        t.Register("GameInstance", engine::ObjectTemplate{[](engine::GameObject& o) { o.AddComponent<ZelGameInstance>(); },
                                                          [] { return ZelGameInstance::Instance != nullptr; }});
        t.Register("TestManager", engine::ObjectTemplate{[this](engine::GameObject& o) {
                                                             // The flag is read when the manager is built, not
                                                             // during SetUp, so a test can still set it in its
                                                             // body before loading a scene.
                                                             o.AddComponentWith<TestManager>([this](TestManager& m) {
                                                                 m.persistentDuringSceneChange = persistentTestManager;
                                                             });
                                                         },
                                                         [] { return TestManager::Instance != nullptr; }});
        // The predicate looks for the base class, so a game manager of another type also counts as
        // present.
        t.Register("TestGameManager", engine::ObjectTemplate{[](engine::GameObject& o) { o.AddComponent<TestGameManager>(); },
                                                             [] { return engine::Engine::Get().FindFirst<ZelGameManagerBase>(true) != nullptr; }});
        // A title-like scene without game manager, and two game scenes.
        engine_->Scenes().RegisterScene("Title", [](engine::Scene&) {
            engine::Objects::Create("loader")->AddComponentWith<ZelLoader>([](ZelLoader& l) { l.gameInstance = "GameInstance"; });
        });
        for (const char* name : {"SceneA", "SceneB"}) {
            engine_->Scenes().RegisterScene(name, [this](engine::Scene&) {
                engine::Objects::Create("loader")->AddComponentWith<ZelLoader>([this](ZelLoader& l) {
                    l.gameInstance = "GameInstance";
                    l.gameManager = "TestGameManager";
                    // Also read only when the scene is built; set withTestManager before loading
                    // SceneA or SceneB.
                    if (withTestManager) l.soundManager = "TestManager";
                });
            });
        }
    }
    void TearDown() override {
        // The engine goes first, while hubs and queue are still usable by objects being destroyed;
        // the two calls after it then drop whatever they left.
        engine_.reset();
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
    }
    engine::Engine& Engine() { return *engine_; }
    // Uses a fixed frame time, so results do not depend on the machine: Step(3) advances 0.05
    // seconds.
    void Step(int frames = 1) { engine_->StepFrames(frames, 1.0f / 60.0f); }
    // Null while no game manager exists.
    ZelGameManagerBase* GameManager() { return engine_->FindFirst<ZelGameManagerBase>(true); }

    bool withTestManager = false;
    bool persistentTestManager = false;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace zel::testing
