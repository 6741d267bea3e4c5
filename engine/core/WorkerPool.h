#pragma once
// A few threads that run posted work in order of posting, for pure work the main thread hands off
// (decoding, building indices). The number of threads follows the cores this process may run on.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace zel::engine {

class WorkerPool {
public:
    // The CPUs the process's affinity mask lets it run on (a process pinned to three cores of a
    // larger machine gets 3, not the machine's count), at least 1.
    static unsigned UsableCores();
    // Lowers the calling thread's scheduling priority to the background workers' (threads it makes
    // from then on inherit it).
    static void LowerThisThreadsPriority();

    // `threads` workers (at least 1), started when the first work is posted. Background work runs
    // at a lower scheduling priority than the main thread, so it takes the cores the main thread
    // leaves idle.
    explicit WorkerPool(unsigned threads, bool background = false);
    // Work not started yet is dropped; work under way is finished.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::function<void()> work);
    // Runs every task, on the workers and on the calling thread, and returns when all are done
    // (the caller works too, so this finishes even while the workers are busy elsewhere).
    void RunAll(std::span<const std::function<void()>> tasks);
    // Drops the work not started yet.
    void DropPending();
    unsigned Threads() const { return count_; }

private:
    void Run();

    const unsigned count_;
    const bool background_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace zel::engine
