#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/ZelSignals.h"
#include "globe/ZelConversion.h"
#include "InteractionFixture.h"

namespace zel {
namespace {

using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;
using ZelEarthInteractionTest = testing::InteractionFixture;

TEST_F(ZelEarthInteractionTest, KeyPointsOfTheVisibleGlobe) {
    const auto& k = interaction->KeyPoints();
    EXPECT_NEAR(glm::length(k.highestWorldPoint), 0.5f, 1e-4f);
    EXPECT_GT(k.highestScreenPoint.y, k.middleScreenPoint.y);
    EXPECT_GT(k.middleScreenPoint.y, k.lowestScreenPoint.y);
    EXPECT_NEAR(interaction->EarthVisibleMiddlePointScreenPosition().x, kWidth * 0.5f, 0.5f);
    EXPECT_NEAR(glm::length(interaction->EarthVisibleMiddlePointWorldPostion()), 0.5f, 1e-3f);
    // Unturned, the side facing the camera is longitude 180 on the equator.
    EXPECT_NEAR(interaction->CenterScreenLatLon().x, 0.0f, 1.0f);
    EXPECT_NEAR(std::abs(interaction->CenterScreenLatLon().y), 180.0f, 1.0f);
}

// The rotation a scene opens the globe with brings the place asked for to the middle of the
// visible globe, north up.
TEST_F(ZelEarthInteractionTest, TheStartRotationFacesTheGivenPlace) {
    struct Case {
        const char* name;
        float lat, lon;
    };
    const Case cases[] = {{"China", 35.0f, 105.0f}, {"the antimeridian", 0.0f, 180.0f}, {"Cape Horn", -55.98f, -67.27f},
                          {"Greenwich", 51.48f, 0.0f}};
    for (const Case& c : cases) {
        earth->GetTransform().SetRotation(ZelEarthInteraction::RotationFacing(Vec2(c.lat, c.lon)));
        engine_->StepFrames(1, 0.02f);
        const Vec2 centre = interaction->CenterScreenLatLon();
        EXPECT_NEAR(centre.x, c.lat, 1.0f) << c.name;
        EXPECT_NEAR(std::remainder(centre.y - c.lon, 360.0f), 0.0f, 1.0f) << c.name;
        EXPECT_NEAR(earth->GetTransform().Up().x, 0.0f, 1e-4f) << c.name << ": north up";
        EXPECT_GT(earth->GetTransform().Up().y, 0.0f) << c.name;
    }
}

TEST_F(ZelEarthInteractionTest, ADragCarriesTheSurfaceWithTheFingerAndAFlickSpinsThenDecays) {
    const Vec3 middle = interaction->EarthVisibleMiddlePointWorldPostion();
    const Vec3 local = earth->GetTransform().InverseTransformPoint(middle);
    const float x0 = camera->WorldToScreenPoint(middle).x;
    // Slow drag (under sqrt(30) px a frame) to the right: no spin left behind.
    Drag(Centre(), {4, 0}, 10);
    const float x1 = camera->WorldToScreenPoint(earth->GetTransform().TransformPoint(local)).x;
    EXPECT_GT(x1, x0 + 20) << "the surface moved right with the finger";
    Step();
    EXPECT_FALSE(interaction->IsRotating());

    // A quick flick leaves a spin in the same direction, which decays to nothing.
    Drag(Centre(), {30, 0}, 3);
    EXPECT_GT(interaction->kineticEnergyX, 0);
    EXPECT_TRUE(interaction->IsRotating());
    const float before = camera->WorldToScreenPoint(earth->GetTransform().TransformPoint(local)).x;
    engine_->StepFrames(1, 0.02f);  // one physics step
    const float after = camera->WorldToScreenPoint(earth->GetTransform().TransformPoint(local)).x;
    EXPECT_GT(after, before) << "the spin goes on the way the finger went";
    for (int i = 0; i < 600 && interaction->IsRotating(); ++i) Step();
    EXPECT_FALSE(interaction->IsRotating());
}

// While a finger is held, the globe turns by this frame's movement: a finger that comes to rest
// stops the turn at once, and one that creeps half a pixel a frame turns it by that half pixel,
// never by the last large step again.
TEST_F(ZelEarthInteractionTest, AHeldFingerTurnsTheGlobeByThisFramesMovementOnly) {
    auto turnOf = [this](const engine::Quat& before) {
        const float d = std::min(std::abs(glm::dot(before, earth->GetTransform().Rotation())), 1.0f);
        return 2.0f * std::acos(d) * engine::math::kRad2Deg;
    };
    Vec2 at = Centre();
    Step(Finger(at, {0, 0}, TouchPhase::Began));
    for (int i = 0; i < 5; ++i) {
        at += Vec2(20, 0);
        Step(Finger(at, {20, 0}, TouchPhase::Moved));
    }
    // Twenty pixels a frame turns the globe by a few degrees a frame.
    engine::Quat before = earth->GetTransform().Rotation();
    at += Vec2(20, 0);
    Step(Finger(at, {20, 0}, TouchPhase::Moved));
    const float large = turnOf(before);
    EXPECT_GT(large, 0.5f);

    // At rest: nothing turns, frame after frame.
    for (int i = 0; i < 5; ++i) {
        before = earth->GetTransform().Rotation();
        Step(Finger(at, {0, 0}, TouchPhase::Stationary));
        EXPECT_LT(turnOf(before), 1e-3f) << "rest frame " << i;
    }
    // Creeping half a pixel a frame: a turn of about a fortieth of the large one.
    before = earth->GetTransform().Rotation();
    at += Vec2(0.5f, 0);
    Step(Finger(at, {0.5f, 0}, TouchPhase::Moved));
    EXPECT_GT(turnOf(before), 0.0f);
    EXPECT_LT(turnOf(before), large * 0.1f);
    Step(Finger(at, {0, 0}, TouchPhase::Ended));
}

TEST_F(ZelEarthInteractionTest, SpinNeedsTenPixelsAndARestingFingerRestartsTheMeasurement) {
    struct Case {
        Vec2 step;
        int frames;
        bool spins;
    };
    const Case cases[] = {
        {{9, 0}, 1, false},   // 9 pixels
        {{10, 0}, 1, true},   // 10 pixels, at least 0.06 s
        {{0, 12}, 1, true},   // vertical
    };
    for (const Case& c : cases) {
        interaction->ResetSelfSpinParameters();
        Drag(Centre(), c.step, c.frames);
        EXPECT_EQ(interaction->kineticEnergyX != 0 || interaction->kineticEnergyY != 0, c.spins) << c.step.x << "," << c.step.y;
    }
    // Move fast, rest, then release after little more movement: no spin.
    interaction->ResetSelfSpinParameters();
    Drag(Centre(), {40, 0}, 3, false);
    const Vec2 at = Centre() + Vec2(120, 0);
    for (int i = 0; i < 5; ++i) Step(Finger(at, {0, 0}, TouchPhase::Stationary));
    Step(Finger(at + Vec2(4, 0), {4, 0}, TouchPhase::Moved));
    Step(Finger(at + Vec2(4, 0), {0, 0}, TouchPhase::Ended));
    EXPECT_EQ(interaction->kineticEnergyX, 0);
}

TEST_F(ZelEarthInteractionTest, TiltStopsBeforeThePoleCrossesTheUpperPivot) {
    // Drag down a long way: the globe tilts until its north pole reaches the upper pivot point.
    for (int i = 0; i < 10; ++i) Drag(Centre(), {0, -40}, 10);
    const Vec3 up = earth->GetTransform().Up();
    const Vec3 pivot = interaction->KeyPoints().upperRotatePivotWorldPoint;
    const float poleAngle = engine::math::SignedAngle(up, engine::math::Up(), engine::math::Right());
    const float pivotAngle = engine::math::SignedAngle(pivot, engine::math::Up(), engine::math::Right());
    EXPECT_LE(poleAngle, pivotAngle + 0.01f);
}

// The angle in degrees between two rotations.
float TurnBetween(engine::Quat a, engine::Quat b) {
    return 2.0f * std::acos(std::min(std::abs(glm::dot(a, b)), 1.0f)) * engine::math::kRad2Deg;
}

// A fly-to ends with the place at the visible middle point of the closest view (where the names and
// the centre readout look), north up, also under a camera that tilts as it zooms in. It turns the
// short way with no detour and eases out: the turn is over when the lerp's t reaches 1, with its
// smallest steps last, and the zoom then brings the visible middle onto the place. A place at the
// true antipode of that middle point (no cross product to turn about) turns about a perpendicular.
TEST_F(ZelEarthInteractionTest, FlyToBringsThePlaceToTheVisibleMiddleNorthUpEvenFromTheAntipode) {
    struct Case {
        const char* name;
        float tilt;
        float lat, lon;
        bool antipode;
    };
    const float tilt = ZelCameraController::kMaxLocalRotationX;
    const Case cases[] = {
        {"Beijing", 0, 39.9f, 116.4f, false},
        {"Beijing, tilting camera", tilt, 39.9f, 116.4f, false},
        {"Moscow, tilting camera", tilt, 55.75f, 37.6f, false},
        {"the antipode of the middle", 0, 0, 0, true},
        {"the antipode of the middle, tilting camera", tilt, 0, 0, true},
    };
    constexpr float kLerpSpeed = 0.02f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->trackTiltAtClosest = c.tilt;
        earth->GetTransform().SetRotation(engine::Quat(1, 0, 0, 0));
        Vec3 place = ZelConversion::GetSpherePointFromLatLon(Vec2(c.lat, c.lon));
        if (c.antipode) {
            // Unturned, local and world points agree: opposite the closest view's middle point.
            controller->CameraZoom(100000);
            engine_->StepFrames(1, 0.02f);
            place = -interaction->EarthVisibleMiddlePointWorldPostion();
        }
        controller->CameraZoom(-100000);
        engine_->StepFrames(1, 0.02f);
        const engine::Quat start = earth->GetTransform().Rotation();

        interaction->FlyToLocation(place, kLerpSpeed);
        EXPECT_TRUE(interaction->IsFlyingToLocation());
        std::vector<float> steps;
        engine::Quat last = start;
        for (int i = 0; i < 400 && interaction->IsFlyingToLocation(); ++i) {
            engine_->StepFrames(1, 0.02f);
            const engine::Quat now = earth->GetTransform().Rotation();
            ASSERT_FALSE(std::isnan(now.w));
            steps.push_back(TurnBetween(last, now));
            last = now;
        }
        EXPECT_FALSE(interaction->IsFlyingToLocation());

        const Vec3 now = earth->GetTransform().TransformPoint(place);
        EXPECT_LT(glm::distance(now, interaction->EarthVisibleMiddlePointWorldPostion()), 0.004f);
        const Vec2 latLon = ZelConversion::GetLatLonFromSpherePoint(place);
        EXPECT_NEAR(interaction->CenterScreenLatLon().x, latLon.x, 0.3f) << "the centre readout reads the place";
        EXPECT_NEAR(interaction->CenterScreenLatLon().y, latLon.y, 0.3f);
        EXPECT_NEAR(earth->GetTransform().Up().x, 0.0f, 1e-3f) << "north stays up";

        // The short way: all steps together turn no further than from start to end.
        float turned = 0, largest = 0;
        for (const float step : steps) turned += step;
        for (const float step : steps) largest = std::max(largest, step);
        EXPECT_LE(turned, TurnBetween(start, earth->GetTransform().Rotation()) * 1.02f + 0.2f);
        // Eased out within the lerp: the last lerp steps are its smallest, and nothing turns after.
        const size_t lerpSteps = static_cast<size_t>(std::lround(1.0f / kLerpSpeed));
        ASSERT_GE(steps.size(), lerpSteps);
        EXPECT_LT(steps[lerpSteps - 1], largest * 0.1f);
        EXPECT_LT(steps[lerpSteps - 2], largest * 0.3f);
        for (size_t i = lerpSteps; i < steps.size(); ++i) EXPECT_LT(steps[i], 1e-3f) << "step " << i;
    }
}

TEST_F(ZelEarthInteractionTest, InputBlocksAndTheUiTakeThePointer) {
    interaction->RemoveInputBlock();
    EXPECT_EQ(interaction->inputBlockedCount, 0);
    interaction->AddInputBlock();
    const engine::Quat before = earth->GetTransform().Rotation();
    Drag(Centre(), {20, 0}, 5);
    EXPECT_EQ(earth->GetTransform().Rotation(), before);
    interaction->RemoveInputBlock();
    engine::Input::SetPointerOverUiQuery([] { return true; });
    Drag(Centre(), {20, 0}, 5);
    EXPECT_EQ(earth->GetTransform().Rotation(), before);
    engine::Input::SetPointerOverUiQuery(nullptr);
    Drag(Centre(), {20, 0}, 5);
    EXPECT_NE(earth->GetTransform().Rotation(), before);
}

struct SwipeLog {
    int left = 0, right = 0, up = 0, down = 0;
    void Left(Vec2, Vec2) { ++left; }
    void Right(Vec2, Vec2) { ++right; }
    void Up(Vec2, Vec2) { ++up; }
    void Down(Vec2, Vec2) { ++down; }
};

TEST_F(ZelEarthInteractionTest, SwipesNeedSpeedAndLengthAndTiesGoVertical) {
    auto* input = ZelInputManager::Instance;
    ASSERT_NE(input, nullptr);
    SwipeLog log;
    input->swipeLeftEvent.AddListener(&log, &SwipeLog::Left);
    input->swipeRightEvent.AddListener(&log, &SwipeLog::Right);
    input->swipeUpEvent.AddListener(&log, &SwipeLog::Up);
    input->swipeDownEvent.AddListener(&log, &SwipeLog::Down);
    struct Case {
        Vec2 step;
        int frames;
        int SwipeLog::*counter;
    };
    // 0.17 screen widths of 540 pixels is 91.8 pixels; 0.4 s is 24 frames.
    const Case cases[] = {
        {{20, 0}, 5, &SwipeLog::right}, {{-20, 0}, 5, &SwipeLog::left}, {{0, 20}, 5, &SwipeLog::up},
        {{0, -20}, 5, &SwipeLog::down}, {{15, 15}, 5, &SwipeLog::up}, {{15, 0}, 5, nullptr},
        {{4, 0}, 30, nullptr},
    };
    for (const Case& c : cases) {
        const SwipeLog before = log;
        Drag(Centre(), c.step, c.frames);
        const int total = log.left + log.right + log.up + log.down - (before.left + before.right + before.up + before.down);
        EXPECT_EQ(total, c.counter ? 1 : 0) << c.step.x << "," << c.step.y;
        if (c.counter) { EXPECT_EQ(log.*(c.counter), before.*(c.counter) + 1); }
    }
}

}  // namespace
}  // namespace zel
