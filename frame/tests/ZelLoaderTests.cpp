/*
 * Exercises scene start-up: a loader that creates singletons from registered templates, a spawn
 * manager that filters and orders its entries, a launch screen that turns signals and a learnt
 * load time into progress, and a parent lookup. Builders and probes append what they see to a
 * vector, which the test then compares with the expected sequence. Components get their fields in
 * the callback passed to AddComponentWith, and Step advances the engine so that spawning and
 * destruction can finish.
 */
#include "SpineFixture.h"

#include "frame/ZelComponentExtensions.h"
#include "frame/ZelLaunchScreens.h"
#include "frame/ZelSpawnManager.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::SpineTest;

namespace {

// Marks the order in which the loader made its templates.
std::vector<std::string>* gMade = nullptr;

// N only makes each instantiation a separate type, so Slot<1> and Slot<2> each have an Instance of
// their own.
template <int N>
class Slot : public ZelSingletonManager<Slot<N>> {
public:
    void OnCreated() override {
        ZelSingletonManager<Slot<N>>::OnCreated();
        // Records the object's name, which the loader test expects to equal the template's name.
        if (gMade) gMade->push_back(this->Name());
    }
};

// Keeps each progress value it receives, so a test can check how often the bar was driven as well
// as the values. Being a Component, it can also be looked up and destroyed with its object.
struct BarProbe : Component, IZelProgressBar {
    std::vector<float> shown;
    void SetProgress(float p, bool) override { shown.push_back(p); }
};

}  // namespace

TEST_F(SpineTest, TheLoaderMakesItsTemplatesInTheFixedOrderOnlyWhenMissing) {
    std::vector<std::string> made;
    gMade = &made;
    // The tag is passed for its type alone; its value is not used.
    auto reg = [&](const std::string& name, auto tag) {
        using T = decltype(tag);
        // The first function builds the object; the second reports whether that singleton is
        // already alive.
        Engine().Templates().Register(name, ObjectTemplate{[](GameObject& o) { o.AddComponent<T>(); }, [] { return T::Instance != nullptr; }});
    };
    reg("device", Slot<1>{});
    reg("sound", Slot<2>{});
    reg("quiz", Slot<3>{});
    reg("subtitles", Slot<4>{});
    auto buildLoader = [] {
        Objects::Create("loader")->AddComponentWith<ZelLoader>([](ZelLoader& l) {
            // Set in the reverse of the creation order to show the order is the loader's own.
            l.vocalTextDisplayManager = "subtitles";
            l.quizManager = "quiz";
            l.soundManager = "sound";
            l.deviceManager = "device";
            // This name is not one of the slots registered above, so it adds nothing to made.
            l.gameInstance = "GameInstance";
        });
    };
    Engine().Scenes().RegisterScene("Plain", [&](Scene&) { buildLoader(); });
    // The scene is built within this call, so the order can be checked without a Step.
    Engine().Scenes().LoadSceneImmediate("Plain", LoadSceneMode::Single);
    EXPECT_EQ(made, (std::vector<std::string>{"device", "sound", "quiz", "subtitles"}));
    ZelLoader* loader = Engine().FindFirst<ZelLoader>();
    EXPECT_TRUE(loader->HasInstantiatedAll());
    // A second loader in the same run makes nothing that already lives.
    buildLoader();
    EXPECT_EQ(made.size(), 4u);
    // A singleton that died makes HasInstantiatedAll false.
    Objects::Destroy(&Slot<3>::Instance->GetGameObject());
    // Lets the destruction finish, so Slot<3>::Instance is null when the loader is asked again.
    Step();
    EXPECT_FALSE(loader->HasInstantiatedAll());
    // made is a local variable, so the global pointer must not outlive this test.
    gMade = nullptr;
}

TEST_F(SpineTest, SpawnerOrdersFiltersAndCountsItsEntries) {
    std::vector<std::string> made;
    for (const char* name : {"ten", "five", "one", "padOnly", "everywhere", "never", "hidden"})
        Engine().Templates().Register(name, [&made, name](GameObject&) { made.push_back(name); });
    auto entry = [](const char* asset, int flags, int order, bool deactivate = false) {
        ZelSpawnFromAddressableData e;
        e.asset = asset;
        e.spawnFlags = flags;
        e.spawnOrder = order;
        e.deactivateWhenSpawn = deactivate;
        return e;
    };
    // padOnly shares ForA8 with this system yet is dropped, so one common flag is not enough.
    // everywhere holds both system flags and is kept.
    ZelSpawnManager::systemFlagsOverride = ForPhone | ForA8;  // a capable phone: 5
    GameObject* o = Objects::Create("spawner");
    auto* spawner = o->AddComponentWith<ZelSpawnManager>([&](ZelSpawnManager& s) {
        s.assetSpawns = {entry("five", 15, 5), entry("ten", 15, 10), entry("one", 15, 1),
                         entry("padOnly", ForPad | ForA8, 20), entry("everywhere", ForPhone | ForPad | ForA8, 0),
                         entry("never", None, 30), entry("hidden", 15, -1, true)};
    });
    // The override is static and would leak into later tests. It can go now because the entries
    // were filtered when the component was created.
    ZelSpawnManager::systemFlagsOverride = 0;
    // Seven entries less padOnly and never. The count is known at once, while the spawning itself
    // waits for the step.
    EXPECT_EQ(spawner->targetSpawnCount, 5);
    EXPECT_FALSE(spawner->HasInitialized());
    Step();
    // Highest spawnOrder first: 10, 5, 1, 0, -1. The dropped entries had 20 and 30 and would
    // otherwise have led the list.
    EXPECT_EQ(made, (std::vector<std::string>{"ten", "five", "one", "everywhere", "hidden"}));
    EXPECT_TRUE(spawner->HasInitialized()) << "a deactivated spawn still counts";
    // hidden has the lowest order, so it is the last one spawned.
    EXPECT_FALSE(spawner->allSpawned.back()->IsActiveSelf());
}

TEST_F(SpineTest, AFailedSpawnCountsAsFinishedAndIsReported) {
    GameObject* o = Objects::Create("spawner");
    LogCapture capture;
    // Silences the expected error on the console; the capture still counts it. The switch is
    // global, so it is turned back on after the step.
    Log::SetEchoEnabled(false);
    auto* spawner = o->AddComponentWith<ZelSpawnManager>([](ZelSpawnManager& s) {
        ZelSpawnFromAddressableData e;
        e.asset = "NoSuchTemplate";
        e.spawnFlags = 15;
        s.assetSpawns = {e};
    });
    Step();
    Log::SetEchoEnabled(true);
    // If a failure did not count, one missing template would keep the spawner waiting forever.
    EXPECT_TRUE(spawner->HasInitialized());
    EXPECT_EQ(spawner->FailedSpawnCount(), 1);
    EXPECT_GE(capture.Count(LogLevel::Error, "NoSuchTemplate"), 1);
}

TEST_F(SpineTest, ASpawnerInactiveAtCreationSpawnsWhenFirstActivated) {
    std::vector<std::string> made;
    Engine().Templates().Register("glow", [&made](GameObject&) { made.push_back("glow"); });
    GameObject* o = Objects::Create("spawner");
    // Must come before the component is added, so that the spawner is created on an inactive
    // object.
    o->SetActive(false);
    ZelSpawnManager::systemFlagsOverride = ForPhone | ForA8;
    auto* spawner = o->AddComponentWith<ZelSpawnManager>([](ZelSpawnManager& s) {
        ZelSpawnFromAddressableData e;
        e.asset = "glow";
        e.spawnFlags = 15;
        s.assetSpawns = {e};
    });
    ZelSpawnManager::systemFlagsOverride = 0;
    Step(3);
    EXPECT_TRUE(made.empty()) << "nothing is made while the spawner is inactive";
    o->SetActive(true);
    EXPECT_EQ(spawner->targetSpawnCount, 1);
    EXPECT_FALSE(spawner->HasInitialized());
    Step(2);
    EXPECT_EQ(made, (std::vector<std::string>{"glow"}));
    EXPECT_TRUE(spawner->HasInitialized()) << "the spawn was watched to its end";
    EXPECT_EQ(spawner->allSpawned.size(), 1u);
}

TEST_F(SpineTest, ASpawnerWithoutEntriesIsInitialisedAtOnce) {
    auto* spawner = Objects::Create("spawner")->AddComponent<ZelSpawnManager>();
    EXPECT_TRUE(spawner->HasInitialized());
}

TEST_F(SpineTest, LaunchScreenMovesByStageWithoutALoadTime) {
    Objects::Create("gi")->AddComponent<ZelGameInstance>();
    GameObject* screen = Objects::Create("launch");
    auto* bar = screen->AddComponent<BarProbe>();
    auto* launch = screen->AddComponentWith<ZelMainSceneLaunchLoadingScreen>([&](ZelMainSceneLaunchLoadingScreen& s) {
        // Both fields get the same probe, so the test does not depend on which device layout is
        // chosen.
        s.phoneProgressBar = bar;
        s.padProgressBar = bar;
    });
    Step(30);
    Signals::Get<LoadEarthMapStartedSignal>().Dispatch(ZelEarthGeoManagerTypes::eEarthMapType{}, 0);
    Signals::Get<LoadEarthMapEndedSignal>().Dispatch(ZelEarthGeoManagerTypes::eEarthMapType{}, 0);
    Signals::Get<GameSceneIsPreparingForStart>().Dispatch();
    // One value from creation and one from each of the three signals. This is an ASSERT because
    // the loop below indexes four elements.
    ASSERT_EQ(bar->shown.size(), 4u) << "no creep while the last load time is unknown";
    const float expected[] = {0.55f, 0.6f, 0.95f, 0.995f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(bar->shown[i], expected[i], 1e-5) << i;
    EXPECT_EQ(launch->currentStage, MainSceneLaunchEvents::GameAboutToStart);
}

TEST_F(SpineTest, ALaunchScreenOutlivingItsBarStopsDrivingIt) {
    GameObject* barObject = Objects::Create("bar");
    auto* bar = barObject->AddComponent<BarProbe>();
    auto* launch = Objects::Create("launch")->AddComponentWith<ZelMainSceneLaunchLoadingScreen>(
        [&](ZelMainSceneLaunchLoadingScreen& s) { s.phoneProgressBar = s.padProgressBar = bar; });
    EXPECT_EQ(launch->progressBar.Get(), bar);
    Objects::Destroy(barObject);
    Step(1);
    EXPECT_FALSE(launch->progressBar) << "the bar's component is gone";
    // Driving a freed bar would be a use after free (the sanitizer build reports it).
    Signals::Get<LoadEarthMapStartedSignal>().Dispatch(ZelEarthGeoManagerTypes::eEarthMapType{}, 0);
    // The stage still advances without a bar to show it.
    EXPECT_EQ(launch->currentStage, MainSceneLaunchEvents::EarthMapLoadStarted);
}

TEST_F(SpineTest, LaunchScreenCreepsTowardTheNextStageAtTheLearntPace) {
    Objects::Create("gi")->AddComponent<ZelGameInstance>();
    ZelGameInstance::Instance->MainSceneLoadTime = 2.0f;
    auto* launch = Objects::Create("launch")->AddComponent<ZelMainSceneLaunchLoadingScreen>();
    Engine().StepFrames(25, 0.02f);  // 0.5 s of physics steps: 1/6 of the progress per second
    // From 0.1, half a second at 1/6 per second gives about 0.183.
    EXPECT_NEAR(launch->currentProgress, 0.1f + 0.5f / 6.0f, 1e-3);
    Engine().StepFrames(25, 0.02f);
    // Another half second would reach about 0.267, but the next stage's share of 0.2 stops it.
    EXPECT_NEAR(launch->currentProgress, 0.2f, 1e-4) << "never past the next stage's share";
    // An internal 0.2 is displayed as 0.6.
    EXPECT_NEAR(launch->DisplayedProgress(), 0.6f, 1e-4);
    Engine().StepFrames(5, 0.02f);
    EXPECT_NEAR(launch->DisplayedProgress(), 0.6f, 1e-4) << "it waits at 0.6 for the map load";
}

TEST_F(SpineTest, ParentLookupSkipsTheOwnObjectAndSeesInactiveAncestors) {
    GameObject* root = Objects::Create("root");
    GameObject* middle = Objects::Create("middle", &root->GetTransform());
    GameObject* leaf = Objects::Create("leaf", &middle->GetTransform());
    auto* atRoot = root->AddComponent<BarProbe>();
    // A nearer match on the leaf itself, which the lookup has to pass over.
    leaf->AddComponent<BarProbe>();
    root->SetActive(false);
    auto* probe = leaf->GetComponent<BarProbe>();
    EXPECT_EQ(ComponentExtensions::GetComponentInParentIncludeInactive<BarProbe>(*probe), atRoot);
    // The root has no parent, so the result is null and not its own component.
    EXPECT_EQ(ComponentExtensions::GetComponentInParentIncludeInactive<BarProbe>(*atRoot), nullptr);
}
