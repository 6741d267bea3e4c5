/*
 * Follows a scene's game manager through its states, from WaitingToStart over PrepareForStarting
 * to InProgress, and out again through WaitingPostGame and LeavingScene. Scenes are loaded at once
 * and frames stepped one by one, so the tests can pin each change to its frame. A scene request is
 * stored and acted on when the running scene has left, which is why its timing matters. Managers
 * that are not initialised hold the start back. The last test covers the comparison of version
 * numbers.
 */
#include "SpineFixture.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::SignalJournal;
using zel::testing::SpineTest;
using zel::testing::TestManager;

TEST_F(SpineTest, ASceneStepsToInProgressFrameByFrame) {
    SignalJournal journal;
    Engine().Scenes().LoadSceneImmediate("SceneA", LoadSceneMode::Single);
    // Marks the moment the immediate load returns. WaitingToStart stands before it in the journal,
    // so that signal was sent inside the load call.
    journal.Note("built");
    Step(4);
    // Loaded at frame 0 (WaitingToStart from the loaded notification); the manager starts on
    // frame 1 and may prepare then; PrepareForStarting lasts exactly one frame.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"0:WaitingToStart", "0:built", "1:Preparing", "1:PrepareForStarting",
                                                         "2:Started", "2:InProgress"}));
}

TEST_F(SpineTest, ASceneChangeLeavesThroughWaitingPostGameAndLeavingScene) {
    Engine().Scenes().LoadSceneImmediate("SceneA", LoadSceneMode::Single);
    Step(3);
    ASSERT_EQ(GameManager()->gameState(), eZelGameState::InProgress);
    SignalJournal journal;
    auto* first = GameManager();
    // The manager dies with its scene, so a weak reference is needed to ask later whether it is
    // gone. The raw pointer must not be used after the change.
    WeakRef<ZelGameManagerBase> firstRef(first);
    int loadsBefore = Engine().Scenes().UnloadUnusedAssetsCount();
    ZelGameInstance::Instance->LoadSceneSingle("SceneB");
    EXPECT_EQ(Engine().Scenes().UnloadUnusedAssetsCount(), loadsBefore) << "nothing happens before the scene has left";
    const long long f = Engine().FrameCount();
    Step(1);
    Step(1);
    // Builds the journal entry expected d frames after the request: with f = 3, at(1, "Leaving")
    // is "4:Leaving".
    auto at = [&](long long d, const char* what) { return std::to_string(f + d) + ":" + what; };
    EXPECT_EQ(journal.entries, (std::vector<std::string>{at(1, "WaitingPostGame"), at(2, "Leaving"), at(2, "LeavingScene")}));
    EXPECT_EQ(Engine().Scenes().UnloadUnusedAssetsCount(), loadsBefore + 1) << "the leave action unloads, then loads";
    Step(6);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(Engine().Scenes().ActiveScene()->Name(), "SceneB");
    EXPECT_EQ(GameManager()->gameState(), eZelGameState::InProgress);
}

TEST_F(SpineTest, TheLastOfTwoRequestsWinsAndARequestDuringLeavingIsIgnored) {
    // The scene must be known, because a request for an unregistered name is refused and would not
    // test which request wins.
    Engine().Scenes().RegisterScene("SceneC", [](Scene&) { Objects::Create("c"); });
    Engine().Scenes().LoadSceneImmediate("SceneA", LoadSceneMode::Single);
    Step(3);
    ZelGameInstance::Instance->LoadSceneSingle("SceneC");
    ZelGameInstance::Instance->LoadSceneSingle("SceneB");
    // Two frames bring the scene to LeavingScene, where the choice of SceneB is already fixed.
    Step(2);
    ASSERT_EQ(GameManager()->gameState(), eZelGameState::LeavingScene);
    ZelGameInstance::Instance->LoadSceneSingle("SceneC");  // stored, never run
    Step(6);
    EXPECT_EQ(Engine().Scenes().LoadedSceneNames(), (std::vector<std::string>{"SceneB"}));
}

TEST_F(SpineTest, ALeaveRequestBeforeTheStartWaitsForInProgress) {
    // Set before the load, since the test manager must exist as soon as the scene has been built.
    withTestManager = true;
    Engine().Scenes().LoadSceneImmediate("SceneA", LoadSceneMode::Single);
    // Switched off before the first frame is stepped, so the scene has no chance to start. The
    // request made next stays stored through all five frames.
    TestManager::Instance->ready = false;
    ZelGameInstance::Instance->LoadSceneSingle("SceneB");
    Step(5);
    EXPECT_EQ(GameManager()->gameState(), eZelGameState::WaitingToStart) << "a manager not initialised holds the scene";
    TestManager::Instance->ready = true;
    // From here each frame moves one state on. The stored request does not skip the start: the
    // scene goes through InProgress before it begins to leave.
    Step(1);
    EXPECT_EQ(GameManager()->gameState(), eZelGameState::PrepareForStarting);
    Step(1);
    EXPECT_EQ(GameManager()->gameState(), eZelGameState::InProgress);
    Step(1);
    EXPECT_EQ(GameManager()->gameState(), eZelGameState::WaitingPostGame);
}

TEST_F(SpineTest, RegisterAndUnregisterEventsFollowTheSceneSignals) {
    withTestManager = true;
    persistentTestManager = true;
    Engine().Scenes().LoadSceneImmediate("SceneA", LoadSceneMode::Single);
    Step(3);
    TestManager* manager = TestManager::Instance;
    EXPECT_EQ(manager->registerCalls, 1);
    ZelGameInstance::Instance->LoadSceneSingle("SceneB");
    // Ten frames cover leaving SceneA, loading SceneB and starting it. The one manager is
    // unregistered once on the way out and registered a second time when SceneB starts.
    Step(10);
    EXPECT_EQ(TestManager::Instance, manager) << "a persistent manager survives and is not made twice";
    EXPECT_EQ(manager->unregisterCalls, 1);
    EXPECT_EQ(manager->registerCalls, 2) << "once per scene start";
}

TEST_F(SpineTest, AManagerThatNeverInitialisesIsNamedInAWarning) {
    withTestManager = true;
    Engine().Scenes().LoadSceneImmediate("SceneA", LoadSceneMode::Single);
    TestManager::Instance->ready = false;
    LogCapture capture;
    Log::SetEchoEnabled(false);
    // 540 frames are 9 s without a warning, and the next 120 bring the total to 11 s, so the
    // time-out lies between the two. The warning does not force a start: the scene keeps waiting.
    Engine().StepFrames(60 * 9, 1.0f / 60.0f);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "waiting to start"), 0);
    Engine().StepFrames(60 * 2, 1.0f / 60.0f);
    Log::SetEchoEnabled(true);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "zel::testing::TestManager"), 1) << "named once, after the time-out";
    EXPECT_EQ(GameManager()->gameState(), eZelGameState::WaitingToStart);
}

TEST(ZelMainSceneGameManager, VersionsCompareTheirPartsAsIntegers) {
    struct Case {
        const char* server;
        const char* app;
        std::optional<int> expected;
    } cases[] = {
        {"1.3.0", "1.2.9", 1},   {"1.2.9", "1.2.9", 0},  {"1.2.10", "1.2.9", 1}, {"1.2.9", "1.2.10", -1},
        {"2.0", "1.9.9", 1},     {"1.2", "1.2.0", 0},    {"1.2.x", "1.2.9", std::nullopt},
        {"", "1.2.9", std::nullopt}, {"1..2", "1.2", std::nullopt},
    };
    for (auto& c : cases)
        EXPECT_EQ(ZelMainSceneGameManager::CompareVersions(c.server, c.app), c.expected) << c.server << " vs " << c.app;
}
