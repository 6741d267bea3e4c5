/*
 * Runs posted closures on lazily started threads that share one queue under one mutex. Post queues
 * and wakes, Run takes work from the front and runs it outside the lock, and RunAll spreads a
 * batch by posting helpers that claim indices from a shared counter. The destructor raises the
 * stop flag, clears the queue and joins.
 */
#include "engine/core/WorkerPool.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace zel::engine {

unsigned WorkerPool::UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

void WorkerPool::LowerThisThreadsPriority() {
    // Linux keeps a nice value per thread: this lowers the calling thread only.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
}

WorkerPool::WorkerPool(unsigned threads, bool background) : count_(std::max(1u, threads)), background_(background) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker between testing its wait condition and going to sleep
        // cannot miss the wake-up.
        stop_ = true;
        work_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
        if (threads_.size() < count_ && work_.size() > 0) {
            // One more thread per waiting piece of work, up to the count.
            threads_.emplace_back([this] { Run(); });
        }
    }
    wake_.notify_one();
}

void WorkerPool::RunAll(std::span<const std::function<void()>> tasks) {
    if (tasks.empty()) return;
    struct Shared {
        std::atomic<std::size_t> next{0};
        std::size_t done = 0;
        std::mutex mutex;
        std::condition_variable finished;
    };
    auto shared = std::make_shared<Shared>();
    // A helper may get its turn after RunAll has returned, so the counters are held by shared_ptr.
    // With 3 tasks such a latecomer draws index 3 or higher, reads no task and adds 0 to done.
    auto run = [shared, tasks] {
        std::size_t ran = 0;
        for (std::size_t i = shared->next++; i < tasks.size(); i = shared->next++, ++ran) tasks[i]();
        std::lock_guard lock(shared->mutex);
        shared->done += ran;
        if (shared->done == tasks.size()) shared->finished.notify_all();
    };
    // The caller takes a share itself, so a single task posts no helper.
    const std::size_t helpers = std::min<std::size_t>(count_, tasks.size() - 1);
    for (std::size_t h = 0; h < helpers; ++h) Post(run);
    run();
    std::unique_lock lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->done == tasks.size(); });
}

void WorkerPool::DropPending() {
    std::lock_guard lock(mutex_);
    work_.clear();
}

void WorkerPool::Run() {
    if (background_) LowerThisThreadsPriority();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !work_.empty(); });
        if (stop_) return;
        std::function<void()> work = std::move(work_.front());
        work_.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}

}  // namespace zel::engine
