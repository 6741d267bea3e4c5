/*
 * Tests the game instance as the hub of a running game: the registry that managers join, the
 * single-instance rule, settings, play time, the quit dialog and scene loading. Most tests create
 * the instance on an object and then step frames, because joining the registry, destruction and
 * load completion take effect in later frames. Scene loads have two paths: a scene without a game
 * manager starts loading inside the call, while one with a manager must first leave. Signals and
 * captured log lines are the main evidence.
 */
#include "SpineFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "frame/ZelOverlayMessageWindowProperties.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::SignalJournal;
using zel::testing::SpineTest;
using zel::testing::TestManager;

namespace {

// Adds nothing to the base class, so what the tests see is the base's own registration. It counts
// as initialised without any work.
class LateManager : public ZelManagerBase {};

// Records each quit dialog request for as long as it lives. The signal holds a pointer to this
// object, so the destructor has to remove the listener before the object goes.
class DialogCatcher {
public:
    DialogCatcher() { Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(this, &DialogCatcher::On); }
    ~DialogCatcher() { Signals::Get<ShowOverlayMessageWindowSignal>().RemoveListener(this, &DialogCatcher::On); }
    // Stores a copy, because the properties arrive by reference and the test reads them, and calls
    // their action, after the dispatch has returned.
    void On(ZelOverlayMessageWindowProperties& p) { shown.push_back(p); }
    std::vector<ZelOverlayMessageWindowProperties> shown;
};

}  // namespace

TEST_F(SpineTest, AManagerMadeBeforeTheGameInstanceRegistersOneFrameLater) {
    GameObject* o = Objects::Create("early");
    auto* manager = o->AddComponent<LateManager>();
    GameObject* gi = Objects::Create("gi");
    gi->AddComponent<ZelGameInstance>();
    // The instance is set as soon as the component is added, but the waiting manager is taken in
    // only with the next frame.
    ASSERT_NE(ZelGameInstance::Instance, nullptr);
    EXPECT_TRUE(ZelGameInstance::Instance->managers.empty()) << "not in the creation frame";
    Step();
    ASSERT_EQ(ZelGameInstance::Instance->managers.size(), 1u);
    EXPECT_EQ(ZelGameInstance::Instance->managers[0], manager);
    EXPECT_TRUE(ZelGameInstance::Instance->HasInitializedAllManagers());
    Objects::Destroy(o);
    Step();
    EXPECT_TRUE(ZelGameInstance::Instance->managers.empty()) << "a destroyed manager leaves the registry";
}

TEST_F(SpineTest, ASecondGameInstanceDestroysItselfWithoutSubscribing) {
    Objects::Create("first")->AddComponent<ZelGameInstance>();
    ZelGameInstance* first = ZelGameInstance::Instance;
    // Taken before the second instance exists. A copy that subscribed before noticing the first
    // would raise this count even if it removed itself later.
    std::size_t before = Signals::Get<GameSceneIsPreparingForStart>().ListenerCount();
    GameObject* second = Objects::Create("second");
    second->AddComponent<ZelGameInstance>();
    EXPECT_EQ(ZelGameInstance::Instance, first);
    EXPECT_EQ(Signals::Get<GameSceneIsPreparingForStart>().ListenerCount(), before);
    WeakRef<GameObject> ref(second);
    Step();
    EXPECT_FALSE(ref) << "the copy's object is gone at the end of the frame";
    EXPECT_EQ(ZelGameInstance::Instance, first);
}

TEST_F(SpineTest, AnEmptySettingLeavesTheWebServiceOffWithAnErrorButNoSecret) {
    Settings settings = Settings::Current();
    settings.Set("server", "");
    // The changed settings must be current before the game instance is made, since its readiness
    // is read right after creation, with no frame in between.
    Settings::SetCurrent(settings);
    LogCapture capture;
    // Echo is off while the expected error is logged, which keeps it out of the test output. The
    // capture still records it.
    Log::SetEchoEnabled(false);
    Objects::Create("gi")->AddComponent<ZelGameInstance>();
    Log::SetEchoEnabled(true);
    EXPECT_FALSE(ZelGameInstance::Instance->IsWebServiceReady());
    EXPECT_EQ(capture.Count(LogLevel::Error, "'server'"), 1);
    EXPECT_FALSE(capture.Contains("abcdefghijklmnopqrst")) << "the app key never reaches the log";
}

TEST_F(SpineTest, LifetimePlayTimeGrowsEveryTenSeconds) {
    Objects::Create("gi")->AddComponent<ZelGameInstance>();
    struct Listener {
        std::vector<float> totals;
        void On(float total) { totals.push_back(total); }
    } listener;
    ZelGameInstance::Instance->onGameLifeTimeUpdatedEvent.AddListener(&listener, &Listener::On);
    // Written after the instance was created, yet the totals start from 100, so the stored value
    // is read when the time is added and not remembered from creation.
    PlayerPrefs::SetFloat("LifeTimeGameLength", 100.0f);
    // In 25 s the ten-second mark is passed twice, giving 110 and 120. The last 5 s are neither
    // reported nor stored. The tolerance of 0.15 leaves room for one frame of 0.1 s.
    Engine().StepFrames(25 * 10, 0.1f);  // 25 s
    ASSERT_EQ(listener.totals.size(), 2u);
    EXPECT_NEAR(listener.totals[0], 110.0f, 0.15f);
    EXPECT_NEAR(listener.totals[1], 120.0f, 0.15f);
    EXPECT_NEAR(PlayerPrefs::GetFloat("LifeTimeGameLength"), 120.0f, 0.15f);
}

TEST_F(SpineTest, BackKeyShowsTheQuitDialogEveryTime) {
    DialogCatcher catcher;
    Objects::Create("gi")->AddComponent<ZelGameInstance>();
    Signals::Get<AndroidBackButtonTouchedSignal>().Dispatch();
    Signals::Get<AndroidBackButtonTouchedSignal>().Dispatch();
    ASSERT_EQ(catcher.shown.size(), 2u);
    const auto& d = catcher.shown[0];
    EXPECT_EQ(d.title, "退出");
    EXPECT_EQ(d.message, "确定要退出寰宇奇旅吗？");
    EXPECT_EQ(d.style, ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel);
    EXPECT_EQ(d.leftButtonText, "确定退出");
    EXPECT_EQ(d.rightButtonText, "取消");
    EXPECT_EQ(d.textAnchorStyle, TextAnchor::UpperLeft);
    // The cancel button carries no action. Showing the dialog, even twice, requests no quit; that
    // happens when the left action is called.
    EXPECT_FALSE(d.rightButtonAction);
    EXPECT_FALSE(Application::IsQuitRequested());
    d.leftButtonAction();
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(SpineTest, LoadingFromASceneWithoutGameManagerStartsAtOnce) {
    Engine().Scenes().LoadSceneImmediate("Title", LoadSceneMode::Single);
    int unloadsBefore = Engine().Scenes().UnloadUnusedAssetsCount();
    std::vector<float> progress;
    bool completed = false;
    ZelGameInstance::Instance->LoadSceneSingle("SceneA", [&](float p) { progress.push_back(p); }, [&] { completed = true; });
    // Checked without stepping a frame: with no game manager to wait for, the unload and the first
    // progress report happen inside the call.
    EXPECT_EQ(Engine().Scenes().UnloadUnusedAssetsCount(), unloadsBefore + 1) << "unused assets go before the load";
    EXPECT_EQ(progress.size(), 1u) << "the first progress report comes in the frame the load starts";
    Step(2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(progress.size(), 2u) << "no report in the frame the load completes";
    EXPECT_EQ(Engine().Scenes().ActiveScene()->Name(), "SceneA");
}

TEST_F(SpineTest, MainSceneLoadTimeIsMeasuredFromTheRequest) {
    Engine().Scenes().RegisterScene("MAIN", [](Scene&) {});
    Engine().Scenes().LoadSceneImmediate("Title", LoadSceneMode::Single);
    EXPECT_EQ(ZelGameInstance::Instance->MainSceneLoadTime, 0.0f);
    ZelGameInstance::Instance->LoadSceneSingle("MAIN");
    // Two frames of 0.25 s cover the load, so the measured time is 0.5 s. It would come out
    // shorter if the clock started later than the request.
    Engine().StepFrames(2, 0.25f);
    EXPECT_NEAR(ZelGameInstance::Instance->MainSceneLoadTime, 0.5f, 1e-3);
}

TEST_F(SpineTest, AnUnknownSceneIsAnErrorThatLeavesTheRunningSceneAlone) {
    Engine().Scenes().LoadSceneImmediate("SceneA", LoadSceneMode::Single);
    Step(3);
    ASSERT_EQ(GameManager()->gameState(), eZelGameState::InProgress);
    // Created after the scene has reached InProgress, so it holds only signals caused by the
    // request below.
    SignalJournal journal;
    bool completed = false;
    LogCapture capture;
    Log::SetEchoEnabled(false);
    ZelGameInstance::Instance->LoadSceneSingle("NoSuchScene", {}, [&] { completed = true; });
    // A valid request would have sent WaitingPostGame and LeavingScene well within six frames, so
    // an empty journal means the request was refused outright.
    Step(6);
    Log::SetEchoEnabled(true);
    EXPECT_EQ(capture.Count(LogLevel::Error, "'NoSuchScene'"), 1);
    EXPECT_FALSE(completed) << "nothing was loaded, so nothing completes";
    EXPECT_TRUE(journal.entries.empty()) << "the running scene was not sent into WaitingPostGame or LeavingScene";
    EXPECT_EQ(GameManager()->gameState(), eZelGameState::InProgress);
    EXPECT_EQ(Engine().Scenes().ActiveScene()->Name(), "SceneA");

    // From a scene without game manager too: no load starts.
    Engine().Scenes().LoadSceneImmediate("Title", LoadSceneMode::Single);
    // On this path a load unloads unused assets at once, so an unchanged count shows that the
    // unknown name was turned away before any work began.
    int unloadsBefore = Engine().Scenes().UnloadUnusedAssetsCount();
    Log::SetEchoEnabled(false);
    ZelGameInstance::Instance->LoadSceneSingle("NoSuchScene", {}, [&] { completed = true; });
    Step(3);
    Log::SetEchoEnabled(true);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Engine().Scenes().UnloadUnusedAssetsCount(), unloadsBefore);
    EXPECT_EQ(Engine().Scenes().ActiveScene()->Name(), "Title");
}

TEST_F(SpineTest, AManagerInactiveAtCreationJoinsTheRegistryOnceActivated) {
    GameObject* o = Objects::Create("parked");
    // Deactivated before the component is added, so the manager is inactive from its first moment
    // and does not begin joining.
    o->SetActive(false);
    o->AddComponent<LateManager>();  // no game instance yet: it must wait for one
    Objects::Create("gi")->AddComponent<ZelGameInstance>();
    Step(3);
    EXPECT_TRUE(ZelGameInstance::Instance->managers.empty()) << "an inactive manager has not joined";
    // Once active, the manager needs a single frame to find the game instance that was made while
    // it was parked.
    o->SetActive(true);
    Step();
    EXPECT_EQ(ZelGameInstance::Instance->managers.size(), 1u);
}
