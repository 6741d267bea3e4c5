// Frame time of the globe scene as a user sees it: the sample content, the privacy consent given
// and the start's prompts closed, the home bars over the globe in the knowledge theme or the
// geography theme's political map, drawn off-screen at 1280x720 (the whole frame: the engine's step
// and the draw). Targets on llvmpipe: the geography home screen <= 12 ms; with the quit dialog open
// <= 1.2x the same frame without it. BM_BareGlobeFrame is the peer that only draws the textured
// globe: how far the frame is from the fill rate of the renderer.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "AppHomeScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/render/RenderHost.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Camera.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelEarthInteraction.h"

using namespace zel;
using namespace zel::engine;

namespace {

using zel::bench::HomeScreen;
using zel::bench::kStep;

// The angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

// A finger dragging back and forth across the middle of the globe, 8 px a frame.
FrameInput Drag(long long step) {
    FrameInput input;
    const float x = 440.0f + static_cast<float>(std::abs(static_cast<int>(step % 100) - 50)) * 8.0f;
    Touch t;
    t.position = {x, 360};
    t.deltaPosition = {step % 100 < 50 ? -8.0f : 8.0f, 0};
    t.phase = step == 0 ? TouchPhase::Began : TouchPhase::Moved;
    input.touches.push_back(t);
    return input;
}

// state.range(0): 1 the geography theme's political map, 0 the knowledge theme; range(1): 1 merges
// the country surfaces into few draws (as the app does), 0 draws each alone; range(2): 1 keeps a
// finger dragging across the globe, so the view turns every frame (which surfaces are seen, and so
// the merged draws, change as it turns); range(3): 1 has the quit dialog open.
void BM_GlobeSceneFrame1280x720(benchmark::State& state) {
    HomeScreen app;
    const eEarthTheme theme = state.range(0) != 0 ? eEarthTheme::GeographyEarth : eEarthTheme::KnowledgeEarth;
    if (!app.Start(theme) || (state.range(3) != 0 && !app.OpenQuitDialog())) {
        state.SkipWithError(app.error.c_str());
        return;
    }
    Engine& engine = *app.engine;
    RenderHost& host = *app.host;
    // The globe hides what is behind it.
    host.Renderer().SetOccluder(SceneRenderer::Occluder{{0, 0, 0}, 0.5f});
    host.Renderer().SetMergeSurfaces(state.range(1) != 0);
    const bool turning = state.range(2) != 0;
    const Transform& earth = ZelEarthInteraction::Instance->GetGameObject().GetTransform();
    long long step = 0;
    // The finger is down and moving before the first measured frame.
    if (turning)
        for (int i = 0; i < 10; ++i) {
            engine.QueueInput(Drag(step++));
            engine.StepFrames(1, kStep);
        }
    Quat last = earth.Rotation();
    float turned = 0;
    host.Render();
    glFinish();
    double tStep = 0, tRender = 0, tFinish = 0;
    int n = 0;
    std::vector<double> frames;
    for (auto _ : state) {
        if (turning) engine.QueueInput(Drag(step++));
        auto a = std::chrono::steady_clock::now();
        engine.StepFrames(1, kStep);
        auto b = std::chrono::steady_clock::now();
        host.Render();
        auto c = std::chrono::steady_clock::now();
        glFinish();
        auto d = std::chrono::steady_clock::now();
        tStep += std::chrono::duration<double, std::milli>(b - a).count();
        tRender += std::chrono::duration<double, std::milli>(c - b).count();
        tFinish += std::chrono::duration<double, std::milli>(d - c).count();
        frames.push_back(std::chrono::duration<double, std::milli>(d - a).count());
        turned += AngleBetween(last, earth.Rotation());
        last = earth.Rotation();
        ++n;
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["step"] = tStep / n;
    state.counters["render"] = tRender / n;
    state.counters["finish"] = tFinish / n;
    state.counters["turned_deg_per_frame"] = turned / static_cast<float>(n);
    state.counters["drawCalls"] = host.Renderer().LastStats().drawCalls;
    state.counters["triangles"] = host.Renderer().LastStats().triangles;
    state.counters["merged"] = host.Renderer().LastStats().merged;
    state.counters["occluded"] = host.Renderer().LastStats().occluded;
    state.counters["occludedClusters"] = host.Renderer().LastStats().occludedClusters;
    state.counters["mergeUploads"] = host.Renderer().LastStats().mergeUploads;
    state.counters["textureUploads"] = host.Renderer().LastStats().textureUploads;
    if (turning && turned / static_cast<float>(n) < 0.01f) state.SkipWithError("the drag did not turn the globe");
}
// Theme switches as a user makes them over the home screen, drawn: the first switch to geography
// (its country surfaces built, its skin decoded and uploaded), then knowledge and geography in
// turn. The figure is each switch's longest frame (step and draw), from the tap to three frames
// after the globe shows the new skin.
void BM_ThemeSwitchFrames1280x720(benchmark::State& state) {
    std::vector<double> first, later;
    for (auto _ : state) {
        HomeScreen app;
        if (!app.Start(eEarthTheme::KnowledgeEarth)) {
            state.SkipWithError(app.error.c_str());
            return;
        }
        Engine& engine = *app.engine;
        RenderHost& host = *app.host;
        host.Renderer().SetOccluder(SceneRenderer::Occluder{{0, 0, 0}, 0.5f});
        // The home screen as a user sees it for half a second before the tap.
        for (int i = 0; i < 30; ++i) {
            engine.StepFrames(1, kStep);
            host.Render();
        }
        glFinish();
        auto frame = [&] {
            const auto a = std::chrono::steady_clock::now();
            engine.StepFrames(1, kStep);
            host.Render();
            glFinish();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
        };
        // The longest frame of one switch; negative when it did not end within 10 s.
        auto switchTo = [&](eEarthTheme theme, ZelEarthGeoManager::eEarthMapType map) {
            bool asked = false;
            // The tap's events are handled in the frame's render step.
            const int hook = engine.AddRenderHook([&] {
                if (!asked) ZelEarthThemeManager::Instance->SetTheme(theme);
                asked = true;
            });
            double longest = frame();
            engine.RemoveRenderHook(hook);
            ZelEarthGeoManager* geo = ZelEarthGeoManager::Instance;
            int i = 0;
            for (; i < 600 && !(geo->CurrentMap() == map && !geo->IsSwitchingMap() && ZelEarthThemeManager::Instance->BusyCount() == 0); ++i)
                longest = std::max(longest, frame());
            for (int k = 0; k < 3; ++k) longest = std::max(longest, frame());
            return i < 600 ? longest : -1.0;
        };
        using Map = ZelEarthGeoManager::eEarthMapType;
        first.push_back(switchTo(eEarthTheme::GeographyEarth, Map::PoliticalMap));
        for (int i = 0; i < 3; ++i) {
            later.push_back(switchTo(eEarthTheme::KnowledgeEarth, Map::KnowledgeMap));
            later.push_back(switchTo(eEarthTheme::GeographyEarth, Map::PoliticalMap));
        }
        if (*std::min_element(first.begin(), first.end()) < 0 || *std::min_element(later.begin(), later.end()) < 0) {
            state.SkipWithError("a switch did not end");
            return;
        }
    }
    std::sort(first.begin(), first.end());
    state.counters["first_max_frame_ms"] = first[first.size() / 2];
    state.counters["later_max_frame_ms"] = *std::max_element(later.begin(), later.end());
    std::sort(later.begin(), later.end());
    state.counters["later_max_frame_median_ms"] = later[later.size() / 2];
}
BENCHMARK(BM_ThemeSwitchFrames1280x720)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: the same view of the geography theme's globe with everything but the camera and the
// textured globe switched off (no surfaces, markers, lines, glow or UI): what filling the globe's
// pixels alone costs this renderer. Only the draw is timed.
void BM_BareGlobeFrame(benchmark::State& state) {
    HomeScreen app;
    if (!app.Start(eEarthTheme::GeographyEarth)) {
        state.SkipWithError(app.error.c_str());
        return;
    }
    Engine& engine = *app.engine;
    RenderHost& host = *app.host;
    GameObject* mesh = engine.FindByName(ZelEarthGeoManager::kEarthMeshName);
    Camera* camera = Camera::Main();
    if (!mesh || !camera) {
        state.SkipWithError("no globe mesh or main camera");
        return;
    }
    std::set<const Transform*> path;
    for (const Transform* t : {&mesh->GetTransform(), &camera->GetGameObject().GetTransform()})
        for (; t; t = t->Parent()) path.insert(t);
    for (GameObject* o : engine.AllObjects()) {
        const Transform& t = o->GetTransform();
        const bool onPath = path.count(&t) != 0;
        const bool belowPath = t.Parent() && path.count(t.Parent()) != 0;
        if (!onPath && (belowPath || !t.Parent())) o->SetActive(false);
    }
    for (Transform* child : mesh->GetTransform().Children()) child->GetGameObject().SetActive(false);
    host.Renderer().SetOccluder(SceneRenderer::Occluder{{0, 0, 0}, 0.5f});
    engine.StepFrames(2, kStep);
    host.Render();
    glFinish();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        host.Render();
        glFinish();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["drawCalls"] = host.Renderer().LastStats().drawCalls;
    state.counters["triangles"] = host.Renderer().LastStats().triangles;
}
BENCHMARK(BM_BareGlobeFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK(BM_GlobeSceneFrame1280x720)
    ->ArgNames({"geography", "merged", "turning", "dialog"})
    ->Args({1, 1, 0, 0})
    ->Args({1, 1, 0, 1})
    ->Args({1, 0, 0, 0})
    ->Args({1, 1, 1, 0})
    ->Args({1, 0, 1, 0})
    ->Args({0, 1, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
