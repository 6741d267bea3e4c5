#pragma once
// Stepped routines: coroutines owned by a component that resume once a frame, after a number of
// seconds, after the next physics step, when a condition holds or when an asynchronous operation
// is done. The first step runs when the routine is started.
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitSeconds(0.5f); } }
//   handle = StartRoutine(Blink());
//
// GCC 12 destroys a non-trivially destructible temporary of a co_await operand twice (a
// condition capturing a shared_ptr, a Future returned by a call). Await such operands by name:
//   WaitUntil ready([done] { return *done; });
//   co_await ready;

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Tasks.h"

namespace zel::engine {

class Component;
class Routine;

// Something a routine can wait for that reports when it is done (scene loads, instantiation...).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    // 0..1.
    virtual float Progress() const = 0;
};

namespace detail {

enum class WaitKind { None, Frame, Seconds, RealSeconds, Physics, Until };

struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;
    WaitKind wait = WaitKind::None;
    long long frameStamp = 0;
    long long physicsStamp = 0;
    double resumeAt = 0;
    std::function<bool()> until;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;

    ~RoutineState();
    void DestroyFrame();
};

}  // namespace detail

// A handle to a started routine; empty once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }
    void Reset() { state_.reset(); }
    std::shared_ptr<detail::RoutineState> Lock() const { return state_.lock(); }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

struct NextFrame {};
struct NextPhysicsStep {};
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
};
// Seconds of unscaled time.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();

        Routine get_return_object() {
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            return Routine(state);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            Awaiter(detail::RoutineState* s, detail::WaitKind k, double secs = 0, std::function<bool()> u = {},
                    bool r = false)
                : state(s), kind(k), seconds(secs), until(std::move(u)), ready(r) {}
            detail::RoutineState* state;
            detail::WaitKind kind;
            double seconds;
            std::function<bool()> until;
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };

        Awaiter await_transform(NextFrame) { return {state.get(), detail::WaitKind::Frame}; }
        Awaiter await_transform(NextPhysicsStep) { return {state.get(), detail::WaitKind::Physics}; }
        Awaiter await_transform(WaitSeconds w) { return {state.get(), detail::WaitKind::Seconds, w.seconds}; }
        Awaiter await_transform(WaitRealSeconds w) {
            return {state.get(), detail::WaitKind::RealSeconds, w.seconds};
        }
        Awaiter await_transform(WaitUntil w) {
            bool now = w.condition();
            return {state.get(), detail::WaitKind::Until, 0, std::move(w.condition), now};
        }
        Awaiter await_transform(WaitWhile w) {
            auto c = [f = std::move(w.condition)] { return !f(); };
            bool now = c();
            return {state.get(), detail::WaitKind::Until, 0, std::move(c), now};
        }
        Awaiter await_transform(std::shared_ptr<AsyncOperation> op) {
            bool now = !op || op->IsDone();
            return {state.get(), detail::WaitKind::Until, 0, [op] { return !op || op->IsDone(); }, now};
        }
        // Waits until another routine has ended.
        Awaiter await_transform(RoutineHandle other) {
            bool now = !other.IsRunning();
            return {state.get(), detail::WaitKind::Until, 0, [other] { return !other.IsRunning(); }, now};
        }

        template <class T>
        struct FutureAwaiter {
            Awaiter wait;
            Future<T> future;
            bool await_ready() const noexcept { return wait.await_ready(); }
            void await_suspend(std::coroutine_handle<> h) noexcept { wait.await_suspend(h); }
            decltype(auto) await_resume() const { return future.Get(); }
        };
        // Waits for a future; resumes in the frame step after it completed and yields its value.
        template <class T>
        FutureAwaiter<T> await_transform(Future<T> f) {
            bool now = f.IsDone();
            return {Awaiter{state.get(), detail::WaitKind::Until, 0, [f] { return f.IsDone(); }, now}, f};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept = default;
    Routine& operator=(Routine&& other) noexcept = default;
    ~Routine();

    std::shared_ptr<detail::RoutineState> Release() { return std::move(state_); }

private:
    explicit Routine(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

}  // namespace zel::engine
