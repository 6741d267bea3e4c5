#include "engine/core/Tasks.h"

#include "engine/core/Failure.h"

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
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        if (work_.empty()) return 0;
        batch.swap(work_);
        work_.swap(spare_);
    }
    for (auto& work : batch) RunGuarded("a main-thread task", nullptr, work);
    const std::size_t ran = batch.size();
    batch.clear();
    std::lock_guard lock(mutex_);
    if (batch.capacity() > spare_.capacity()) spare_.swap(batch);
    return ran;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

void MainThreadQueue::Clear() {
    // Dropping a task can post others (an abandoned coroutine completes its own future), so the
    // tasks are destroyed outside the lock until none is left.
    for (;;) {
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard lock(mutex_);
            if (work_.empty()) return;
            dropped.swap(work_);
        }
    }
}

}  // namespace zel::engine
