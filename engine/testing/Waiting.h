#pragma once
// Waiting in tests for work that finishes on another thread (a transfer, a worker) and reaches
// the main thread through the main-thread queue. Frame behaviour itself is tested by stepping
// the engine's clock; these helpers only wait for real time to pass where a network or a worker
// is involved, and give up after a limit so that a broken test fails instead of hanging.

#include <chrono>
#include <exception>
#include <functional>
#include <stdexcept>

#include "engine/core/Tasks.h"

namespace zel::engine {
class Engine;
}

namespace zel::engine::testing {

inline constexpr std::chrono::milliseconds kWaitLimit{10000};

// Pumps the main-thread queue until `done` holds or the limit passes; whether it held.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kWaitLimit);
// The same with a step of the caller's own (a frame of its fixture, for instance) in place of the pump.
bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& step, std::chrono::milliseconds limit = kWaitLimit);
// Steps frames of the engine (`frameSeconds` of its clock each; 0 keeps the clock still) until
// `done` holds, checking after every frame, or the limit of real time passes.
bool StepUntil(Engine& engine, const std::function<bool()>& done, std::chrono::milliseconds limit = kWaitLimit,
               float frameSeconds = 1.0f / 60.0f);
// Steps exactly `frames` frames of 1/60 s (the main-thread queue is pumped in each).
void WaitForFrames(Engine& engine, int frames);

// Pumps until the future is done, then once more so that what its completion queued runs too.
template <class T>
bool PumpUntilDone(const Future<T>& future, std::chrono::milliseconds limit = kWaitLimit) {
    if (!PumpUntil([&] { return future.IsDone(); }, limit)) return false;
    MainThreadQueue::Get().Pump();
    return true;
}

// The future's error once it is done (nullptr when it succeeded; a timeout is an error too).
template <class T>
std::exception_ptr ErrorOf(const Future<T>& future, std::chrono::milliseconds limit = kWaitLimit) {
    if (!PumpUntilDone(future, limit)) return std::make_exception_ptr(std::runtime_error("timed out in the test"));
    return future.Error();
}

}  // namespace zel::engine::testing
