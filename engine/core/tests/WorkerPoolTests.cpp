// The worker pool: the cores the process may run on, posted work in order, and RunAll finishing
// every task once, even while the workers are busy elsewhere.
#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace zel::engine;

TEST(WorkerPoolTest, TheCoresAreThoseOfTheAffinityMask) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(WorkerPool::UsableCores(), static_cast<unsigned>(CPU_COUNT(&saved)));
    // Pinned to one core, the process has one, whatever the machine has.
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &saved)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(WorkerPool::UsableCores(), 1u);
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}

TEST(WorkerPoolTest, RunAllRunsEveryTaskOnceAndReturnsWhenAllAreDone) {
    for (unsigned threads : {1u, 3u}) {
        WorkerPool pool(threads);
        // Every worker busy until released: the caller alone must finish the tasks.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        for (unsigned t = 0; t < threads; ++t) pool.Post([released] { released.wait(); });
        std::vector<std::atomic<int>> runs(50);
        std::vector<std::function<void()>> tasks;
        for (auto& r : runs) tasks.push_back([&r] { ++r; });
        pool.RunAll(tasks);
        for (auto& r : runs) EXPECT_EQ(r.load(), 1);
        release.set_value();
        // And with the workers free.
        pool.RunAll(tasks);
        for (auto& r : runs) EXPECT_EQ(r.load(), 2);
    }
}

TEST(WorkerPoolTest, WorkRunsInTheOrderItIsPosted) {
    std::vector<int> order;
    std::atomic<int> ran{0};
    {
        WorkerPool pool(1);
        std::promise<void> go;
        std::shared_future<void> started = go.get_future().share();
        pool.Post([started] { started.wait(); });
        for (int i = 0; i < 5; ++i) pool.Post([&order, &ran, i] {
            order.push_back(i);
            ++ran;
        });
        go.set_value();
        while (ran.load() < 5) std::this_thread::yield();
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    }
}
