// Frame time of the globe scene as the app runs it: the sample content, the geography theme's
// political map, drawn off-screen at 1280x720 (the whole frame: the engine's step and the draw).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/ZelAppScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Signal.h"
#include "engine/render/RenderHost.h"
#include "engine/render/SceneRenderer.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelEarthInteraction.h"
#include "sdk/webservice/CvnWSCore.h"

using namespace zel;
using namespace zel::engine;

namespace {

// state.range(0): 1 merges the country surfaces into few draws (as the app does), 0 draws each
// alone; state.range(1): 1 keeps a finger dragging across the globe, so the view turns every frame
// (which surfaces are seen, and so the merged draws, change as it turns).
void BM_GlobeSceneFrameGeography1280x720(benchmark::State& state) {
    const std::filesystem::path content = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
    std::string error;
    auto settings = Settings::FromFile(content / "settings.sample.json", &error);
    if (!settings) {
        state.SkipWithError(error.c_str());
        return;
    }
    Settings::SetCurrent(*settings);
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-bench-XXXXXX").string();
    const std::filesystem::path dataFolder = ::mkdtemp(pattern.data());
    Log::SetEchoEnabled(false);
    {
        EngineConfig config;
        config.persistPreferences = false;
        config.packagedPath = content;
        config.dataPath = dataFolder;
        Engine engine(config);
        auto host = RenderHost::Create({false, 1280, 720, "bench"}, &error);
        if (!host || !app::RegisterAppScenes(engine, content, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine.Scenes().LoadSceneImmediate(app::TitleSceneName(), LoadSceneMode::Single);
        auto started = [] {
            return ZelMainSceneGameManager::Instance && ZelMainSceneGameManager::Instance->gameState() == eZelGameState::InProgress;
        };
        for (int i = 0; i < 1200 && !started(); ++i) engine.StepFrames(1, 1.0f / 60.0f);
        if (!started() || !ZelEarthThemeManager::Instance) {
            state.SkipWithError("the globe scene did not start");
            return;
        }
        ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::GeographyEarth);
        engine.StepFrames(120, 1.0f / 60.0f);
        // The globe hides what is behind it.
        host->Renderer().SetOccluder(SceneRenderer::Occluder{{0, 0, 0}, 0.5f});
        host->Renderer().SetMergeSurfaces(state.range(0) != 0);
        const bool turning = state.range(1) != 0;
        long long step = 0;
        host->Render();
        double tStep = 0, tRender = 0, tFinish = 0; int n = 0;
        for (auto _ : state) {
            if (turning) {
                // Back and forth across the middle, 8 px a frame.
                FrameInput input;
                const float x = 440.0f + static_cast<float>(std::abs(static_cast<int>(step % 100) - 50)) * 8.0f;
                Touch t;
                t.position = {x, 360};
                t.deltaPosition = {step % 100 < 50 ? -8.0f : 8.0f, 0};
                t.phase = step == 0 ? TouchPhase::Began : TouchPhase::Moved;
                input.touches.push_back(t);
                Input::Inject(input);
                ++step;
            }
            auto a = std::chrono::steady_clock::now();
            engine.StepFrames(1, 1.0f / 60.0f);
            auto b = std::chrono::steady_clock::now();
            host->Render();
            auto c = std::chrono::steady_clock::now();
            glFinish();
            auto d = std::chrono::steady_clock::now();
            tStep += std::chrono::duration<double, std::milli>(b - a).count();
            tRender += std::chrono::duration<double, std::milli>(c - b).count();
            tFinish += std::chrono::duration<double, std::milli>(d - c).count();
            ++n;
        }
        state.counters["step"] = tStep / n;
        state.counters["render"] = tRender / n;
        state.counters["finish"] = tFinish / n;
        state.counters["drawCalls"] = host->Renderer().LastStats().drawCalls;
        state.counters["occluded"] = host->Renderer().LastStats().occluded;
        state.counters["triangles"] = host->Renderer().LastStats().triangles;
        state.counters["merged"] = host->Renderer().LastStats().merged;
        state.counters["occludedClusters"] = host->Renderer().LastStats().occludedClusters;
        state.counters["mergeUploads"] = host->Renderer().LastStats().mergeUploads;
        state.counters["textureUploads"] = host->Renderer().LastStats().textureUploads;
        Corvana::WebService::CvnWSCore::Shutdown();
    }
    Log::SetEchoEnabled(true);
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
}
BENCHMARK(BM_GlobeSceneFrameGeography1280x720)
    ->ArgNames({"merged", "turning"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
