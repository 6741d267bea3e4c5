#pragma once
// Handles of the asset-delivery system's operations (loads, size queries, downloads). A handle is
// valid until released; copies share one operation, so releasing through one copy releases it
// for all. Operations complete on the main thread, never inside the call that starts them.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace zel::engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

namespace detail {

struct OperationState final : AsyncOperation {
    AsyncOperationStatus status = AsyncOperationStatus::None;
    bool done = false;
    bool released = false;
    std::string error;
    std::shared_ptr<void> result;
    // Progress of a running operation (0..1); none: 0 until done.
    std::function<float()> percent;
    std::vector<std::function<void()>> completions;
    // Gives back what a succeeded operation holds (the reference of a loaded asset).
    std::function<void()> onRelease;

    bool IsDone() const override { return done; }
    float Progress() const override {
        if (done) return 1.0f;
        return percent ? percent() : 0.0f;
    }

    // Main thread only. A released operation keeps nothing and calls nobody.
    void Complete(AsyncOperationStatus s, std::shared_ptr<void> value, std::string message = {}) {
        if (done) return;
        done = true;
        status = s;
        result = std::move(value);
        error = std::move(message);
        percent = nullptr;
        if (released) {
            Drop();
            return;
        }
        auto run = std::move(completions);
        completions.clear();
        for (auto& c : run) {
            if (released) break;
            c();
        }
    }

    void Release() {
        if (released) return;
        released = true;
        completions.clear();
        if (done) Drop();
    }

private:
    void Drop() {
        result.reset();
        if (auto f = std::exchange(onRelease, nullptr)) f();
    }
};

}  // namespace detail

template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<detail::OperationState> state) : state_(std::move(state)) {}

    // Set and not yet released.
    bool IsValid() const { return state_ && !state_->released; }
    bool IsDone() const { return state_ && state_->done; }
    AsyncOperationStatus Status() const { return IsValid() ? state_->status : AsyncOperationStatus::None; }
    bool Succeeded() const { return Status() == AsyncOperationStatus::Succeeded; }
    // The loaded object (or value) of a succeeded, unreleased operation; otherwise none.
    std::shared_ptr<T> Result() const {
        if (!IsValid() || state_->status != AsyncOperationStatus::Succeeded) return nullptr;
        return std::static_pointer_cast<T>(state_->result);
    }
    // Why a failed operation failed.
    std::string Error() const { return state_ ? state_->error : std::string(); }
    // 0..1 while running, 1 when done.
    float PercentComplete() const { return state_ ? state_->Progress() : 0.0f; }

    // Calls `callback` with this handle on the main thread once the operation is done: at once
    // when it already is. A released handle calls nothing.
    void Completed(std::function<void(const AssetHandle&)> callback) const {
        if (!IsValid() || !callback) return;
        if (state_->done) {
            callback(*this);
            return;
        }
        AssetHandle self = *this;
        state_->completions.push_back([self, callback = std::move(callback)] { callback(self); });
    }

    // Gives the operation back; what it loaded is dropped once nothing else holds it. Releasing
    // twice does nothing.
    void Release() {
        if (state_) state_->Release();
    }

    // For `co_await handle.Operation()` in routines.
    std::shared_ptr<AsyncOperation> Operation() const { return state_; }
    const std::shared_ptr<detail::OperationState>& State() const { return state_; }

    template <class U>
    AssetHandle<U> Convert() const {
        return AssetHandle<U>(state_);
    }

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a.state_ == b.state_; }

private:
    std::shared_ptr<detail::OperationState> state_;
};

}  // namespace zel::engine
