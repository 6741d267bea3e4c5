// An exception out of app code the engine calls is logged once, naming what threw and where,
// and the frame goes on: the other components, routines, late callbacks and end-of-frame
// destruction still happen.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "engine/testing/Recorder.h"

using namespace zel::engine;
using zel::engine::testing::Recorder;
using Journal = std::vector<std::string>;

namespace {

EngineConfig Headless() {
    EngineConfig config;
    config.persistPreferences = false;
    return config;
}

// Throws from the one callback it is told to.
class Faulty : public Component {
public:
    explicit Faulty(std::string callback) : callback_(std::move(callback)) {}
    void OnCreated() override { Fail("OnCreated"); }
    void OnEnabled() override { Fail("OnEnabled"); }
    void OnStarted() override { Fail("OnStarted"); }
    void OnPhysicsStep(float) override { Fail("OnPhysicsStep"); }
    void OnFrame() override { Fail("OnFrame"); }
    void OnLateFrame() override { Fail("OnLateFrame"); }
    void OnDisabled() override { Fail("OnDisabled"); }
    void OnDestroyed() override { Fail("OnDestroyed"); }

private:
    void Fail(const char* now) {
        // Compares text, not pointers, since callback_ is a std::string. The message carries the
        // callback's name, for example \"broken OnFrame\".
        if (callback_ == now) throw std::logic_error(std::string("broken ") + now);
    }
    std::string callback_;
};

// Never ends by itself: it counts once before each wait, so the total is one more than the number
// of times it was resumed. The counter is held by pointer and must stay alive as long as the
// routine can be resumed.
Routine CountFrames(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame();
    }
}

struct Tick final : Signal<> {};

// Dispatches Tick every frame and notes that its own code after the dispatch ran.
class Dispatcher : public Component {
public:
    void OnFrame() override {
        Signals::Get<Tick>().Dispatch();
        // Reached only if Dispatch returns normally, so the count shows that a handler's exception
        // did not travel up into this component.
        ++afterDispatch;
    }
    int afterDispatch = 0;
};

class TickListener : public Component {
public:
    void OnCreated() override { Signals::Get<Tick>().AddListener(this, &TickListener::OnTick); }
    void OnDestroyed() override { Signals::Get<Tick>().RemoveListener(this, &TickListener::OnTick); }
    void OnTick() { throw std::runtime_error("tick refused"); }
};

// True when each part occurs somewhere in the line, in any order. The tests use it to check what
// an error names without fixing its exact wording.
bool Has(const std::string& line, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
        if (line.find(p) == std::string::npos) return false;
    return true;
}

}  // namespace

TEST(FailureIsolation, AThrowingFrameCallbackIsLoggedOnceAndTheFrameGoesOn) {
    // Every per-frame callback in turn; each row makes one fresh engine.
    for (const char* callback : {"OnStarted", "OnPhysicsStep", "OnFrame", "OnLateFrame"}) {
        SCOPED_TRACE(callback);
        Journal j;
        LogCapture capture;
        Log::SetEchoEnabled(false);
        {
            Engine engine(Headless());
            // Created before the others, so its exception comes ahead of their turns in each pass.
            // If it cut the pass short, their lines would be missing.
            engine.CreateObject("faulty")->AddComponent<Faulty>(callback);
            engine.CreateObject("after")->AddComponent<Recorder>(&j, "after");
            Component* host = engine.CreateObject("host")->AddComponent<Recorder>(&j, "host");
            int routineSteps = 0;
            (void)host->StartRoutine(CountFrames(&routineSteps));
            WeakRef<GameObject> doomed = engine.CreateObject("doomed");
            // Marked before the frame, so it goes at the end of the same frame in which the
            // callback throws.
            engine.Destroy(doomed.Get());
            j.clear();

            // A frame of 0.02 s holds exactly one physics step, so the row that throws from
            // OnPhysicsStep logs one error like the other rows.
            engine.StepFrames(1, 0.02f);
            EXPECT_EQ(j, (Journal{"after.started", "host.started", "after.physics", "host.physics", "after.frame",
                                  "host.frame", "after.late", "host.late"}))
                << "the other components still get every callback";
            // One step from starting the routine and one from this frame.
            EXPECT_EQ(routineSteps, 2) << "routines still resume";
            EXPECT_FALSE(doomed) << "end-of-frame destruction still happens";
            const std::vector<std::string> errors = capture.Messages(LogLevel::Error);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(Has(errors[0], {callback, "Faulty", "'faulty'", "std::logic_error", "broken"})) << errors[0];
            // A per-frame callback throws again here. The errors were copied before this frame, so
            // the single-error check is not affected.
            engine.StepFrames(1, 0.02f);
            EXPECT_EQ(routineSteps, 3) << "the next frame runs too";
        }
        Log::SetEchoEnabled(true);
    }
}

TEST(FailureIsolation, ThrowingCreationAndDestructionCallbacksDoNotStopTheirWork) {
    Journal j;
    LogCapture capture;
    Log::SetEchoEnabled(false);
    {
        Engine engine(Headless());
        for (const char* callback : {"OnCreated", "OnEnabled", "OnDisabled", "OnDestroyed"}) {
            GameObject* o = engine.CreateObject(callback);
            o->AddComponent<Faulty>(callback);
            // Added after the faulty component on the same object and named after the callback
            // that fails, so the journal tells which object's Recorder went through what.
            Recorder* after = o->AddComponent<Recorder>(&j, callback);
            EXPECT_TRUE(after->IsActiveAndEnabled()) << callback << ": AddComponent returned normally";
            engine.Destroy(o);
        }
        // One frame ends all four objects. The failures in OnDisabled and OnDestroyed happen here,
        // while those in OnCreated and OnEnabled came during AddComponent.
        engine.StepFrames(1);
        for (GameObject* o : engine.AllObjects()) ADD_FAILURE() << "'" << o->Name() << "' was not destroyed";
    }
    Log::SetEchoEnabled(true);
    // Four objects with one failing callback each give four lines.
    EXPECT_EQ(capture.Count(LogLevel::Error, "threw std::logic_error"), 4) << "one line each";
    // The Recorder beside the component that throws from OnDestroyed is still destroyed properly,
    // and just once.
    EXPECT_EQ(std::count(j.begin(), j.end(), "OnDestroyed.destroyed"), 1);
}

TEST(FailureIsolation, AThrowingSignalHandlerEndsOnlyItsDispatch) {
    LogCapture capture;
    Log::SetEchoEnabled(false);
    Engine engine(Headless());
    auto* dispatcher = engine.CreateObject("dispatcher")->AddComponent<Dispatcher>();
    engine.CreateObject("listener")->AddComponent<TickListener>();
    // The listener stays subscribed after throwing, so two frames mean two dispatches and two
    // errors.
    engine.StepFrames(2);
    Log::SetEchoEnabled(true);
    EXPECT_EQ(dispatcher->afterDispatch, 2) << "the dispatching component goes on after the dispatch";
    const std::vector<std::string> errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u) << "once per dispatch";
    EXPECT_TRUE(Has(errors[0], {"Tick", "TickListener", "'listener'", "std::runtime_error", "tick refused"})) << errors[0];
    // The signal's list is shared by type, so it is emptied for the tests that follow.
    Signals::RemoveAllListeners();
}

TEST(FailureIsolation, ATaskThatThrowsKeepsTheTasksBehindIt) {
    // The queue is shared by the whole process, and tasks left in it would change the count of 3
    // below.
    MainThreadQueue::Get().Clear();
    LogCapture capture;
    Log::SetEchoEnabled(false);
    std::vector<int> ran;
    MainThreadQueue::Get().Post([&] { ran.push_back(1); });
    MainThreadQueue::Get().Post([] { throw std::runtime_error("task failed"); });
    MainThreadQueue::Get().Post([&] { ran.push_back(3); });
    // The throwing task counts as run: it is taken off the queue and not tried again, so nothing
    // is pending afterwards.
    EXPECT_EQ(MainThreadQueue::Get().Pump(), 3u);
    Log::SetEchoEnabled(true);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(capture.Count(LogLevel::Error, "task failed"), 1);
    EXPECT_EQ(MainThreadQueue::Get().Pending(), 0u);
}
