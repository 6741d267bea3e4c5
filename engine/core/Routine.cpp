#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zel::engine {

namespace detail {

RoutineState::~RoutineState() = default;

void RoutineState::DestroyFrame() {
    if (handle) {
        auto h = handle;
        handle = nullptr;
        h.destroy();  // releases the promise's reference to this state
    }
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopRequested;
}

void RoutineHandle::Stop() {
    auto s = state_.lock();
    if (!s || s->finished) return;
    if (s->running) {
        s->stopRequested = true;  // ends when its current step returns
    } else {
        s->finished = true;
        s->DestroyFrame();
    }
}

Routine::~Routine() {
    // A routine that was never started still owns its coroutine frame.
    if (state_) state_->DestroyFrame();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<>) noexcept {
    Engine& engine = Engine::Get();
    state->wait = kind;
    state->frameStamp = engine.FrameCount();
    state->physicsStamp = engine.PhysicsStepCount();
    if (kind == detail::WaitKind::Seconds)
        state->resumeAt = engine.GameTime() + seconds;
    else if (kind == detail::WaitKind::RealSeconds)
        state->resumeAt = engine.UnscaledTime() + seconds;
    state->until = std::move(until);
}

}  // namespace zel::engine
