#include "engine/core/WorkerPool.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace zel::engine {

unsigned WorkerPool::UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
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
