#pragma once
// Asynchronous work whose continuations run on the main thread.
//
// Any thread may complete a Promise; the continuations of its Future are posted to
// the MainThreadQueue, which the engine pumps once a frame. A function returning
// Future<T> may be a coroutine: `co_await` on another Future resumes it on the main
// thread, `co_return` completes its own Future, and a thrown exception faults it.
// Await a Future by name, never as the temporary a call returns: GCC 12 destroys temporaries
// of a co_await operand twice.
//
// A Future coroutine that is a member function of an engine object (a component's
// `Future<void> Refresh()`) is bound to that object the way routines are: when the object has
// been destroyed by the time an awaited Future completes, the coroutine is not resumed; its
// frame is freed and its own Future fails with OwnerDestroyedError.

#include <cassert>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace zel::engine {

// Work posted from any thread, run on the main thread when the engine pumps the queue.
class MainThreadQueue {
public:
    static MainThreadQueue& Get();

    void Post(std::function<void()> work);
    // Runs what was queued before the call; work posted while pumping waits for the next pump.
    // A task that throws is reported and the ones behind it still run. An empty queue costs no
    // allocation, and the buffers are reused from pump to pump. Returns the number of items run.
    std::size_t Pump();
    std::size_t Pending() const;
    // Drops everything queued (used between tests).
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
    // An emptied buffer kept for the next batch.
    std::vector<std::function<void()>> spare_;
};

// The error of a Future coroutine whose owning engine object was destroyed while it waited.
class OwnerDestroyedError : public std::runtime_error {
public:
    OwnerDestroyedError() : std::runtime_error("the object that started this work was destroyed") {}
};

// The error of a Future coroutine whose wake-up was dropped before it could run.
class AbandonedWorkError : public std::runtime_error {
public:
    AbandonedWorkError() : std::runtime_error("the work was dropped before it could resume") {}
};

namespace detail {

template <class T>
using StoredValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct FutureState {
    std::mutex mutex;
    bool done = false;
    std::optional<StoredValue<T>> value;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;

    void Complete(std::optional<StoredValue<T>> v, std::exception_ptr e) {
        std::vector<std::function<void()>> run;
        {
            std::lock_guard lock(mutex);
            if (done) return;  // a second completion is ignored
            done = true;
            value = std::move(v);
            error = e;
            run.swap(continuations);
        }
        for (auto& c : run) MainThreadQueue::Get().Post(std::move(c));
    }

    void AddContinuation(std::function<void()> c) {
        {
            std::lock_guard lock(mutex);
            if (!done) {
                continuations.push_back(std::move(c));
                return;
            }
        }
        MainThreadQueue::Get().Post(std::move(c));
    }
};

template <class T>
struct FuturePromiseType;

// A Future coroutine suspended on a continuation. Taken when the continuation runs; dropped
// untaken, it ends the coroutine's own future with AbandonedWorkError and destroys the frame, so
// neither stays suspended for ever.
template <class P>
class SuspendedFuture {
public:
    explicit SuspendedFuture(std::coroutine_handle<P> h) : h_(h) {}
    SuspendedFuture(const SuspendedFuture&) = delete;
    SuspendedFuture& operator=(const SuspendedFuture&) = delete;
    ~SuspendedFuture() {
        if (!h_) return;
        h_.promise().AbandonUnresumed();
        h_.destroy();
    }
    std::coroutine_handle<P> Take() { return std::exchange(h_, {}); }

private:
    std::coroutine_handle<P> h_;
};

}  // namespace detail

template <class T>
class Future;

// The writing side of a Future; may be completed from any thread, once.
template <class T>
class Promise {
public:
    Promise() : state_(std::make_shared<detail::FutureState<T>>()) {}

    Future<T> GetFuture() const;

    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetValue(U value) {
        state_->Complete(detail::StoredValue<T>(std::move(value)), nullptr);
    }
    void SetValue()
        requires std::is_void_v<T>
    {
        state_->Complete(std::monostate{}, nullptr);
    }
    void SetError(std::exception_ptr error) { state_->Complete(std::nullopt, error); }
    template <class E>
    void SetException(E error) {
        SetError(std::make_exception_ptr(std::move(error)));
    }
    bool IsDone() const {
        std::lock_guard lock(state_->mutex);
        return state_->done;
    }

private:
    std::shared_ptr<detail::FutureState<T>> state_;
};

// The reading side: done flag, value or error, continuations on the main thread.
template <class T>
class Future {
public:
    using promise_type = detail::FuturePromiseType<T>;

    Future() = default;
    explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->done;
    }
    bool IsFaulted() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->done && state_->error != nullptr;
    }
    std::exception_ptr Error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }
    // The value of a completed future; rethrows its error.
    decltype(auto) Get() const {
        assert(IsDone());
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }

    // Runs `continuation(*this)` on the main thread after completion (at the next pump).
    void OnComplete(std::function<void(const Future&)> continuation) const {
        Future self = *this;
        state_->AddContinuation([self, continuation = std::move(continuation)] { continuation(self); });
    }

    // Awaiting: resumes the awaiting coroutine on the main thread, unless it is bound to an
    // engine object that is gone by then. A Future coroutine whose continuation is dropped without
    // running (the main-thread queue cleared) ends with an error and frees its frame.
    bool await_ready() const { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        if constexpr (requires(P& p) { p.AbandonForDestroyedOwner(); }) {
            auto frame = std::make_shared<detail::SuspendedFuture<P>>(h);
            if (auto token = h.promise().ownerToken) {
                const EngineObject* owner = h.promise().owner;
                state_->AddContinuation([frame = std::move(frame), owner, token = std::move(token)] {
                    std::coroutine_handle<P> handle = frame->Take();
                    if (token->alive && !owner->IsBeingDestroyed()) {
                        handle.resume();
                    } else {
                        handle.promise().AbandonForDestroyedOwner();
                        handle.destroy();
                    }
                });
            } else {
                state_->AddContinuation([frame = std::move(frame)] { frame->Take().resume(); });
            }
        } else {
            state_->AddContinuation([h] { h.resume(); });
        }
    }
    decltype(auto) await_resume() const { return Get(); }

    static Future FromValue(detail::StoredValue<T> value)
        requires(!std::is_void_v<T>)
    {
        Promise<T> p;
        p.SetValue(std::move(value));
        return p.GetFuture();
    }
    static Future Completed()
        requires std::is_void_v<T>
    {
        Promise<T> p;
        p.SetValue();
        return p.GetFuture();
    }
    static Future FromError(std::exception_ptr error) {
        Promise<T> p;
        p.SetError(error);
        return p.GetFuture();
    }

private:
    friend class Promise<T>;
    std::shared_ptr<detail::FutureState<T>> state_;
};

template <class T>
Future<T> Promise<T>::GetFuture() const {
    return Future<T>(state_);
}

namespace detail {

template <class T>
struct FuturePromiseBase {
    Promise<T> promise;
    // Set when the coroutine is a member function of an engine object (or takes one first).
    const EngineObject* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;

    FuturePromiseBase() = default;
    // The compiler passes the coroutine's arguments here, the object first for a member function.
    template <class Owner, class... Rest>
        requires std::is_base_of_v<EngineObject, std::remove_cvref_t<Owner>>
    explicit FuturePromiseBase(Owner& self, Rest&...) : owner(&self), ownerToken(self.Token()) {}

    void AbandonForDestroyedOwner() { promise.SetException(OwnerDestroyedError()); }
    void AbandonUnresumed() { promise.SetException(AbandonedWorkError()); }
    Future<T> get_return_object() { return promise.GetFuture(); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { promise.SetError(std::current_exception()); }
};

template <class T>
struct FuturePromiseType : FuturePromiseBase<T> {
    using FuturePromiseBase<T>::FuturePromiseBase;
    template <class U>
    void return_value(U&& value) {
        this->promise.SetValue(T(std::forward<U>(value)));
    }
};

template <>
struct FuturePromiseType<void> : FuturePromiseBase<void> {
    using FuturePromiseBase<void>::FuturePromiseBase;
    void return_void() { this->promise.SetValue(); }
};

}  // namespace detail

// Runs `work` on a new thread and completes the future with its result (continuations on the main thread).
template <class F>
auto RunOnWorkerThread(F work) -> Future<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    Promise<R> promise;
    std::thread([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                work();
                promise.SetValue();
            } else {
                promise.SetValue(work());
            }
        } catch (...) {
            promise.SetError(std::current_exception());
        }
    }).detach();
    return promise.GetFuture();
}

}  // namespace zel::engine
