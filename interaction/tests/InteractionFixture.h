#pragma once
// The globe scene's interaction set-up: the globe camera with its zoom controller at the globe
// camera's place, the globe with its collider on the earth layer, and the input service, on a
// phone screen in portrait.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Collider.h"
#include "engine/scene/LayerMask.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelInputManager.h"
#include "interaction/tests/TouchScript.h"

namespace zel::testing {

class InteractionFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 1080;

    InteractionFixture() {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::LayerMask::Register("EarthLayer");
        engine::EngineConfig config;
        config.persistPreferences = false;
        engine_ = std::make_unique<engine::Engine>(config);

        engine::GameObject* cameraObject = engine::Objects::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        controller = cameraObject->AddComponent<ZelCameraController>();

        earth = engine::Objects::Create("Earth");
        earth->SetLayer(engine::LayerMask::NameToLayer("EarthLayer"));
        earth->AddComponent<engine::Rigidbody>();
        earth->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        interaction = earth->AddComponent<ZelEarthInteraction>();
        engine::Objects::Create("InputManager")->AddComponent<ZelInputManager>();
        Step();
    }
    ~InteractionFixture() override {
        engine_.reset();
        engine::Screen::Reset();
    }

    void Step(engine::FrameInput input = {}) {
        engine::Input::Inject(std::move(input));
        engine_->StepFrames(1, 1.0f / 60.0f);
    }
    static engine::FrameInput Finger(engine::Vec2 at, engine::Vec2 delta, engine::TouchPhase phase) {
        return testing::Finger(at, delta, phase);
    }
    // A one-finger drag from `from` by `step` per frame for `frames` frames, then the release.
    void Drag(engine::Vec2 from, engine::Vec2 step, int frames, bool release = true) {
        testing::ScriptedDrag([this](engine::FrameInput input) { Step(std::move(input)); }, from, step, frames, release);
    }
    engine::Vec2 Centre() const { return {kWidth * 0.5f, kHeight * 0.5f}; }

    // The phone this runs on: the native side answers as a desktop stand-in.
    engine::ScopedNativeSide native_{std::make_shared<engine::DesktopNativeSide>(engine::DesktopNativeSettings{})};
    std::unique_ptr<engine::Engine> engine_;
    engine::Camera* camera = nullptr;
    ZelCameraController* controller = nullptr;
    engine::GameObject* earth = nullptr;
    ZelEarthInteraction* interaction = nullptr;
};

}  // namespace zel::testing
