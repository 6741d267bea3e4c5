/*
 * Runs a headless engine frame by frame on injected touches and counts the interaction events that
 * result. Drag and Pinch build their frames with the shared touch helpers and send them through
 * Step, which injects the input before it runs one frame. A test puts its own interaction on an
 * object, has the counter watch it, and then compares the counts after a gesture.
 */
#pragma once
// A phone screen with the input service and a scripted finger (or two) for the turntable's
// tests; models are unit cubes.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/testing/HeadlessEngine.h"
#include "interaction/ZelInputManager.h"
#include "interaction/ZelTurnTableInteractionBase.h"
#include "interaction/tests/TouchScript.h"

namespace zel::testing {

// Counts the six events of one interaction.
class TurnTableEventCounter : public engine::Component {
public:
    // Nothing in this class sets the counts back, so a test with several gestures has to compare
    // differences or clear them itself.
    int rotationStarted = 0, rotationMoved = 0, rotationEnded = 0, pinchStarted = 0, pinchMoved = 0, pinchEnded = 0;
    // The handlers ignore which interaction called, so watching two of them adds their events
    // together.
    void Watch(ZelTurnTableInteractionBase& i) {
        i.onRotationStartedEvent.AddListener(this, &TurnTableEventCounter::RotationStarted);
        i.onRotationMovedEvent.AddListener(this, &TurnTableEventCounter::RotationMoved);
        i.onRotationEndedEvent.AddListener(this, &TurnTableEventCounter::RotationEnded);
        i.onPinchStartedEvent.AddListener(this, &TurnTableEventCounter::PinchStarted);
        i.onPinchMovedEvent.AddListener(this, &TurnTableEventCounter::PinchMoved);
        i.onPinchEndedEvent.AddListener(this, &TurnTableEventCounter::PinchEnded);
    }

private:
    void RotationStarted(ZelTurnTableInteractionBase*) { ++rotationStarted; }
    void RotationMoved(ZelTurnTableInteractionBase*) { ++rotationMoved; }
    void RotationEnded(ZelTurnTableInteractionBase*) { ++rotationEnded; }
    void PinchStarted(ZelTurnTableInteractionBase*) { ++pinchStarted; }
    void PinchMoved(ZelTurnTableInteractionBase*) { ++pinchMoved; }
    void PinchEnded(ZelTurnTableInteractionBase*) { ++pinchEnded; }
};

class TurnTableFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 1080;
    static constexpr float kDt = 1.0f / 60.0f;

    // Android unless a derived fixture passes another platform. The engine is already built when
    // the body runs, so the screen size and the input service are in place before a test's first
    // Step, not before the engine's start.
    explicit TurnTableFixture(engine::RuntimePlatform platform = engine::RuntimePlatform::Android) : engine_(MakeOptions(platform)) {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::Objects::Create("InputManager")->AddComponent<ZelInputManager>();
        counter = engine::Objects::Create("EventCounter")->AddComponent<TurnTableEventCounter>();
    }
    ~TurnTableFixture() override { engine::Screen::Reset(); }

    // Static because it is called while `engine_` is still being constructed.
    static engine::testing::HeadlessEngine::Options MakeOptions(engine::RuntimePlatform platform) {
        engine::testing::HeadlessEngine::Options o;
        o.platform = platform;
        return o;
    }

    // A unit cube drawn by a mesh renderer on `object`.
    static void AddCube(engine::GameObject& object) {
        auto mesh = std::make_shared<engine::Mesh>("cube");
        std::vector<engine::Vec3> corners;
        // The bits of i choose the sides: 0 is (-0.5, -0.5, -0.5) and 5 is (0.5, -0.5, 0.5). The
        // cube is centred on the object, not standing on its base.
        for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        mesh->SetVertices(corners);
        // Two triangles are not a closed cube, but they use the opposite corners 0 and 7 and so
        // span its full size.
        mesh->SetTriangles({0, 1, 2, 5, 6, 7});
        object.AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        object.AddComponent<engine::MeshRenderer>();
    }

    // Without an argument the frame has no touches, so a finger left down by an unreleased drag is
    // missing from it.
    void Step(engine::FrameInput input = {}) {
        engine::Input::Inject(std::move(input));
        engine_.Step(1, kDt);
    }
    // Rounds up to whole frames: 0.04 seconds runs three frames, 0.05 seconds in all. Zero or less
    // runs none.
    void StepSeconds(float seconds) {
        for (float t = 0; t < seconds; t += kDt) Step();
    }
    static engine::FrameInput Finger(engine::Vec2 at, engine::Vec2 delta, engine::TouchPhase phase) {
        return testing::Finger(at, delta, phase);
    }
    static engine::FrameInput TwoFingers(engine::Vec2 a, engine::Vec2 b, engine::Vec2 da, engine::Vec2 db, engine::TouchPhase phase) {
        return testing::TwoFingers(a, b, da, db, phase);
    }
    // A one-finger drag from `from` by `step` per frame for `frames` frames, released unless asked not to.
    void Drag(engine::Vec2 from, engine::Vec2 step, int frames, bool release = true) {
        // Takes frames + 2 engine frames with the release, as the first touch and the release do
        // not move. From (270, 540) by (10, 0) over 5 frames, `last_` becomes (320, 540), from
        // where a test can carry on an unreleased drag.
        last_ = testing::ScriptedDrag([this](engine::FrameInput input) { Step(std::move(input)); }, from, step, frames, release);
    }
    // Two fingers about the centre moving apart (positive) or together by `spread` pixels each per frame.
    void Pinch(float spread, int frames) {
        // The fingers start 200 pixels apart and their midpoint stays at the centre. A spread of
        // 10 over 5 frames ends at 300 pixels, −10 at 100; closing by 100 pixels or more per
        // finger would make them meet or cross.
        engine::Vec2 c = Centre();
        engine::Vec2 a = c - engine::Vec2(100, 0), b = c + engine::Vec2(100, 0);
        Step(TwoFingers(a, b, {0, 0}, {0, 0}, engine::TouchPhase::Began));
        for (int i = 0; i < frames; ++i) {
            a.x -= spread;
            b.x += spread;
            Step(TwoFingers(a, b, {-spread, 0}, {spread, 0}, engine::TouchPhase::Moved));
        }
        Step(TwoFingers(a, b, {0, 0}, {0, 0}, engine::TouchPhase::Ended));
    }
    engine::Vec2 Centre() const { return {kWidth * 0.5f, kHeight * 0.5f}; }

    // The phone this runs on: the native side answers as a desktop stand-in.
    engine::ScopedNativeSide native_{std::make_shared<engine::DesktopNativeSide>(engine::DesktopNativeSettings{})};
    // Declared after `native_`, so the native side is there before the engine is built and
    // outlives it.
    engine::testing::HeadlessEngine engine_;
    TurnTableEventCounter* counter = nullptr;
    engine::Vec2 last_{0};
};

}  // namespace zel::testing
