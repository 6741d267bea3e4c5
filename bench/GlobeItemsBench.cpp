// The globe items of the sample content: creating every city (with the pool of name signs), the
// geographic names and the country labels as the globe scene does at its start, and the scene's
// per-frame logic (no drawing) with all of them in place while the globe turns.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "app/ZelAppScenes.h"
#include "app/ZelGlobeItemTemplates.h"
#include "content/ZelCityData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Signal.h"
#include "engine/scene/SceneWorld.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelCitySurfaceItem.h"
#include "interaction/ZelCitySurfaceItemsManager.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "sdk/core/CvnObjectPool.h"
#include "sdk/webservice/CvnWSCore.h"

using namespace zel;
using namespace zel::engine;

namespace {

using Clock = std::chrono::steady_clock;

// The app's globe scene on the sample content, started and in the geography theme.
class AppGlobeScene {
public:
    AppGlobeScene() {
        const std::filesystem::path content = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
        auto settings = Settings::FromFile(content / "settings.sample.json", &error);
        if (!settings) return;
        Settings::SetCurrent(*settings);
        std::string pattern = (std::filesystem::temp_directory_path() / "zel-bench-XXXXXX").string();
        dataFolder_ = ::mkdtemp(pattern.data());
        Log::SetEchoEnabled(false);
        EngineConfig config;
        config.persistPreferences = false;
        config.packagedPath = content;
        config.dataPath = dataFolder_;
        engine = std::make_unique<Engine>(config);
        if (!app::RegisterAppScenes(*engine, content, &error)) return;
        engine->Scenes().LoadSceneImmediate(app::TitleSceneName(), LoadSceneMode::Single);
        auto started = [] {
            return ZelMainSceneGameManager::Instance && ZelMainSceneGameManager::Instance->gameState() == eZelGameState::InProgress;
        };
        for (int i = 0; i < 1200 && !started(); ++i) Step();
        if (!started() || !ZelEarthThemeManager::Instance || !ZelPersistentDataManager::Instance || !ZelEarthGeoManager::Instance) {
            error = "the globe scene did not start";
            return;
        }
        ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::GeographyEarth);
        // No prompts over the globe, and a view close enough for the cities to show.
        Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
        if (auto* camera = engine->FindFirst<ZelCameraController>(true)) camera->CameraZoom(0.6f / camera->GetPinchZoomSpeed());
        Step(120);
        ok = true;
    }
    ~AppGlobeScene() {
        if (engine) Corvana::WebService::CvnWSCore::Shutdown();
        engine.reset();
        Log::SetEchoEnabled(true);
        std::error_code ec;
        if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ec);
    }
    void Step(int frames = 1) { engine->StepFrames(frames, 1.0f / 60.0f); }

    // Every city of the content under `root` facing the surface, a pool of `signs` name signs, the
    // geographic names and the country labels (made again when their root is empty).
    static void CreateItems(GameObject& root, int signs) {
        for (ZelCityData* record : ZelPersistentDataManager::Instance->AllMajorCities()) {
            GameObject* object = Engine::Get().Templates().Instantiate(app::kCitySurfaceItemTemplate, &root.GetTransform());
            auto* city = object->GetComponent<ZelCitySurfaceItem>();
            city->CityData = record;
            city->SetLatlong({record->latitude, record->longitude});
            object->GetTransform().SetLocalPosition(city->DefaultSphereLocation());
            object->GetTransform().SetLocalRotation(math::LookRotation(-glm::normalize(city->DefaultSphereLocation())));
        }
        GameObject* poolObject = Objects::Create("CitySignagesPool", &root.GetTransform());
        poolObject->AddComponentWith<Corvana::Core::CvnObjectPool>([signs](Corvana::Core::CvnObjectPool& p) {
            p.objectToPool = app::kCitySignageTemplate;
            p.amountToPool = signs;
            p.spawnPoolAtStart = false;
        })->SpawnPool();
        app::BuildGeoLabels(root.GetTransform());
        ZelEarthGeoManager::Instance->DrawCountryLabelTexts();
    }
    // Removes what CreateItems made (at the end of the next frame).
    static void DestroyItems(GameObject& root) {
        Objects::Destroy(&root);
        if (GameObject* labels = ZelEarthGeoManager::Instance->labelTextsRoot.Get())
            for (Transform* child : std::vector<Transform*>(labels->GetTransform().Children())) Objects::Destroy(&child->GetGameObject());
    }

    std::unique_ptr<Engine> engine;
    std::string error;
    bool ok = false;

private:
    std::filesystem::path dataFolder_;
};

void BM_CreateEveryCityAndLabelOfTheSample(benchmark::State& state) {
    AppGlobeScene scene;
    if (!scene.ok) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    // The scene made its own labels already: they go first, so that each round makes them anew.
    AppGlobeScene::DestroyItems(*Objects::Create("Items"));
    scene.Step();
    for (auto _ : state) {
        GameObject* root = Objects::Create("Items", &ZelEarthInteraction::Instance->GetTransform());
        AppGlobeScene::CreateItems(*root, static_cast<int>(state.range(0)));
        state.PauseTiming();
        AppGlobeScene::DestroyItems(*root);
        scene.Step();
        state.ResumeTiming();
    }
    state.counters["cities"] = static_cast<double>(ZelPersistentDataManager::Instance->AllMajorCities().size());
}
BENCHMARK(BM_CreateEveryCityAndLabelOfTheSample)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(10);

// The globe scene's logic per frame (the engine's step, no drawing) with every item of the sample
// content in place (the scene makes its markers, cities, names and labels itself): p95 and heap
// allocations of the main thread.
//   Arg 0: the globe at rest after turning.
//   Arg 1: the globe swept to and fro over 60 degrees it has been turned over once already (the
//          steady state of a user turning the globe about: cities come and go, signs move between
//          them, overlapping signs spread, the centre panel's flag changes).
//   Arg 2: the globe turning on and on, 300 degrees in all: every city and country comes into
//          view for the first time (a city's first sign, a flag read for the first time).
void BM_GlobeSceneLogicWithEveryItem(benchmark::State& state) {
    AppGlobeScene scene;
    if (!scene.ok) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    Transform& earth = ZelEarthInteraction::Instance->GetTransform();
    auto turn = [&earth](float degrees) {
        earth.Rotate(math::Up(), degrees, Space::World);
        Signals::Get<EarthRotatedHorizontallySignal>().Dispatch(degrees);
    };
    const int mode = static_cast<int>(state.range(0));
    // 120 frames of 0.5 degrees one way and 120 back.
    int frame = 0;
    auto sweep = [&] { turn(frame++ % 240 < 120 ? 0.5f : -0.5f); };
    if (mode == 1) {
        for (int i = 0; i < 480; ++i) {
            sweep();
            scene.Step();
        }
    } else {
        for (int i = 0; i < 120; ++i) {
            turn(0.5f);
            scene.Step();
        }
    }
    if (mode == 0) scene.Step(30);
    std::vector<double> frames;
    frames.reserve(10000);
    long long allocations = 0;
    for (auto _ : state) {
        if (mode == 1) sweep();
        if (mode == 2) turn(0.5f);
        const long long before = zel::bench::ThreadAllocationCount();
        const auto start = Clock::now();
        scene.Step();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        allocations += zel::bench::ThreadAllocationCount() - before;
    }
    std::sort(frames.begin(), frames.end());
    state.counters["p50_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames.size());
    state.counters["cities"] = static_cast<double>(ZelCitySurfaceItemsManager::Instance ? ZelCitySurfaceItemsManager::Instance->allCitySurfaceItems.size() : 0);
    state.counters["signed"] = static_cast<double>(ZelCitySurfaceItemsManager::Instance ? ZelCitySurfaceItemsManager::Instance->lastVisibleCitySurfaceItems.size() : 0);
    state.counters["renderers"] = static_cast<double>(SceneWorld::Current().Renderers().size());
}
BENCHMARK(BM_GlobeSceneLogicWithEveryItem)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
