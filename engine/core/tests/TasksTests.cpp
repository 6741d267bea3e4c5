/*
 * Exercises promises, futures and coroutines together with the main-thread queue that wakes them.
 * Completing a promise queues its continuations, and they run when the queue is pumped, either
 * directly or by stepping an engine's frames. The later tests cover waiters that can't go on,
 * because their component was destroyed or their wake-up was dropped: their futures must fault and
 * their frames be freed. The queue is reached through a global accessor, so the fixture empties it
 * around every test.
 */
#include "engine/core/Tasks.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <stdexcept>
#include <string>

using namespace zel::engine;

namespace {

Future<int> AddLater(Future<int> a, int b) {
    int value = co_await a;
    co_return value + b;
}

// The await makes this a coroutine, so the throw is stored in the returned future instead of
// reaching the caller or the pump.
Future<void> Fails(Future<int> a) {
    co_await a;
    throw std::runtime_error("boom");
}

// A component whose asynchronous member function awaits a future, then touches the component.
class Fetcher : public Component {
public:
    Future<int> Fetch(Future<int> answer) {
        // A second owner of the component's counter: its use count tells the test whether this
        // frame still exists.
        std::shared_ptr<int> held = kept;  // freed with the coroutine's frame
        int value = co_await answer;
        received = value;  // would write into a destroyed component if resumed after it
        co_return value * 2;
    }
    int received = 0;
    std::shared_ptr<int> kept = std::make_shared<int>(0);
};

// Clearing on both sides keeps a queued continuation, which may refer to a finished test's locals,
// from running in the next test.
class TasksTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadQueue::Get().Clear(); }
    void TearDown() override { MainThreadQueue::Get().Clear(); }
};

}  // namespace

TEST_F(TasksTest, ContinuationsRunOnlyWhenThePumpRuns) {
    Promise<int> promise;
    int seen = 0;
    promise.GetFuture().OnComplete([&](const Future<int>& f) { seen = f.Get(); });
    promise.SetValue(7);
    EXPECT_EQ(seen, 0) << "completion never runs continuations inline";
    EXPECT_EQ(MainThreadQueue::Get().Pump(), 1u);
    EXPECT_EQ(seen, 7);
}

TEST_F(TasksTest, CoroutineResumesOnPumpAndCompletesItsFuture) {
    Promise<int> input;
    Future<int> result = AddLater(input.GetFuture(), 5);
    EXPECT_FALSE(result.IsDone());
    input.SetValue(10);
    EXPECT_FALSE(result.IsDone());
    MainThreadQueue::Get().Pump();
    ASSERT_TRUE(result.IsDone());
    EXPECT_EQ(result.Get(), 15);
}

TEST_F(TasksTest, ExceptionFaultsTheFutureAndAwaitRethrows) {
    Promise<int> input;
    Future<void> result = Fails(input.GetFuture());
    input.SetValue(1);
    MainThreadQueue::Get().Pump();
    ASSERT_TRUE(result.IsFaulted());
    EXPECT_THROW(result.Get(), std::runtime_error);
}

TEST_F(TasksTest, WorkerThreadResultArrivesThroughTheQueue) {
    Future<std::string> f = RunOnWorkerThread([] { return std::string("done"); });
    std::string seen;
    f.OnComplete([&](const Future<std::string>& r) { seen = r.Get(); });
    // The continuation needs this thread's pump, so the loop alternates pumping with 1 ms sleeps.
    // After 2000 rounds it gives up, and a lost result fails the check below instead of hanging
    // the run.
    for (int i = 0; i < 2000 && seen.empty(); ++i) {
        MainThreadQueue::Get().Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen, "done");
}

TEST_F(TasksTest, SecondCompletionIsIgnored) {
    Promise<int> p;
    p.SetValue(1);
    p.SetValue(2);
    EXPECT_EQ(p.GetFuture().Get(), 1);
}

TEST_F(TasksTest, AComponentsAsyncFunctionResumesOnlyWhileTheComponentLives) {
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    auto* live = engine.CreateObject("live")->AddComponent<Fetcher>();
    auto* doomed = engine.CreateObject("doomed")->AddComponent<Fetcher>();
    std::shared_ptr<int> doomedFrameProbe = doomed->kept;
    Promise<int> forLive, forDoomed;
    Future<int> liveResult = live->Fetch(forLive.GetFuture());
    Future<int> doomedResult = doomed->Fetch(forDoomed.GetFuture());
    // The three owners are the component's field, this probe and the local in the suspended frame.
    EXPECT_EQ(doomedFrameProbe.use_count(), 3) << "the component and the waiting frame hold it";

    // Destruction waits for a frame, so one is stepped before the promises complete; otherwise the
    // doomed component could still be alive when its wake-up is queued.
    engine.Destroy(&doomed->GetGameObject());
    engine.StepFrames(1);  // destruction takes effect
    forLive.SetValue(4);
    forDoomed.SetValue(5);
    engine.StepFrames(1);  // the pump delivers both completions

    ASSERT_TRUE(liveResult.IsDone());
    EXPECT_EQ(liveResult.Get(), 8);
    EXPECT_EQ(live->received, 4);
    ASSERT_TRUE(doomedResult.IsFaulted()) << "the abandoned work reports why";
    EXPECT_THROW(doomedResult.Get(), OwnerDestroyedError);
    EXPECT_EQ(doomedFrameProbe.use_count(), 1) << "the abandoned coroutine's frame was freed";
}

namespace {
// The pointer is taken by value, so the frame owns it for as long as the coroutine waits.
Future<int> AddKept(Future<int> source, std::shared_ptr<int> kept) {
    int value = co_await source;
    co_return value + *kept;
}
Future<int> Twice(Future<int> source) {
    int value = co_await source;
    co_return 2 * value;
}
}  // namespace

TEST_F(TasksTest, WakeUpsDroppedFromTheQueueEndTheWaitingCoroutinesAndFreeTheirFrames) {
    Promise<int> source;
    auto kept = std::make_shared<int>(1);
    std::weak_ptr<int> probe = kept;
    // Moving the pointer in leaves the frame as its sole owner, so the weak probe expires exactly
    // when that frame is freed.
    Future<int> inner = AddKept(source.GetFuture(), std::move(kept));
    Future<int> outer = Twice(inner);  // waits on the first coroutine
    source.SetValue(1);
    // One wake-up is queued, for the inner coroutine; the outer one waits on a future that isn't
    // complete yet.
    ASSERT_EQ(MainThreadQueue::Get().Pending(), 1u);

    MainThreadQueue::Get().Clear();  // as between tests or at shutdown: the wake-up never runs

    EXPECT_TRUE(probe.expired()) << "the first frame was freed with what it held";
    ASSERT_TRUE(inner.IsFaulted());
    EXPECT_THROW(inner.Get(), AbandonedWorkError);
    ASSERT_TRUE(outer.IsFaulted()) << "the coroutine waiting on it was woken by the error, then dropped too";
    EXPECT_THROW(outer.Get(), AbandonedWorkError);
    // Faulting the inner future queues a wake-up for the outer coroutine while the queue is being
    // cleared, and that one must be dropped by the same call.
    EXPECT_EQ(MainThreadQueue::Get().Pending(), 0u);
}
