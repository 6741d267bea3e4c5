/*
 * Repeats a step on the calling thread until a condition holds or real time runs out. The public
 * waits differ only in their step: pumping the queue, the caller's function or one engine frame.
 */
#include "engine/testing/Waiting.h"

#include <thread>

#include "engine/core/Engine.h"

namespace zel::engine::testing {
namespace {

// Step comes before the check, so work it completes counts at once. A limit of zero runs no step
// and only asks done().
bool Repeat(const std::function<void()>& step, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        step();
        if (done()) return true;
        // Real time for the other thread; the frames themselves stay simulated.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, for work that finished during the final sleep.
    return done();
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return Repeat([] { MainThreadQueue::Get().Pump(); }, done, limit);
}

bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& step, std::chrono::milliseconds limit) {
    return Repeat(step, done, limit);
}

bool StepUntil(Engine& engine, const std::function<bool()>& done, std::chrono::milliseconds limit, float frameSeconds) {
    return Repeat([&engine, frameSeconds] { engine.StepFrames(1, frameSeconds); }, done, limit);
}

void WaitForFrames(Engine& engine, int frames) { engine.StepFrames(frames, 1.0f / 60.0f); }

}  // namespace zel::engine::testing
