// Per-frame cost of the model viewer while a finger turns the model (the interaction, its trailing
// glide and the manager's frame), which must not allocate in steady state, and of an AR tap's ray
// cast against many detected planes.

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/ar/ARModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "interaction/ZelInputManager.h"
#include "interaction/ZelTurnTableManager.h"

namespace {

using namespace zel;
using namespace zel::engine;

// Builds a whole viewer scene around a simple model and opens it full screen. The order matters:
// the screen size is set before the engine and cameras exist, and the model's template is
// registered before the manager is asked to show it. The destructor's body resets the screen
// first; the engine, being a member, is destroyed after that.
struct Viewer {
    Viewer() {
        Screen::SetSize(1080, 1920);
        EngineConfig config;
        config.persistPreferences = false;
        config.platform = RuntimePlatform::Desktop;
        engine = std::make_unique<Engine>(config);
        Objects::Create("Main Camera")->AddComponent<Camera>();
        GameObject* tt = Objects::Create("TurnTableCamera");
        tt->SetTag("MainCamera");
        tt->AddComponent<Camera>();
        Objects::Create("Spawn")->AddComponent<ZelTurnTableSpawner>();
        Objects::Create("InputManager")->AddComponent<ZelInputManager>();
        manager = Objects::Create("TurnTableManager")->AddComponent<ZelTurnTableManager>();
        engine->Templates().Register("TurnTablePrefabs/Box", [](GameObject& o) {
            auto mesh = std::make_shared<Mesh>("box");
            // Four corners and two triangles form one slanted quad, 2 units wide, high and deep
            // and standing on y = 0, so the model itself adds little to the frame's cost.
            mesh->SetVertices({{-1, 0, -1}, {1, 0, -1}, {1, 2, 1}, {-1, 2, 1}});
            mesh->SetTriangles({0, 1, 2, 0, 2, 3});
            o.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            o.AddComponent<MeshRenderer>();
        });
        manager->DoInitialize();
        manager->StartFullScreenTurnTable("Box", false);
        // A few frames pass so that work done on opening the viewer is over before a benchmark
        // starts measuring.
        engine->StepFrames(5, 1.0f / 60.0f);
    }
    ~Viewer() { Screen::Reset(); }
    std::unique_ptr<Engine> engine;
    ZelTurnTableManager* manager = nullptr;
};

void BM_ViewerFrameWhileAFingerTurnsTheModel(benchmark::State& state) {
    Viewer viewer;
    FrameInput input;
    // The finger goes down in the middle of the 1080 by 1920 screen. One frame sees it as Began
    // before the phase turns to Moved, so the loop measures a drag that is already under way.
    input.touches.push_back({0, {540, 960}, {0, 0}, TouchPhase::Began, 1});
    Input::Inject(input);
    viewer.engine->StepFrames(1, 1.0f / 60.0f);
    input.touches[0].phase = TouchPhase::Moved;
    input.touches[0].deltaPosition = {4, 0};
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        // The finger runs from x = 540 to 540 + 99 * 4 = 936 and then starts again at 540, which
        // keeps it on the screen however many iterations run. The reported delta stays at 4, also
        // in the frame where the position jumps back.
        input.touches[0].position.x = 540.0f + static_cast<float>(frames % 100) * 4.0f;
        // Handing the input over copies its touch list; only the frame itself is counted.
        Input::Inject(input);
        const long long before = zel::bench::ThreadAllocationCount();
        viewer.engine->StepFrames(1, 1.0f / 60.0f);
        allocations += zel::bench::ThreadAllocationCount() - before;
        ++frames;
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    // The total over the whole loop is tested, so a single allocation in any one frame marks the
    // benchmark as failed.
    if (allocations != 0) state.SkipWithError("the viewer's frame allocated in steady state");
}
BENCHMARK(BM_ViewerFrameWhileAFingerTurnsTheModel);

void BM_ARRaycastAgainstPlanes(benchmark::State& state) {
    EngineConfig config;
    config.persistPreferences = false;
    Screen::SetSize(1080, 1920);
    Engine engine(config);
    // The simulated planes are shared by the whole process, so they are cleared before the run and
    // again at its end; otherwise the planes of one run would add to those of the next.
    ar::ARSimulation::Reset();
    const int planes = static_cast<int>(state.range(0));
    for (int i = 0; i < planes; ++i) {
        // Lays the planes out in rows of ten, one unit apart, with x from -4.5 to 4.5; the integer
        // division picks the row. Plane 37 gets x = 7 - 4.5 = 2.5 and z = 1 + 3 = 4.
        const float x = static_cast<float>(i % 10) - 4.5f, z = 1.0f + static_cast<float>(i / 10);
        std::vector<Vec2> outline;
        for (int k = 0; k < 12; ++k) {
            // Twelve points on a circle of radius 0.4 make an outline about 0.8 across, so
            // neighbouring planes one unit apart do not overlap.
            const float a = 6.2831853f * static_cast<float>(k) / 12.0f;
            outline.push_back({0.4f * std::cos(a), 0.4f * std::sin(a)});
        }
        ar::ARSimulation::AddPlane({{{x, -1, z}, math::Identity()}, outline});
    }
    GameObject* origin = Objects::Create("Origin");
    GameObject* camera = Objects::Create("AR Camera", &origin->GetTransform());
    camera->GetTransform().SetLocalEulerAngles({40, 0, 0});
    camera->AddComponent<Camera>();
    origin->AddComponent<ar::ARSessionOrigin>();
    origin->AddComponent<ar::ARPlaneManager>();
    auto* raycaster = origin->AddComponent<ar::ARRaycastManager>();
    engine.StepFrames(2, 1.0f / 60.0f);
    std::vector<ar::ARRaycastHit> hits;
    for (auto _ : state) {
        raycaster->Raycast({540, 960}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    // Counts planes instead of casts, which makes the rates for 10 and 100 planes directly
    // comparable.
    state.SetItemsProcessed(state.iterations() * planes);
    ar::ARSimulation::Reset();
    Screen::Reset();
}
BENCHMARK(BM_ARRaycastAgainstPlanes)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
