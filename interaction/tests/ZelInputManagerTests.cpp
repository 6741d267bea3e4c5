/*
 * Plays one press of the back key, frame by frame, to an input manager on three platforms and
 * counts the signals it dispatches. Each platform gets its own engine, manager and counter, so no
 * press carries over to the next case.
 */
#include "interaction/ZelInputManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Signal.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelSignals.h"

namespace zel {
namespace {

struct BackKeyCounter {
    int presses = 0;
    void On() { ++presses; }
};

// The back key raises AndroidBackButtonTouchedSignal once per press, on Android only: holding it
// raises nothing more, and on another platform the key is left to others.
TEST(ZelInputManagerBackKeyTest, TheBackKeyIsSignalledOncePerPressOnAndroidOnly) {
    struct Case {
        engine::RuntimePlatform platform;
        int presses;
    };
    for (const Case& c : {Case{engine::RuntimePlatform::Android, 1}, Case{engine::RuntimePlatform::Desktop, 0},
                          Case{engine::RuntimePlatform::IPhone, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        engine::testing::HeadlessEngine::Options options;
        options.platform = c.platform;
        engine::testing::HeadlessEngine engine(options);
        engine::Objects::Create("InputManager")->AddComponent<ZelInputManager>();
        BackKeyCounter counter;
        engine::Signals::Get<AndroidBackButtonTouchedSignal>().AddListener(&counter, &BackKeyCounter::On);
        engine::FrameInput down;
        // The first frame reports the key both as pressed and as held, the next three only as
        // held. A manager that looked at held keys would count 4 presses here instead of 1.
        down.keysDown.insert(engine::KeyCode::Back);
        down.keysHeld.insert(engine::KeyCode::Back);
        engine::Input::Inject(down);
        engine.Step();
        engine::FrameInput held;
        held.keysHeld.insert(engine::KeyCode::Back);
        for (int i = 0; i < 3; ++i) {
            // Input is injected anew before each step, as a held key has to be reported for each
            // frame.
            engine::Input::Inject(held);
            engine.Step();
        }
        engine::FrameInput up;
        up.keysUp.insert(engine::KeyCode::Back);
        engine::Input::Inject(up);
        engine.Step();
        // The counter ends with this round of the loop, so it is unhooked before the next one
        // begins.
        engine::Signals::Get<AndroidBackButtonTouchedSignal>().RemoveListener(&counter, &BackKeyCounter::On);
        EXPECT_EQ(counter.presses, c.presses);
    }
}

}  // namespace
}  // namespace zel
