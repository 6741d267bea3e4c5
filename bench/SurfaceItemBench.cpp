// Costs of the globe's surface items: the staggered transform broadcast over 2,000 markers (a full
// step re-places every one; it must allocate nothing), a tap's ray cast among 1,000 marker
// colliders, and making every marker of the sample content when the globe scene starts.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <deque>
#include <filesystem>

#include "AllocationCounter.h"
#include "app/ZelAppGlobeItems.h"
#include "app/ZelAppScenes.h"
#include "content/ZelPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Collider.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Physics.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/platform/Screen.h"
#include "globe/ZelConversion.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "interaction/ZelMarkerSprites.h"
#include "interaction/ZelPlaceMarker.h"

using namespace zel;
using namespace zel::engine;

namespace {

std::filesystem::path TempFolder() {
    // mkdtemp writes the folder's real name over the XXXXXX in place, so the pattern has to be a
    // writable string of its own; the returned pointer refers to that buffer and is turned into a
    // path before the string goes away.
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// Preferences are not persisted and the data path is the caller's temporary folder, while packaged
// content is read from the source tree, so a run does not depend on settings kept from an earlier
// one.
EngineConfig Config(const std::filesystem::path& data) {
    EngineConfig config;
    config.persistPreferences = false;
    config.packagedPath = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
    config.dataPath = data;
    return config;
}

// Points spread evenly over the globe (a Fibonacci lattice), as latitude and longitude.
Vec2 LatLonOf(int i, int n) {
    // Equal steps in y cut the sphere into bands of equal area, which keeps the points from
    // crowding at the poles. The half step keeps y off 1 and -1: with n = 2000, i = 0 gives 0.9995
    // (about 88.2 degrees) and i = 1999 gives -0.9995.
    const float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    // Successive points turn by the golden angle, and the result lies from -180 up to, but not
    // including, 180. For i = 3 the product is 412.52, the remainder 52.52 and the longitude about
    // -127.48.
    const float lon = std::fmod(static_cast<float>(i) * 137.50776f, 360.0f) - 180.0f;
    return {std::asin(y) * 57.29578f, lon};
}

// Calls the manager's OnFrame directly instead of stepping the engine, so the time and the
// allocation count cover the broadcast alone and not the rest of a frame.
void BM_StaggeredTransformBroadcast2000Markers(benchmark::State& state) {
    const std::filesystem::path data = TempFolder();
    Log::SetEchoEnabled(false);
    {
        // The engine lives in this inner block so that it is destroyed before the echo is turned
        // back on and its data folder is removed.
        Engine engine(Config(data));
        GameObject* cameraObject = Objects::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        cameraObject->GetTransform().SetPosition({0, 0, -1.7f});
        app::RegisterGlobeItemTemplates(engine.Templates());
        auto* manager = Objects::Create("SurfaceItems")->AddComponent<ZelMainSceneSurfaceItemManager>();
        // One 8 by 8 sprite is shared by all 2,000 markers, so no marker picture has to be decoded
        // for this benchmark.
        auto picture = std::make_shared<Sprite>(std::make_shared<Texture>(8, 8));
        std::deque<ZelAnimalPlaceData> records(2000);
        for (int i = 0; i < 2000; ++i) {
            const Vec2 at = LatLonOf(i, 2000);
            records[static_cast<std::size_t>(i)].latitude = at.x;
            records[static_cast<std::size_t>(i)].longitude = at.y;
            ZelPlaceMarker* marker = manager->AddPlaceMarker(records[static_cast<std::size_t>(i)], false);
            marker->sr->sprite = picture;
        }
        manager->SetEnabled(false);  // the benchmark drives the steps
        // Two frames run before the loop so that first-frame work of the new objects is not part
        // of the measured steps.
        engine.StepFrames(2, 1.0f / 60.0f);
        long long allocations = 0;
        for (auto _ : state) {
            // A full step: every marker that is not always clean is re-placed.
            manager->itemDirtyLevel = ItemsTransformUpdateRule::AllItemsExceptAlwaysCleanToUpdate;
            // The counter and the dirty level are set again before each step, so an iteration
            // starts from the same state whatever the last OnFrame left in them.
            manager->updateCounter = 2;
            const long long before = bench::ThreadAllocationCount();
            manager->OnFrame();
            allocations += bench::ThreadAllocationCount() - before;
        }
        // The total is divided by the iterations, so even a rare allocation shows: 5 allocations
        // in 1,000 steps read as 0.005, not 0.
        state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
        state.counters["items"] = static_cast<double>(manager->allPlaceMarkers.size());
    }
    Log::SetEchoEnabled(true);
    std::filesystem::remove_all(data);
}
// Target: at most 1 ms, and 0 allocations per step.
BENCHMARK(BM_StaggeredTransformBroadcast2000Markers)->Unit(benchmark::kMicrosecond);

// Puts one earth sphere and 1,000 small boxes around it in the scene, then casts the same ray
// through the middle of the screen over and over. Ray and mask are worked out before the loop, so
// only the cast is timed.
void BM_TapRayCastAmong1000MarkerColliders(benchmark::State& state) {
    const std::filesystem::path data = TempFolder();
    Log::SetEchoEnabled(false);
    {
        Engine engine(Config(data));
        // The layers are registered first because the objects below look up their layer numbers by
        // name.
        for (const char* layer : {"EarthLayer", "EarthPlaceMarkerLayer", "EarthGeoPlaceLayer", "EarthDinosaurPlaceLayer"}) LayerMask::Register(layer);
        GameObject* cameraObject = Objects::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        Camera* camera = cameraObject->AddComponent<Camera>();
        cameraObject->GetTransform().SetPosition({0, 0, -1.7f});
        GameObject* earth = Objects::Create("Earth");
        earth->SetLayer(LayerMask::NameToLayer("EarthLayer"));
        earth->AddComponent<SphereCollider>()->radius = 0.5f;
        for (int i = 0; i < 1000; ++i) {
            GameObject* marker = Objects::Create("Marker", &earth->GetTransform());
            marker->SetLayer(LayerMask::NameToLayer("EarthPlaceMarkerLayer"));
            // The position is local to the earth, and the factor 1.03 moves the marker 3% further
            // from the earth's centre than the point that the conversion returns.
            marker->GetTransform().SetLocalPosition(ZelConversion::GetSpherePointFromLatLon(LatLonOf(i, 1000)) * 1.03f);
            marker->GetTransform().SetLocalScale(Vec3(0.03f));
            // The size is given before scaling: with the marker's scale of 0.03 the box comes to
            // 0.03 by 0.03 by 0.006.
            marker->AddComponent<BoxCollider>()->SetSize({1, 1, 0.2f});
        }
        engine.StepFrames(2, 1.0f / 60.0f);
        const int mask = ZelEarthInteraction::EarthSelectableMask();
        const Ray ray = camera->ScreenPointToRay(Vec2(Screen::Width() * 0.5f, Screen::Height() * 0.5f));
        for (auto _ : state) {
            RaycastHit hit;
            // Both the result and the collider found are handed to DoNotOptimize, or the compiler
            // could drop work whose outcome is not used.
            benchmark::DoNotOptimize(Physics::Raycast(ray, hit, Physics::kInfinity, mask, QueryTriggerInteraction::Collide));
            benchmark::DoNotOptimize(hit.collider);
        }
    }
    Log::SetEchoEnabled(true);
    std::filesystem::remove_all(data);
}
// Target: at most 0.5 ms.
BENCHMARK(BM_TapRayCastAmong1000MarkerColliders)->Unit(benchmark::kMicrosecond);

void BM_MakeEverySampleMarkerAtSceneStart(benchmark::State& state) {
    const std::filesystem::path content = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
    const std::filesystem::path data = TempFolder();
    Log::SetEchoEnabled(false);
    {
        Engine engine(Config(data));
        std::string error;
        if (!app::RegisterAppScenes(engine, content, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Made once before the loop, so its cost is not counted as part of making the markers.
        engine.Templates().Instantiate("PersistentDataManager");
        std::size_t markers = 0;
        for (auto _ : state) {
            // Cold: the marker pictures are decoded again each time.
            if (state.range(0)) ZelMarkerSprites::Clear();
            GameObject* earth = Objects::Create("Earth");
            app::MakeGlobeItems(*earth);
            // From here to ResumeTiming the iteration counts and tears down what it made. The
            // count is read before the earth is destroyed, and a frame is stepped after Destroy so
            // that the removal is worked off outside the timed part and the next iteration starts
            // without the old items.
            state.PauseTiming();
            markers = ZelMainSceneSurfaceItemManager::Instance ? ZelMainSceneSurfaceItemManager::Instance->allPlaceMarkers.size() : 0;
            Objects::Destroy(earth);
            engine.StepFrames(1, 1.0f / 60.0f);
            state.ResumeTiming();
        }
        state.counters["markers"] = static_cast<double>(markers);
    }
    Log::SetEchoEnabled(true);
    std::filesystem::remove_all(data);
}
// Target, together with the cities and labels: at most 200 ms (wall time: the pictures are decoded
// on several threads). Arg 1 decodes every picture anew, Arg 0 finds them decoded.
BENCHMARK(BM_MakeEverySampleMarkerAtSceneStart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
