// Steady-state frames allocate nothing: the frame loop, routines, signals, events, render hooks
// and the main-thread queue reuse what earlier frames set up. This binary replaces the global
// operator new to count the allocations made on the test's thread.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"

namespace {

// Per thread, so allocations on other threads neither count nor race with the test's counter.
thread_local bool gCounting = false;
thread_local long gAllocations = 0;

// malloc(0) may return null, which would look like exhausted memory, so a size of zero asks for
// one byte. Failure must throw, since callers of plain new do not check for null.
void* Allocate(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Cannot go through Allocate: an exception leaving a noexcept function would end the program, and
// callers of this form expect null on failure.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
// Memory now comes from malloc, so each matching delete must hand it to free. Releases are not
// counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace zel::engine;

namespace {

struct Beat final : Signal<int> {};
struct OnBeat final : Event<int> {};

// Does a little of everything a frame offers, every frame.
class Busy : public Component {
public:
    void OnStarted() override {
        Signals::Get<Beat>().AddListener(this, &Busy::Heard);
        beat.AddListener(this, &Busy::Heard);
        (void)StartRoutine(EveryFrame());
        (void)StartRoutine(EveryHalfSecond());
        (void)StartRoutine(EveryPhysicsStep());
        (void)StartRoutine(WhenFlagged());
    }
    // The signal outlives the component, so its handler is removed here; the event is a member and
    // goes with the component.
    void OnDestroyed() override { Signals::Get<Beat>().RemoveListener(this, &Busy::Heard); }
    void OnPhysicsStep(float) override { ++physics; }
    void OnFrame() override {
        // With eight of these objects running, each hears eight signal dispatches and its own
        // event, so heard grows by 9 a frame.
        Signals::Get<Beat>().Dispatch(frames);
        beat.Invoke(frames);
        Busy* self = this;
        // The lambda captures a single pointer; a larger capture could need heap storage and spoil
        // the zero count.
        MainThreadQueue::Get().Post([self] { ++self->tasks; });
        ++frames;
        flag = !flag;
    }
    void OnLateFrame() override { ++late; }
    void Heard(int) { ++heard; }

    // Like the other routines here it loops forever, so its coroutine frame is created once at the
    // start, not anew each frame.
    Routine EveryFrame() {
        for (;;) {
            ++routineSteps;
            co_await NextFrame();
        }
    }
    Routine EveryHalfSecond() {
        // At 1/60 second a frame, 0.5 seconds is about 30 frames, so a measured run of 120 frames
        // sees about four wake-ups.
        for (;;) co_await WaitSeconds(0.5f);
    }
    Routine EveryPhysicsStep() {
        for (;;) co_await NextPhysicsStep();
    }
    Routine WhenFlagged() {
        for (;;) {
            WaitUntil flagged([this] { return flag; });
            co_await flagged;
            // Without this wait, a flag that is already true could let the loop spin without ever
            // leaving the frame.
            co_await NextFrame();
        }
    }

    OnBeat beat;
    int frames = 0, late = 0, physics = 0, heard = 0, tasks = 0, routineSteps = 0, renders = 0;
    bool flag = false;
};

long AllocationsDuring(int frames, Engine& engine, bool withInput) {
    // Reset on each call, so the warm-up's allocations do not carry over into a measured run.
    gAllocations = 0;
    for (int i = 0; i < frames; ++i) {
        FrameInput input;
        input.mouseHeld.insert(0);
        input.keysDown.insert(KeyCode::Escape);
        // Made before counting starts: the test's own input is not the engine's allocation.
        if (withInput) engine.QueueInput(std::move(input));
        gCounting = true;
        engine.StepFrames(1, 1.0f / 60.0f);
        gCounting = false;
    }
    return gAllocations;
}

}  // namespace

TEST(SteadyFrames, AllocateNothing) {
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    Busy* busy = nullptr;
    // The pointer ends up at the last of the eight objects, and the render hook and the closing
    // checks use that one.
    for (int i = 0; i < 8; ++i) busy = engine.CreateObject("busy")->AddComponent<Busy>();
    engine.AddRenderHook([busy] { ++busy->renders; });
    // Warm up: first starts, first routine steps, buffers reaching their working sizes.
    AllocationsDuring(30, engine, true);

    // Input was queued during the warm-up too, so its buffers have already grown before either
    // measured run.
    EXPECT_EQ(AllocationsDuring(120, engine, false), 0) << "frames without input";
    EXPECT_EQ(AllocationsDuring(120, engine, true), 0) << "frames with a held button and a key press each";
    // The counters prove that the work really ran; a frame loop that did nothing would also
    // allocate nothing.
    EXPECT_GT(busy->heard, 0);
    EXPECT_GT(busy->tasks, 0);
    EXPECT_GT(busy->renders, 0);
    EXPECT_GT(busy->physics, 0);
}
