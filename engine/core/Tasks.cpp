#include "engine/core/Tasks.h"

namespace zel::engine {

MainThreadQueue& MainThreadQueue::Get() {
    // Never destroyed: worker threads (HTTP transfers) may still post while the process exits.
    static MainThreadQueue* const queue = new MainThreadQueue();
    return *queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

std::size_t MainThreadQueue::Pump() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(work_);
    }
    for (auto& work : batch) work();
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    work_.clear();
}

}  // namespace zel::engine
