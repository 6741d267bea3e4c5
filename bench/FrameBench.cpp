// Cost of a steady engine frame and proof that it allocates nothing: the frame loop, routines,
// signals, events, render hooks, input and the main-thread queue reuse what earlier frames set up.
// Allocations are counted on the main thread only (the preference writer has a thread of its own).

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"

namespace {

using namespace zel::engine;

struct Tick final : Signal<int> {};
struct OnTick final : Event<int> {};

// A component that uses a little of everything a frame offers, every frame.
class Busy : public Component {
public:
    void OnStarted() override {
        Signals::Get<Tick>().AddListener(this, &Busy::Heard);
        tick.AddListener(this, &Busy::Heard);
        (void)StartRoutine(EveryFrame());
        (void)StartRoutine(EveryHalfSecond());
    }
    void OnDestroyed() override { Signals::Get<Tick>().RemoveListener(this, &Busy::Heard); }
    void OnFrame() override {
        Signals::Get<Tick>().Dispatch(frames);
        tick.Invoke(frames);
        if (postTasks) {
            Busy* self = this;
            MainThreadQueue::Get().Post([self] { ++self->tasks; });
        }
        ++frames;
    }
    void Heard(int) { ++heard; }
    Routine EveryFrame() {
        for (;;) co_await NextFrame();
    }
    Routine EveryHalfSecond() {
        for (;;) co_await WaitSeconds(0.5f);
    }

    OnTick tick;
    bool postTasks = false;
    long long frames = 0, heard = 0, tasks = 0;
};

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-frame-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

enum class Load { EmptyQueue, PostedTasks, WithInput, PreferenceChange };

void SteadyFrames(benchmark::State& state, Load load) {
    Log::SetEchoEnabled(false);
    MainThreadQueue::Get().Clear();
    std::filesystem::path data = MakeTempFolder();
    {
        EngineConfig config;
        config.dataPath = data;
        config.persistPreferences = load == Load::PreferenceChange;
        Engine engine(config);
        std::vector<Busy*> busy;
        for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
            busy.push_back(engine.CreateObject("busy")->AddComponent<Busy>());
            busy.back()->postTasks = load == Load::PostedTasks;
        }
        long long rendered = 0;
        engine.AddRenderHook([&rendered] { ++rendered; });
        auto frame = [&](int n) {
            if (load == Load::WithInput) {
                FrameInput input;  // made by the test, before the count
                input.mouseHeld.insert(0);
                input.keysDown.insert(KeyCode::Escape);
                engine.QueueInput(std::move(input));
            }
            if (load == Load::PreferenceChange) engine.Preferences().SetInt("frame", n);
        };
        for (int i = 0; i < 60; ++i) {
            frame(i);
            engine.StepFrames(1);
        }
        long long allocations = 0;
        int n = 0;
        for (auto _ : state) {
            state.PauseTiming();
            frame(++n);
            const long long before = zel::bench::ThreadAllocationCount();
            state.ResumeTiming();
            engine.StepFrames(1);
            allocations += zel::bench::ThreadAllocationCount() - before;
        }
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
        state.counters["components"] = static_cast<double>(busy.size());
        benchmark::DoNotOptimize(rendered);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    MainThreadQueue::Get().Clear();
}

// Must report 0 allocations per frame.
void BM_SteadyFrameEmptyQueue(benchmark::State& state) { SteadyFrames(state, Load::EmptyQueue); }
// Each component posts a main-thread task per frame: 0 once the queue's buffers have grown.
void BM_SteadyFramePostedTasks(benchmark::State& state) { SteadyFrames(state, Load::PostedTasks); }
// A held button and a key press each frame: 0 (fixed bit sets, no tree nodes).
void BM_SteadyFrameWithInput(benchmark::State& state) { SteadyFrames(state, Load::WithInput); }
// A preference changed every frame: the main thread only copies the values into the writer's copy
// (0 allocations once its entries exist); the text is made and the file written, and synced, on the
// writer thread, so the frame time stays far below a disk sync.
void BM_FrameWithAPreferenceChange(benchmark::State& state) { SteadyFrames(state, Load::PreferenceChange); }

BENCHMARK(BM_SteadyFrameEmptyQueue)->Arg(1)->Arg(200);
BENCHMARK(BM_SteadyFramePostedTasks)->Arg(200);
BENCHMARK(BM_SteadyFrameWithInput)->Arg(200);
BENCHMARK(BM_FrameWithAPreferenceChange)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
