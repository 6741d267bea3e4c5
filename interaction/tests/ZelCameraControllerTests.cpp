#include <gtest/gtest.h>

#include <vector>

#include "frame/ZelSignals.h"
#include "InteractionFixture.h"

namespace zel {
namespace {

using ZelCameraControllerTest = testing::InteractionFixture;

struct ZoomLog {
    std::vector<std::pair<float, float>> levels;
    std::vector<float> fovs;
    int settled = 0;
    void OnZoom(float now, float old) { levels.push_back({now, old}); }
    void OnFov(float fov) { fovs.push_back(fov); }
    void OnSettled() { ++settled; }
};

TEST_F(ZelCameraControllerTest, FieldOfViewFollowsTheZoomLevelBetweenTheFittedWidestAndTheThemesClosest) {
    // A portrait phone of aspect 0.5: the widest view shows 1.15 radii each side of the centre.
    EXPECT_NEAR(controller->MaxFOV, 68.15f, 0.01f);
    EXPECT_NEAR(controller->MinFOV, 38.43f, 0.01f);
    EXPECT_NEAR(camera->fieldOfView, controller->MaxFOV, 1e-4f);
    EXPECT_EQ(earth->GetTransform().Position(), engine::Vec3(0));
    EXPECT_EQ(camera->GetGameObject().GetTransform().Position(), engine::Vec3(0, 0, -1.7f));

    ZoomLog log;
    controller->onZoomLevelChanged.AddListener(&log, &ZoomLog::OnZoom);
    engine::Signals::Get<CameraControllerCameraFovChangedSignal>().AddListener(&log, &ZoomLog::OnFov);
    engine::Signals::Get<CameraControllerDoneZoomLevelChangeSignal>().AddListener(&log, &ZoomLog::OnSettled);

    controller->CameraZoom(100.0f / 0.0006f * 0.06f / 100.0f);  // a pinch of 100 pixels moves 0.06
    EXPECT_NEAR(controller->GetZoomLevel(), 0.06f, 1e-5f);
    controller->CameraZoom(100000);
    EXPECT_EQ(controller->GetZoomLevel(), 1.0f) << "clamped";
    EXPECT_NEAR(camera->fieldOfView, controller->MinFOV, 1e-4f);
    controller->CameraZoom(100);  // at the limit: no event, but the field of view is sent
    controller->CameraZoom(0);
    ASSERT_EQ(log.levels.size(), 2u);
    EXPECT_FLOAT_EQ(log.levels[1].first, 1.0f);
    EXPECT_EQ(log.fovs.size(), 4u);

    // The settle signal comes 0.1 s after the last change of a series.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(log.settled, 0);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(log.settled, 1);
    controller->CameraZoom(-100000);
    EXPECT_EQ(controller->GetZoomLevel(), 0.0f);

    engine::Signals::Get<CameraControllerCameraFovChangedSignal>().RemoveListener(&log, &ZoomLog::OnFov);
    engine::Signals::Get<CameraControllerDoneZoomLevelChangeSignal>().RemoveListener(&log, &ZoomLog::OnSettled);
}

TEST_F(ZelCameraControllerTest, FlyZoomReachesTheClosestViewInAHundredPhysicsStepsAndStopsTheStepAfter) {
    controller->StartFlyToPlaceZooming();
    EXPECT_TRUE(controller->IsFlyZooming());
    EXPECT_NEAR(controller->GetZoomLevel(), 0.01f, 1e-5f) << "the first step runs at once";
    int steps = 0;
    while (controller->GetZoomLevel() < 1.0f && steps < 500) {
        engine_->StepFrames(1, 0.02f);  // one physics step a frame
        ++steps;
    }
    EXPECT_NEAR(steps, 99, 1) << "a hundred steps of 0.01 with the first";
    EXPECT_TRUE(controller->IsFlyZooming());
    engine_->StepFrames(1, 0.02f);
    EXPECT_FALSE(controller->IsFlyZooming());
}

TEST_F(ZelCameraControllerTest, ATwoFingerSpreadZoomsInAndBringsThePinchedPointToTheFront) {
    using engine::TouchPhase;
    // Pinch about a point 25 degrees east of the front point; a spread of d pixels raises the level
    // by 0.0006 d.
    const engine::Vec3 aside = engine::math::Rotate(engine::math::AngleAxis(25, engine::math::Up()), ZelEarthInteraction::kFrontPoint);
    const engine::Vec2 centre = engine::Vec2(camera->WorldToScreenPoint(aside));
    engine::Vec3 pinched;
    ASSERT_TRUE(ZelEarthInteraction::ScreenPointToEarthSurfaceWorldPosition(engine::Vec3(centre, 0), pinched));
    const engine::Vec3 local = earth->GetTransform().InverseTransformPoint(pinched);
    float half = 60;
    auto pinch = [&](TouchPhase phase, float step) {
        engine::FrameInput input;
        half += step;
        input.touches.push_back({0, centre - engine::Vec2(half, 0), {-step, 0}, phase, 1});
        input.touches.push_back({1, centre + engine::Vec2(half, 0), {step, 0}, phase, 1});
        Step(input);
    };
    pinch(TouchPhase::Began, 0);
    for (int i = 0; i < 40; ++i) pinch(TouchPhase::Moved, 20);
    EXPECT_NEAR(controller->GetZoomLevel(), 1600 * 0.0006f, 2e-3f);
    // Close to the closest view the pinched point stands near the front point.
    const engine::Vec3 now = earth->GetTransform().TransformPoint(local);
    EXPECT_LT(glm::distance(now, ZelEarthInteraction::kFrontPoint), 0.05f);
    pinch(TouchPhase::Ended, 0);
    Step();
    // Spreading out again never turns the globe.
    const engine::Quat before = earth->GetTransform().Rotation();
    pinch(TouchPhase::Began, 0);
    for (int i = 0; i < 10; ++i) pinch(TouchPhase::Moved, -10);
    EXPECT_LT(controller->GetZoomLevel(), 0.96f);
    EXPECT_NEAR(std::abs(glm::dot(before, earth->GetTransform().Rotation())), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace zel
