// Per-frame cost of the 3D scene with thousands of unmoving items (globe labels, pins, grid lines):
// reading world poses and bounds from the transform cache, and the render step that collects every
// camera's draw items and sets the seen flags. The render step must not allocate in a steady scene:
// every heap allocation of the process is counted here.

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SceneWorld.h"

namespace {

using namespace zel::engine;

// A globe of radius 0.5 with `items` quads on it, under one rotating-globe root, seen by the globe
// camera at (0, 0, -1.7). The whole globe is in view, so every item is drawn (the far side too: culling
// is by the frustum only).
struct GlobeScene {
    explicit GlobeScene(int items) {
        Screen::SetSize(1334, 750);
        EngineConfig config;
        config.persistPreferences = false;
        engine = std::make_unique<Engine>(config);
        GameObject* cam = engine->CreateObject("globe camera");
        cam->GetTransform().SetLocalPosition({0, 0, -1.7f});
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        root = engine->CreateObject("globe");
        auto quad = std::make_shared<Mesh>("label");
        quad->SetVertices({{-0.01f, -0.01f, 0}, {-0.01f, 0.01f, 0}, {0.01f, 0.01f, 0}, {0.01f, -0.01f, 0}});
        quad->SetTriangles({0, 1, 2, 0, 2, 3});
        auto material = std::make_shared<Material>("Label");
        for (int i = 0; i < items; ++i) {
            // A golden-angle spiral spreads the items evenly over the sphere.
            const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(items);
            const float r = std::sqrt(1.0f - y * y);
            const float a = 2.39996323f * static_cast<float>(i);
            GameObject* item = engine->CreateObject("item " + std::to_string(i), &root->GetTransform());
            item->GetTransform().SetLocalPosition(Vec3(r * std::cos(a), y, r * std::sin(a)) * 0.5f);
            item->AddComponent<MeshFilter>()->SetSharedMesh(quad);
            item->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
            renderers.push_back(item->GetComponent<MeshRenderer>());
        }
    }
    ~GlobeScene() { Screen::Reset(); }

    std::unique_ptr<Engine> engine;
    GameObject* root = nullptr;
    std::vector<MeshRenderer*> renderers;
};

// Reading every item's world bounds when nothing moved: the cached poses make it a copy each.
void BM_WorldBoundsOfUnmovedItems(benchmark::State& state) {
    GlobeScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        float sum = 0;
        for (const MeshRenderer* r : scene.renderers) sum += r->WorldBounds().center.x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldBoundsOfUnmovedItems)->Arg(1000)->Arg(5000);

// The same after the globe turned: every item's pose is computed again once.
void BM_WorldBoundsAfterTheGlobeTurned(benchmark::State& state) {
    GlobeScene scene(static_cast<int>(state.range(0)));
    float angle = 0;
    for (auto _ : state) {
        angle += 0.5f;
        scene.root->GetTransform().SetLocalEulerAngles({0, angle, 0});
        float sum = 0;
        for (const MeshRenderer* r : scene.renderers) sum += r->WorldBounds().center.x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldBoundsAfterTheGlobeTurned)->Arg(1000)->Arg(5000);

// The render step of a steady scene; reports the heap allocations per step (must be 0).
void BM_RenderStep(benchmark::State& state) {
    GlobeScene scene(static_cast<int>(state.range(0)));
    SceneWorld& world = SceneWorld::Current();
    // The first steps size the frame's storage (the second also the sort's reordering list).
    world.RenderStep();
    world.RenderStep();
    const long long before = zel::bench::AllocationCount();
    for (auto _ : state) world.RenderStep();
    const long long allocations = zel::bench::AllocationCount() - before;
    state.counters["allocations_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    int seen = 0;
    for (const MeshRenderer* r : scene.renderers) seen += r->IsVisible() ? 1 : 0;
    state.counters["seen"] = seen;
    if (allocations != 0) state.SkipWithError("the render step allocated in a steady scene");
}
BENCHMARK(BM_RenderStep)->Arg(1000)->Arg(5000);

// The render step while the globe turns: depths change every frame, so the draw order moves.
void BM_RenderStepWhileTheGlobeTurns(benchmark::State& state) {
    GlobeScene scene(static_cast<int>(state.range(0)));
    SceneWorld& world = SceneWorld::Current();
    float angle = 0;
    for (auto _ : state) {
        angle += 0.5f;
        scene.root->GetTransform().SetLocalEulerAngles({0, angle, 0});
        world.RenderStep();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderStepWhileTheGlobeTurns)->Arg(1000)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
