/*
 * Checks coroutine routines that a component owns and the engine advances frame by frame. Starting
 * one runs it up to its first wait at once; after that, StepFrames resumes it when a frame, a
 * time, a physics step, a condition, a future or another routine allows. The small routines at the
 * top record their progress through pointers, so the tests can compare it with the number of
 * frames stepped. The rest is about endings: by handle, by deactivation, by exception, or with the
 * owner's destruction.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

using namespace zel::engine;

namespace {

// Keeps preferences off the disk, so a test neither reads nor leaves any.
EngineConfig Headless() {
    EngineConfig config;
    config.persistPreferences = false;
    return config;
}

// Adds nothing to Component; it only gives the routines an owner, and its name appears in the
// error message checked below.
class Host : public Component {};

// The pointer is copied into the routine's frame, but what it points to is not, so the caller's
// list has to outlive the routine. The same holds for the routines below.
Routine Steps(std::vector<std::string>* log) {
    log->push_back("first");
    co_await NextFrame();
    log->push_back("second@" + std::to_string(Time::FrameCount()));
    co_await WaitSeconds(0.5f);
    log->push_back("after-wait@" + std::to_string(Time::FrameCount()));
}

// Counts its steps. The first comes at the start, before any frame, so after n frames the counter
// stands at n + 1.
Routine Forever(int* counter) {
    while (true) {
        ++*counter;
        co_await NextFrame();
    }
}

Routine PhysicsCounter(std::vector<long long>* at) {
    for (int i = 0; i < 3; ++i) {
        co_await NextPhysicsStep();
        at->push_back(Engine::Get().PhysicsStepCount());
    }
}

Routine UntilFlag(bool* flag, bool* done) {
    // A named condition lives in the routine's frame and stays there while the routine is
    // suspended.
    WaitUntil condition([flag] { return *flag; });
    co_await condition;
    *done = true;
}

Routine AwaitFuture(Future<int> f, int* out) {
    *out = co_await f;
}

// A condition owning a shared object, awaited by name, keeps the count right.
Routine NamedCondition(std::shared_ptr<int> shared, bool* done) {
    WaitUntil ready([shared] { return *shared > 0; });
    co_await ready;
    *done = true;
}

// Waits a frame first, so the exception comes out while the engine is resuming the routine and not
// inside StartRoutine.
Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("broken step");
}

Routine WaitForOther(RoutineHandle other, bool* done) {
    co_await other;
    *done = true;
}

// engine must be declared before host, which is created from it. Each test gets a new engine, so
// frame counts start from zero.
struct RoutineTest : ::testing::Test {
    Engine engine{Headless()};
    Host* host = engine.CreateObject("host")->AddComponent<Host>();
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceThenFramesThenSeconds) {
    std::vector<std::string> log;
    RoutineHandle h = host->StartRoutine(Steps(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(h.IsRunning());
    engine.StepFrames(1, 0.1f);
    EXPECT_EQ(log.back(), "second@1");
    // Waiting 0.5 s from t = 0.1 at 0.1 s frames: resumes at the frame where t reaches 0.6.
    engine.StepFrames(4, 0.1f);
    // Four frames bring the clock to 0.5, only 0.4 s into the wait, so nothing has been added yet.
    EXPECT_EQ(log.size(), 2u);
    engine.StepFrames(1, 0.1f);
    // Frame 6 is the one frame before the wait, the four during it and this last one.
    EXPECT_EQ(log.back(), "after-wait@6");
    EXPECT_FALSE(h.IsRunning()) << "a finished routine's handle reads as ended";
}

TEST_F(RoutineTest, StopByHandleAndDeactivationEndRoutinesButDisablingDoesNot) {
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(Forever(&a));
    RoutineHandle hb = host->StartRoutine(Forever(&b));
    engine.StepFrames(2);
    EXPECT_EQ(a, 3);
    host->StopRoutine(ha);
    host->SetEnabled(false);
    engine.StepFrames(2);
    EXPECT_EQ(a, 3);
    // One step at the start and two in each pair of frames make 5; the stopped routine stays at 3.
    EXPECT_EQ(b, 5) << "a disabled component's routines go on";
    host->SetEnabled(true);
    host->GetGameObject().SetActive(false);
    EXPECT_FALSE(hb.IsRunning());
    host->GetGameObject().SetActive(true);
    engine.StepFrames(2);
    EXPECT_EQ(b, 5) << "deactivation stopped it for good";
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    LogCapture capture;
    Log::SetEchoEnabled(false);
    host->GetGameObject().SetActive(false);
    int n = 0;
    RoutineHandle h = host->StartRoutine(Forever(&n));
    Log::SetEchoEnabled(true);
    EXPECT_FALSE(h.IsRunning());
    // Calling Forever only creates the routine. Its body first runs when it is started, so a
    // refused start leaves the counter untouched.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "inactive"), 1);
}

TEST_F(RoutineTest, PhysicsWaitsResumeOncePerPhysicsStep) {
    std::vector<long long> at;
    (void)host->StartRoutine(PhysicsCounter(&at));
    engine.StepFrames(1, 0.06f);  // three steps in one frame
    EXPECT_EQ(at, (std::vector<long long>{1, 2, 3}));
}

TEST_F(RoutineTest, ConditionIsCheckedEachFrameFromTheNextOne) {
    bool flag = false, done = false;
    (void)host->StartRoutine(UntilFlag(&flag, &done));
    engine.StepFrames(3);
    EXPECT_FALSE(done);
    flag = true;
    engine.StepFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ANamedConditionOwningASharedObjectReleasesItOnce) {
    auto shared = std::make_shared<int>(0);
    bool done = false;
    (void)host->StartRoutine(NamedCondition(shared, &done));
    // These frames check the condition while it is still false, so the routine is suspended and
    // resumed around it before it ends.
    engine.StepFrames(2);
    *shared = 1;
    engine.StepFrames(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(shared.use_count(), 1) << "every copy the routine held is gone, and none twice";
}

TEST_F(RoutineTest, FutureWaitYieldsTheValueOnTheFrameAfterCompletion) {
    Promise<int> p;
    int out = 0;
    (void)host->StartRoutine(AwaitFuture(p.GetFuture(), &out));
    engine.StepFrames(1);
    p.SetValue(42);
    // Setting the value does not resume the routine from inside SetValue; that is left to the next
    // frame.
    EXPECT_EQ(out, 0);
    engine.StepFrames(1);
    EXPECT_EQ(out, 42);
}

TEST_F(RoutineTest, WaitingForAnotherRoutine) {
    int n = 0;
    bool done = false;
    RoutineHandle inner = host->StartRoutine(Forever(&n));
    (void)host->StartRoutine(WaitForOther(inner, &done));
    engine.StepFrames(2);
    EXPECT_FALSE(done);
    // Forever has no end of its own, so this shows that a stopped routine releases its waiter just
    // as a finished one would.
    inner.Stop();
    engine.StepFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineWithAnError) {
    LogCapture capture;
    Log::SetEchoEnabled(false);
    int n = 0;
    RoutineHandle bad = host->StartRoutine(Throws());
    (void)host->StartRoutine(Forever(&n));
    engine.StepFrames(2);
    Log::SetEchoEnabled(true);
    EXPECT_FALSE(bad.IsRunning());
    const std::vector<std::string> errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The message has to lead to the culprit: the component's type, its object's name, the
    // exception's type and its text.
    for (const char* part : {"routine", "Host", "'host'", "std::runtime_error", "broken step"})
        EXPECT_NE(errors[0].find(part), std::string::npos) << part << " missing from: " << errors[0];
    // One step at the start and two frames make 3, so the other routine lost no step to the
    // exception.
    EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, StartedWhenActiveWaitsForTheFirstActivation) {
    GameObject& object = host->GetGameObject();
    object.SetActive(false);
    int n = 0, stopped = 0;
    RoutineHandle h = host->StartRoutineWhenActive(Forever(&n));
    RoutineHandle cancelled = host->StartRoutineWhenActive(Forever(&stopped));
    EXPECT_TRUE(h.IsRunning()) << "waiting counts as running";
    // Stopped before the object becomes active, so this routine has yet to take its first step.
    cancelled.Stop();
    engine.StepFrames(2);
    EXPECT_EQ(n, 0);
    object.SetActive(true);
    EXPECT_EQ(n, 1) << "the first step runs on activation";
    engine.StepFrames(1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(stopped, 0) << "a routine stopped while waiting never runs";

    // An active owner starts at once, like StartRoutine.
    int m = 0;
    (void)host->StartRoutineWhenActive(Forever(&m));
    EXPECT_EQ(m, 1);
}

TEST_F(RoutineTest, AWaitingRoutineOfADestroyedOwnerNeverRuns) {
    GameObject* parked = engine.CreateObject("parked");
    parked->SetActive(false);
    auto* owner = parked->AddComponent<Host>();
    auto shared = std::make_shared<int>(0);
    bool done = false;
    (void)owner->StartRoutineWhenActive(NamedCondition(shared, &done));
    // One reference is the test's own, the other the parameter kept in the routine's frame. The
    // body has not run, so its condition holds no copy yet.
    EXPECT_EQ(shared.use_count(), 2);
    engine.Destroy(parked);
    engine.StepFrames(1);
    EXPECT_EQ(shared.use_count(), 1) << "its frame was freed with the owner";
    EXPECT_FALSE(done);
}

TEST_F(RoutineTest, DelayedExecuteZeroMeansNextFrameAndDiesWithItsOwner) {
    int calls = 0;
    DelayedExecute(*host, 0, [&] { ++calls; });
    // Even a delay of zero does not call back from inside DelayedExecute.
    EXPECT_EQ(calls, 0);
    engine.StepFrames(1);
    EXPECT_EQ(calls, 1);
    DelayedExecute(*host, 1.0f, [&] { ++calls; });
    engine.Destroy(&host->GetGameObject());
    engine.StepFrames(120);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, AnOwnerDestroyedThisFrameResumesNothingMore) {
    int calls = 0;
    DelayedExecute(*host, 0, [&] { ++calls; });
    engine.Destroy(&host->GetGameObject());
    engine.StepFrames(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, ARoutineCanStopItselfSafely) {
    struct Self {
        RoutineHandle handle;
        int steps = 0;
    } self;
    // The lambda captures nothing and takes its state as a parameter. Parameters are copied into
    // the routine's frame, whereas captures would stay in the lambda object and be lost if that
    // went first.
    auto body = [](Self* s) -> Routine {
        while (true) {
            ++s->steps;
            // The first step runs inside StartRoutine, before handle is assigned, so the second is
            // the earliest that can stop itself.
            if (s->steps == 2) s->handle.Stop();
            co_await NextFrame();
        }
    };
    self.handle = host->StartRoutine(body(&self));
    engine.StepFrames(5);
    // Stop does not cut the running step short. The routine goes on to its next wait and is not
    // resumed from there, so five frames still leave the count at 2.
    EXPECT_EQ(self.steps, 2);
}
