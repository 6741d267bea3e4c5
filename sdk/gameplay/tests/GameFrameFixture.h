/*
 * Gives the gameplay tests an engine in which loading "Game" builds a complete game frame. SetUp
 * registers two templates and the scene, and the scene's loader names those templates, so the
 * instance and state come into being only when a test loads the scene. The recording classes turn
 * virtual hooks into journals that tests compare, and the accessors look the live objects up
 * afresh on each call.
 */
#pragma once
// Test scenes for the generic game frame: a game instance, a recording game state and a loader.

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "sdk/gameplay/CvnGameInstance.h"
#include "sdk/gameplay/CvnGameState.h"
#include "sdk/gameplay/CvnManagerBase.h"
#include "sdk/gameplay/CvnSceneLoader.h"
#include "engine/testing/HeadlessEngine.h"

namespace sdktest {

using namespace Corvana::GamePlay;

// Records each state's handler as "<frame>:<state>".
class RecordingState : public CvnGameState {
public:
    std::vector<std::string> journal;
    void HandleGameIsWaitingToStart() override { Add("waiting"); }
    void HandleGamePreparingForStarting() override { Add("preparing"); }
    void HandleGameHasStarted() override { Add("started"); }
    void HandleThisGameStateHasEnded() override { Add("ended"); }
    void HandleLeavingScene() override { Add("leaving"); }

private:
    // The frame count is taken when the handler runs, so "3:started" means the start was handled
    // in frame 3.
    void Add(const char* what) { journal.push_back(std::to_string(zel::engine::Time::FrameCount()) + ":" + what); }
};

class TestLoader : public CvnSceneLoader {};

class TestManager : public CvnManagerBase {
public:
    // A test can clear this to act as a manager that is still initialising.
    bool ready = true;
    bool HasInitialized() override { return ready; }
};

class RecordingInstance : public CvnGameInstance {
public:
    std::vector<std::string> journal;
    void OnLoadSceneSingleStarted(const std::string& name) override { journal.push_back("started " + name); }
    void OnLoadSceneSingleEnded(const std::string& name) override { journal.push_back("ended " + name); }
};

class GameFrameTest : public zel::engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The template names must match the ones given to the loader below.
        engine->Templates().Register("GameInstance", [](zel::engine::GameObject& o) { o.AddComponent<RecordingInstance>(); });
        engine->Templates().Register("GameState", [](zel::engine::GameObject& o) { o.AddComponent<RecordingState>(); });
        engine->Scenes().RegisterScene("Game", [](zel::engine::Scene&) {
            // The template names are set in the callback, so the loader gets them as part of being
            // added.
            zel::engine::Objects::Create("loader")->AddComponentWith<TestLoader>([](TestLoader& l) {
                l.gameInstanceTemplate = "GameInstance";
                l.gameStateTemplate = "GameState";
            });
        });
    }

    RecordingState* State() const { return engine->FindFirst<RecordingState>(true); }
    // Null both when no instance exists and when the current one is not a RecordingInstance.
    RecordingInstance* Instance() const { return dynamic_cast<RecordingInstance*>(CvnGameInstance::BaseInstance()); }
};

}  // namespace sdktest
