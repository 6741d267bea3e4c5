// Dispatch cost of the signal hub and component events, and proof that a dispatch
// allocates nothing: every heap allocation of the process is counted here. Target: a dispatch to
// 2,000 handlers <= 1.2x BM_BareFunctionVector2000Handlers, a plain loop over std::function
// objects calling the same member functions (compare the CPU times of one run).

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace {

using namespace zel::engine;

struct Payload {
    long long total = 0;
};

struct BenchSignal final : Signal<Payload&, int> {};
struct BenchEvent final : Event<Payload&, int> {};

struct PlainListener {
    void OnValue(Payload& p, int v) { p.total += v; }
};

// Listeners owned by engine objects also pay the liveness check.
struct OwnedListener : EngineObject {
    void OnValue(Payload& p, int v) { p.total += v; }
};

void FreeListener(Payload& p, int v) { p.total -= v; }

constexpr int kHandlers = 2000;

template <class Listener>
void DispatchToHandlers(benchmark::State& state) {
    Signals::RemoveAllListeners();
    std::vector<std::unique_ptr<Listener>> listeners;
    auto& signal = Signals::Get<BenchSignal>();
    for (int i = 0; i < kHandlers; ++i) {
        listeners.push_back(std::make_unique<Listener>());
        signal.AddListener(listeners.back().get(), &Listener::OnValue);
    }
    Payload payload;
    signal.Dispatch(payload, 1);  // warm-up outside the count
    const long long before = zel::bench::AllocationCount();
    for (auto _ : state) {
        signal.Dispatch(payload, 1);
        benchmark::DoNotOptimize(payload.total);
    }
    const long long allocations = zel::bench::AllocationCount() - before;
    state.counters["allocs_per_dispatch"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["handlers"] = kHandlers;
    state.SetItemsProcessed(state.iterations() * kHandlers);
    Signals::RemoveAllListeners();
}

void BM_SignalDispatch2000PlainHandlers(benchmark::State& state) { DispatchToHandlers<PlainListener>(state); }
void BM_SignalDispatch2000EngineObjectHandlers(benchmark::State& state) { DispatchToHandlers<OwnedListener>(state); }

void BM_SignalDispatch2000FreeHandlers(benchmark::State& state) {
    Signals::RemoveAllListeners();
    auto& signal = Signals::Get<BenchSignal>();
    for (int i = 0; i < kHandlers; ++i) signal.AddListener(&FreeListener);
    Payload payload;
    const long long before = zel::bench::AllocationCount();
    for (auto _ : state) {
        signal.Dispatch(payload, 1);
        benchmark::DoNotOptimize(payload.total);
    }
    state.counters["allocs_per_dispatch"] = benchmark::Counter(
        static_cast<double>(zel::bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kHandlers);
    Signals::RemoveAllListeners();
}

void BM_EventInvoke2000Handlers(benchmark::State& state) {
    BenchEvent event;
    std::vector<PlainListener> listeners(kHandlers);
    for (auto& l : listeners) event.AddListener(&l, &PlainListener::OnValue);
    Payload payload;
    const long long before = zel::bench::AllocationCount();
    for (auto _ : state) {
        event.Invoke(payload, 1);
        benchmark::DoNotOptimize(payload.total);
    }
    state.counters["allocs_per_dispatch"] = benchmark::Counter(
        static_cast<double>(zel::bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kHandlers);
}

// The peer: the same 2,000 member calls through a bare vector of std::function, without the
// liveness checks, the snapshot or the exception guard of a dispatch.
void BM_BareFunctionVector2000Handlers(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainListener>> listeners;
    std::vector<std::function<void(Payload&, int)>> handlers;
    for (int i = 0; i < kHandlers; ++i) {
        listeners.push_back(std::make_unique<PlainListener>());
        PlainListener* listener = listeners.back().get();
        handlers.emplace_back([listener](Payload& p, int v) { listener->OnValue(p, v); });
    }
    Payload payload;
    for (auto _ : state) {
        for (const auto& handler : handlers) handler(payload, 1);
        benchmark::DoNotOptimize(payload.total);
    }
    state.SetItemsProcessed(state.iterations() * kHandlers);
}

// Fetching the instance by type at each use, as callers do, next to a dispatch with no listener.
void BM_SignalGetAndDispatchWithoutListeners(benchmark::State& state) {
    Signals::RemoveAllListeners();
    Payload payload;
    for (auto _ : state) {
        Signals::Get<BenchSignal>().Dispatch(payload, 1);
        benchmark::DoNotOptimize(payload.total);
    }
}

// Control for the counter: a handler that adds a listener while the list is being walked
// forces a copy of the list, so this one must report allocations.
void BM_ControlDispatchThatAddsAListener(benchmark::State& state) {
    Signals::RemoveAllListeners();
    struct Adder {
        void OnValue(Payload&, int) {
            Signals::Get<BenchSignal>().AddListener(&FreeListener);
            Signals::Get<BenchSignal>().RemoveListener(&FreeListener);
        }
    } adder;
    std::vector<PlainListener> listeners(kHandlers);
    auto& signal = Signals::Get<BenchSignal>();
    signal.AddListener(&adder, &Adder::OnValue);
    for (auto& l : listeners) signal.AddListener(&l, &PlainListener::OnValue);
    Payload payload;
    const long long before = zel::bench::AllocationCount();
    for (auto _ : state) {
        signal.Dispatch(payload, 1);
        benchmark::DoNotOptimize(payload.total);
    }
    state.counters["allocs_per_dispatch"] = benchmark::Counter(
        static_cast<double>(zel::bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    Signals::RemoveAllListeners();
}

BENCHMARK(BM_BareFunctionVector2000Handlers);
BENCHMARK(BM_SignalDispatch2000PlainHandlers);
BENCHMARK(BM_SignalDispatch2000EngineObjectHandlers);
BENCHMARK(BM_SignalDispatch2000FreeHandlers);
BENCHMARK(BM_EventInvoke2000Handlers);
BENCHMARK(BM_SignalGetAndDispatchWithoutListeners);
BENCHMARK(BM_ControlDispatchThatAddsAListener);

}  // namespace

BENCHMARK_MAIN();
