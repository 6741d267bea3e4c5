// Heap allocations of zelglobe's steady frames on the main thread: the app at its home screen
// (headless, preferences written to the data folder as zelglobe writes them), in the knowledge
// theme and in the geography theme's political map, nothing touched; before each frame the loop
// waits for the content transfers under way, as zelglobe's --frames loop does. Target: 0 allocations in
// every frame, the frames that write the preferences included (allocations on the preference
// writer's thread are its own).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "AllocationCounter.h"
#include "AppHomeScreen.h"
#include "app/ZelTransferWait.h"
#include "engine/assets/AssetDelivery.h"

namespace {

using namespace zel;
using zel::bench::HomeScreen;
using zel::bench::kStep;

// state.range(0): 1 the geography theme, 0 the knowledge theme. Each iteration is one frame.
void BM_AppSteadyFrameAllocations(benchmark::State& state) {
    HomeScreen app;
    const eEarthTheme theme = state.range(0) != 0 ? eEarthTheme::GeographyEarth : eEarthTheme::KnowledgeEarth;
    if (!app.Start(theme, false, true)) {
        state.SkipWithError(app.error.c_str());
        return;
    }
    // Frames that size the engine's and the managers' own per-frame storage.
    app.engine->StepFrames(600, kStep);
    app::ZelTransferWait transfers(std::chrono::seconds(60));
    const auto running = [] { return static_cast<int>(engine::AssetDelivery::Get().RunningTransfers()); };
    long long total = 0, most = 0, framesThatAllocated = 0;
    for (auto _ : state) {
        const long long before = zel::bench::ThreadAllocationCount();
        transfers.BeforeFrame(running);
        app.engine->StepFrames(1, kStep);
        const long long n = zel::bench::ThreadAllocationCount() - before;
        total += n;
        most = std::max(most, n);
        if (n > 0) ++framesThatAllocated;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["most_in_a_frame"] = static_cast<double>(most);
    state.counters["frames_that_allocated"] = static_cast<double>(framesThatAllocated);
}
BENCHMARK(BM_AppSteadyFrameAllocations)->ArgName("geography")->Arg(0)->Arg(1)->Iterations(1800);

}  // namespace

BENCHMARK_MAIN();
