#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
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
    // The routine ends here; its owner and the rest of the frame go on.
    const bool owned = state->ownerToken && state->ownerToken->alive;
    ReportFailure("a routine step", owned ? state->owner : nullptr);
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
