// Targets of the globe scene's managers on the detailed (50m) sample set:
// - the first political colouring, every country surface with its mesh and scene object, <= 60 ms;
// - a later theme or mode switch reuses the surfaces: <= 5 ms for a switch away and back;
// - a theme switch as a user makes it (a second after the scene started, then geography to
//   knowledge and back), the skin pictures loaded and decoded by the asset manager as in the app:
//   every switch after the first without a frame over 8 ms, the first switch to geography without
//   a frame over 16 ms;
// - the grid and special lines <= 5 ms to build;
// - per-frame logic of the globe scene in the geography theme's political mode, no rendering, in a
//   steady state: <= 1 ms p95 and no heap allocation per frame by the globe's managers (the frame
//   loop's own allocations, measured on an empty engine in the same run, are reported beside them).
#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "content/ZelAddressableManager.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelFrontierDataAsset.h"
#include "globe/ZelGeographyEarthModeManager.h"
#include "globe/ZelGridManager.h"
#include "frame/ZelSignals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <numeric>
#include <thread>
#include <utility>

namespace {

using namespace zel;
using namespace zel::engine;
using Clock = std::chrono::steady_clock;
using eEarthMapType = ZelEarthGeoManager::eEarthMapType;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    const size_t k = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

std::shared_ptr<ZelFrontierDataAsset> Frontier() {
    static auto asset = [] {
        auto a = ZelFrontierDataAsset::LoadFromFile(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ZelFrontierDataAsset.bin");
        return a ? std::make_shared<ZelFrontierDataAsset>(std::move(*a)) : nullptr;
    }();
    return asset;
}

// How the globe's skins arrive: at once (made up), or loaded from the sample's pictures by the
// asset manager, as the app loads them.
enum class Skins { Immediate, Loaded };

// The globe scene's managers in a headless engine: themes, modes, the earth geo manager with a
// globe mesh, and the grid.
struct GlobeScene {
    explicit GlobeScene(Skins skins = Skins::Immediate) {
        Log::SetEchoEnabled(false);
        Signals::RemoveAllListeners();
        MainThreadQueue::Get().Clear();
        EngineConfig config;
        config.persistPreferences = false;
        config.packagedPath = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
        engine = std::make_unique<Engine>(config);
        if (skins == Skins::Loaded) {
            Objects::Create("AddressableManager")->AddComponentWith<ZelAddressableManager>([](ZelAddressableManager& m) {
                // The satellite skin ships in a content pack; the packaged knowledge skin is the same
                // picture, so it stands in for it (no download here), and the knowledge theme shows
                // the smaller skin of devices without the A8 format, whatever this machine is.
                auto& skins = m.earthSkinMaterials;
                for (auto* knowledge : {&skins.earthKnowledgeMapMaterial_L, &skins.nonA8EarthSatelliteMapMaterial_L})
                    *knowledge = AssetReferenceMaterial("nonA8EarthSatelliteMapMaterial_L");
                for (auto* knowledge : {&skins.earthKnowledgeMapMaterial_R, &skins.nonA8EarthSatelliteMapMaterial_R})
                    *knowledge = AssetReferenceMaterial("nonA8EarthSatelliteMapMaterial_R");
                skins.earthSatelliteMapMaterial_L = AssetReferenceMaterial("earthKnowledgeMapMaterial_L");
                skins.earthSatelliteMapMaterial_R = AssetReferenceMaterial("earthKnowledgeMapMaterial_R");
            });
        }
        themes = Objects::Create("Themes")->AddComponent<ZelEarthThemeManager>();
        modes = Objects::Create("Modes")->AddComponent<ZelGeographyEarthModeManager>();
        GameObject* globe = Objects::Create("EarthGeoManager");
        GameObject* surfaces = Objects::Create("Surfaces", &globe->GetTransform());
        GameObject* mesh = Objects::Create(ZelEarthGeoManager::kEarthMeshName, &globe->GetTransform());
        mesh->AddComponent<MeshFilter>();
        mesh->AddComponent<MeshRenderer>();
        auto left = std::make_shared<Material>("Skin"), right = std::make_shared<Material>("Skin");
        geo = globe->AddComponentWith<ZelEarthGeoManager>([&](ZelEarthGeoManager& m) {
            m.frontierDataAsset = Frontier();
            m.countryColoringSetting.colors = {Color(0.96f, 0.8f, 0.49f), Color(0.62f, 0.85f, 0.6f), Color(0.98f, 0.66f, 0.6f),
                                               Color(0.6f, 0.78f, 0.95f), Color(0.83f, 0.72f, 0.93f), Color(0.9f, 0.9f, 0.6f)};
            m.hudMatCountry = std::make_shared<Material>("Hud");
            m.hudMatCountry->name = "Hud";
            m.countryColoredAlphaMat = std::make_shared<Material>("Colored");
            m.countryColoredAlphaMat->name = "Colored";
            m.outlineMat = std::make_shared<Material>("Outline");
            m.surfacesRoot = surfaces;
            m.hooks.hasCountryRecord = [](int) { return true; };
            if (skins == Skins::Immediate)
                m.hooks.loadEarthMapMaterial = [left, right](eEarthMapType, int, ZelEarthGeoManager::HalfAction onHalf,
                                                         ZelEarthGeoManager::FailAction) {
                onHalf(true, left);
                onHalf(false, right);
            };
        });
        GameObject* gridRoot = Objects::Create("GridRoot", &globe->GetTransform());
        grid = Objects::Create("Grid")->AddComponentWith<ZelGridManager>([&](ZelGridManager& g) {
            g.gridParent = gridRoot;
            g.latitudeParams.anglesToDraw = {-75, -60, -45, -30, -15, 15, 30, 45, 60, 75};
        });
    }
    ~GlobeScene() {
        engine->Shutdown();
        engine.reset();
        Signals::RemoveAllListeners();
    }
    void Step(int frames = 1) { engine->StepFrames(frames, 1.0f / 60.0f); }
    // A theme button's tap: the UI's events are handled in the frame's render step, where the
    // change begins; that frame's time counts.
    void SetTheme(eEarthTheme theme, std::vector<double>& frames) {
        bool asked = false;
        const int hook = engine->AddRenderHook([&] {
            if (!asked) themes->SetTheme(theme);
            asked = true;
        });
        const auto start = Clock::now();
        Step();
        frames.push_back(Millis(Clock::now() - start));
        engine->RemoveRenderHook(hook);
    }
    // Steps until the globe shows `map` and no switch runs (at most 10 s), noting each frame's time.
    bool StepUntilShown(eEarthMapType map, std::vector<double>& frames) {
        for (int i = 0; i < 600; ++i) {
            const auto start = Clock::now();
            Step();
            frames.push_back(Millis(Clock::now() - start));
            if (geo->CurrentMap() == map && !geo->IsSwitchingMap() && themes->BusyCount() == 0 && modes->BusyCount() == 0) return true;
        }
        return false;
    }

    std::unique_ptr<Engine> engine;
    ZelEarthThemeManager* themes = nullptr;
    ZelGeographyEarthModeManager* modes = nullptr;
    ZelEarthGeoManager* geo = nullptr;
    ZelGridManager* grid = nullptr;
};

// The first switch into the political map builds every surface; later switches away and back
// reuse them.
void BM_PoliticalMapSurfaces(benchmark::State& state) {
    if (!Frontier()) {
        state.SkipWithError("frontier data missing");
        return;
    }
    std::vector<double> first, again;
    int surfaces = 0;
    for (auto _ : state) {
        GlobeScene scene;
        scene.Step();
        auto start = Clock::now();
        scene.geo->SetMap(eEarthMapType::PoliticalMap, -1);
        first.push_back(Millis(Clock::now() - start));
        surfaces = scene.geo->CachedSurfaceCount();
        for (int i = 0; i < 5; ++i) {
            start = Clock::now();
            scene.geo->SetMap(eEarthMapType::SatelliteMap, -1);
            scene.geo->SetMap(eEarthMapType::PoliticalMap, -1);
            again.push_back(Millis(Clock::now() - start));
        }
    }
    state.counters["first_ms"] = Percentile(first, 0.5);
    state.counters["switch_away_and_back_ms"] = Percentile(again, 0.5);
    state.counters["surfaces"] = surfaces;
}
BENCHMARK(BM_PoliticalMapSurfaces)->Unit(benchmark::kMillisecond)->Iterations(5);

// Theme switches as a user makes them, with the skins loaded and decoded as the app loads them:
// the first switch to geography (its surfaces built), then geography to knowledge and back. The
// figures are each switch's main-thread time (its frames until it ended) and its longest frame.
void BM_ThemeSwitchWithSkins(benchmark::State& state) {
    if (!Frontier()) {
        state.SkipWithError("frontier data missing");
        return;
    }
    std::vector<double> firstTotal, firstMax, laterTotal, laterMax;
    for (auto _ : state) {
        GlobeScene scene(Skins::Loaded);
        std::vector<double> frames;
        scene.Step();
        scene.themes->SetTheme(eEarthTheme::KnowledgeEarth);
        if (!scene.StepUntilShown(eEarthMapType::KnowledgeMap, frames)) {
            state.SkipWithError("the knowledge skin did not load");
            return;
        }
        // The scene is under way, as the app's globe scene is once it starts; a user looks at the
        // home screen for a second before the first tap.
        Signals::Get<GameStateSet>().Dispatch(eZelGameState::InProgress);
        for (int i = 0; i < 60; ++i) {
            scene.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        frames.clear();
        scene.SetTheme(eEarthTheme::GeographyEarth, frames);
        if (!scene.StepUntilShown(eEarthMapType::PoliticalMap, frames)) {
            state.SkipWithError("the first switch to geography did not end");
            return;
        }
        firstTotal.push_back(std::accumulate(frames.begin(), frames.end(), 0.0));
        firstMax.push_back(*std::max_element(frames.begin(), frames.end()));
        for (int i = 0; i < 4; ++i) {
            for (auto [theme, map] : {std::pair{eEarthTheme::KnowledgeEarth, eEarthMapType::KnowledgeMap},
                                      std::pair{eEarthTheme::GeographyEarth, eEarthMapType::PoliticalMap}}) {
                frames.clear();
                scene.SetTheme(theme, frames);
                if (!scene.StepUntilShown(map, frames)) {
                    state.SkipWithError("a later switch did not end");
                    return;
                }
                laterTotal.push_back(std::accumulate(frames.begin(), frames.end(), 0.0));
                laterMax.push_back(*std::max_element(frames.begin(), frames.end()));
            }
        }
    }
    state.counters["first_total_ms"] = Percentile(firstTotal, 0.5);
    state.counters["first_max_frame_ms"] = Percentile(firstMax, 0.5);
    state.counters["later_total_ms"] = Percentile(laterTotal, 0.5);
    state.counters["later_max_frame_ms"] = *std::max_element(laterMax.begin(), laterMax.end());
    state.counters["later_max_frame_median_ms"] = Percentile(laterMax, 0.5);
}
BENCHMARK(BM_ThemeSwitchWithSkins)->Unit(benchmark::kMillisecond)->Iterations(5);

// The grid's start: every line object and its mesh or positions.
void BM_GridBuild(benchmark::State& state) {
    std::vector<double> build;
    for (auto _ : state) {
        state.PauseTiming();
        GlobeScene scene;
        state.ResumeTiming();
        const auto start = Clock::now();
        scene.grid->OnStarted();
        build.push_back(Millis(Clock::now() - start));
        scene.grid->DrawIndiaPakistanExtraLines(Color(1, 0, 0, 1), Color(0, 1, 0, 1));
    }
    state.counters["build_ms"] = Percentile(build, 0.5);
}
BENCHMARK(BM_GridBuild)->Unit(benchmark::kMillisecond)->Iterations(20);

// Heap allocations of `frames` steps of an engine with one renderer in it (so that the 3D scene's render
// step is hooked in): what the frame loop itself costs.
double EngineBaselineAllocationsPerFrame(int frames) {
    Signals::RemoveAllListeners();
    EngineConfig config;
    config.persistPreferences = false;
    Engine empty(config);
    empty.CreateObject("renderer")->AddComponent<MeshRenderer>();
    empty.StepFrames(10, 1.0f / 60.0f);
    const long long before = zel::bench::AllocationCount();
    for (int i = 0; i < frames; ++i) empty.StepFrames(1, 1.0f / 60.0f);
    const long long allocations = zel::bench::AllocationCount() - before;
    empty.Shutdown();
    return static_cast<double>(allocations) / frames;
}

// Frames of the globe scene in the geography theme's political mode once every change has ended.
// The globe's own allocations are those above an empty engine's in the same run.
void BM_GeographyThemeFrame(benchmark::State& state) {
    if (!Frontier()) {
        state.SkipWithError("frontier data missing");
        return;
    }
    const double baseline = EngineBaselineAllocationsPerFrame(200);
    GlobeScene scene;
    scene.Step();
    scene.themes->SetTheme(eEarthTheme::GeographyEarth);
    scene.Step(60);
    if (scene.modes->CurrentMode() != eGeographyEarthMode::PoliticalMapMode || scene.geo->CurrentMap() != eEarthMapType::PoliticalMap) {
        state.SkipWithError("the scene did not reach the political map");
        return;
    }
    // Frames that size the engine's own per-frame storage.
    scene.Step(10);
    std::vector<double> frames;
    frames.reserve(1 << 20);
    const long long before = zel::bench::AllocationCount();
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.engine->StepFrames(1, 1.0f / 60.0f);
        frames.push_back(Millis(Clock::now() - start));
    }
    const double perFrame = static_cast<double>(zel::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["p95_ms"] = Percentile(frames, 0.95);
    state.counters["allocations_per_frame"] = perFrame;
    state.counters["engine_loop_allocations_per_frame"] = baseline;
    state.counters["globe_allocations_per_frame"] = perFrame - baseline;
    if (perFrame - baseline > 0.0) state.SkipWithError("the globe's managers allocated in a steady frame");
}
BENCHMARK(BM_GeographyThemeFrame)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
