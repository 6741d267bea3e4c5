#include "interaction/ZelTurnTableInteractionBase.h"

#include <gtest/gtest.h>

#include "interaction/tests/TurnTableFixture.h"

namespace zel::testing {
namespace {

using namespace engine;

// An owner that answers from fields the test sets.
class ScriptedTurnTable : public ZelTurnTableInteractionBase {
public:
    ZelTurnTableInteractionSetting setting;
    ZelTurnTableAutoRotateSetting autoRotate;
    bool autoRotateOn = false;
    bool touchAllowed = true;
    const ZelTurnTableInteractionSetting* GetInteractionSetting() override { return &setting; }
    const ZelTurnTableAutoRotateSetting* GetAutoRotateSetting() override { return &autoRotate; }
    bool CanAutoRotate() override { return autoRotateOn; }
    bool CanTouchBegin(Vec2) override { return touchAllowed; }
};

class TurnTableInteractionTest : public TurnTableFixture {
protected:
    TurnTableInteractionTest() { MakeModel(); }
    explicit TurnTableInteractionTest(RuntimePlatform platform) : TurnTableFixture(platform) { MakeModel(); }
    void MakeModel() {
        model = Objects::Create("Model");
        model->GetTransform().SetLocalScale(Vec3(2));
        AddCube(*model);
        interaction = model->AddComponent<ScriptedTurnTable>();
        counter->Watch(*interaction);
        Step();
    }
    // Degrees the model's forward has turned about the world's up (positive: clockwise seen from above).
    float Yaw() const {
        return math::SignedAngle(math::Forward(), math::ProjectOnPlane(model->GetTransform().Forward(), math::Up()), math::Up());
    }
    // Degrees its up has tipped about the world's right.
    float Tilt() const { return math::SignedAngle(math::Up(), model->GetTransform().Up(), math::Right()); }
    float Multiplier() const { return interaction->currentLocalScaleMultiplier(); }

    GameObject* model = nullptr;
    ScriptedTurnTable* interaction = nullptr;
};

TEST_F(TurnTableInteractionTest, MeasuresTheModelAtCreation) {
    EXPECT_EQ(interaction->modelBounds().Size(), Vec3(2));
    EXPECT_EQ(interaction->originalLocalScale(), Vec3(2));
    EXPECT_FLOAT_EQ(Multiplier(), 1.0f);
    EXPECT_LT(interaction->targetLocalScaleMultiplier(), 0) << "no scaling target before a pinch";
}

TEST_F(TurnTableInteractionTest, OneFingerTurnsTheModelWithATrailingGlide) {
    // 60 pixels to the right at 0.5 degrees a pixel: 30 degrees about the model's up, to the left.
    Drag(Centre(), {10, 0}, 6, /*release=*/false);
    const float whileDragging = Yaw();
    EXPECT_LT(whileDragging, 0);
    EXPECT_GT(whileDragging, -29.0f) << "the model trails the finger";
    EXPECT_EQ(counter->rotationStarted, 1);
    EXPECT_EQ(counter->rotationMoved, 6);
    const int endedBefore = counter->rotationEnded;

    // The finger rests: the glide runs out and the rotation ends with the finger still down.
    for (int i = 0; i < 60; ++i) Step(Finger(last_, {0, 0}, TouchPhase::Stationary));
    EXPECT_NEAR(Yaw(), -30.0f, 0.3f);
    EXPECT_EQ(counter->rotationEnded, endedBefore + 1);
    EXPECT_NEAR(Tilt(), 0, 1e-3f);

    // Moving the resting finger again turns on without a new start.
    for (int i = 0; i < 4; ++i) {
        last_ += Vec2(-10, 0);
        Step(Finger(last_, {-10, 0}, TouchPhase::Moved));
    }
    Step(Finger(last_, {0, 0}, TouchPhase::Ended));
    StepSeconds(1);
    EXPECT_NEAR(Yaw(), -10.0f, 0.3f);
    EXPECT_EQ(counter->rotationStarted, 1);
}

TEST_F(TurnTableInteractionTest, AMotionlessTapEndsItsRotationAsTheFingerLifts) {
    Step(Finger(Centre(), {0, 0}, TouchPhase::Began));
    const int endedAtStart = counter->rotationEnded;
    Step(Finger(Centre(), {0, 0}, TouchPhase::Stationary));
    EXPECT_EQ(counter->rotationEnded, endedAtStart) << "still down";
    Step(Finger(Centre(), {0, 0}, TouchPhase::Ended));
    EXPECT_EQ(counter->rotationEnded, endedAtStart + 1);
    EXPECT_EQ(counter->rotationStarted, 1);
    EXPECT_EQ(Yaw(), 0);
}

TEST_F(TurnTableInteractionTest, AVerticalDragTiltsAboutTheWorldRight) {
    Drag(Centre(), {0, 10}, 5);
    StepSeconds(1);
    // 50 pixels at 0.1 degrees a pixel.
    EXPECT_NEAR(std::abs(Tilt()), 5.0f, 0.1f);
    EXPECT_NEAR(Yaw(), 0, 0.05f);
}

TEST_F(TurnTableInteractionTest, ATouchThatMayNotBeginTurnsNothing) {
    interaction->touchAllowed = false;
    Drag(Centre(), {10, 0}, 6);
    StepSeconds(0.5f);
    EXPECT_EQ(Yaw(), 0);
    EXPECT_EQ(counter->rotationStarted, 0);
    Pinch(20, 5);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Multiplier(), 1.0f) << "nor starts a pinch";
    EXPECT_EQ(counter->pinchStarted, 0);
}

TEST_F(TurnTableInteractionTest, PinchScalesWithinTheLimitsAndEndsWhenSettled) {
    struct Case {
        const char* name;
        float spread;  // pixels per finger per frame
        int frames;
        float expected;
    };
    // A frame's target is the current multiplier plus 0.1 per pixel the fingers' distance grew
    // (twice the spread), so a slow pinch adds less than its sum while the scale trails.
    const Case cases[] = {
        {"one frame's spread", 1.0f, 1, 1.2f},
        {"far apart: the maximum", 20.0f, 10, 2.0f},
        {"far together: the minimum", -20.0f, 4, 0.3f},
    };
    for (const Case& c : cases) {
        model->GetTransform().SetLocalScale(Vec3(2));
        const int endedBefore = counter->pinchEnded;
        Pinch(c.spread, c.frames);
        StepSeconds(2);
        EXPECT_NEAR(Multiplier(), c.expected, 1e-4f) << c.name;
        EXPECT_NEAR(model->GetTransform().LocalScale().y, 2 * c.expected, 2e-4f) << c.name;
        EXPECT_EQ(counter->pinchEnded, endedBefore + 1) << c.name << ": ends once, when the scale settles";
    }
    EXPECT_EQ(counter->pinchStarted, 3);
}

TEST_F(TurnTableInteractionTest, ASecondFingerDropsTheGlideOfTheRotation) {
    Drag(Centre(), {20, 0}, 3, /*release=*/false);
    const float beforeSecondFinger = Yaw();
    // The glide still runs on the frame the second finger lands, then stops.
    Step(TwoFingers(last_, last_ + Vec2(100, 0), {0, 0}, {0, 0}, TouchPhase::Began));
    const float atSecondFinger = Yaw();
    Step(TwoFingers(last_, last_ + Vec2(100, 0), {0, 0}, {0, 0}, TouchPhase::Stationary));
    Step();
    StepSeconds(0.5f);
    EXPECT_NEAR(Yaw(), atSecondFinger, 1e-3f) << "the pending turn is dropped";
    EXPECT_GT(Yaw(), beforeSecondFinger - 30.0f + 1.0f) << "well short of the whole drag";
    EXPECT_FALSE(interaction->rotationStarted());
}

TEST_F(TurnTableInteractionTest, AutoRotationTurnsAtItsSpeedOnlyWhenAllowed) {
    StepSeconds(1);
    EXPECT_EQ(Yaw(), 0) << "the base owner never turns by itself";
    interaction->autoRotateOn = true;
    for (int i = 0; i < 60; ++i) Step();
    // 6 degrees a second about the model's own up.
    EXPECT_NEAR(std::abs(Yaw()), 6.0f, 0.01f);
}

// On the desktop the right button held while the left is idle scales by its horizontal movement.
class TurnTableDesktopTest : public TurnTableInteractionTest {
protected:
    TurnTableDesktopTest() : TurnTableInteractionTest(RuntimePlatform::Editor) {}
    static FrameInput Mouse(Vec2 at, bool down, bool held, bool up) {
        FrameInput input;
        input.mousePosition = at;
        if (down) input.mouseDown.insert(1);
        if (held) input.mouseHeld.insert(1);
        if (up) input.mouseUp.insert(1);
        return input;
    }
};

TEST_F(TurnTableDesktopTest, RightButtonDragScales) {
    Vec2 at = Centre();
    Step(Mouse(at, true, true, false));
    at.x += 3;
    Step(Mouse(at, false, true, false));
    Step(Mouse(at, false, true, false));
    Step(Mouse(at, false, false, true));
    StepSeconds(2);
    // 3 pixels at 0.1 a pixel.
    EXPECT_NEAR(Multiplier(), 1.3f, 1e-4f);
    EXPECT_EQ(counter->pinchStarted, 1);
    EXPECT_EQ(counter->pinchEnded, 1);
}

}  // namespace
}  // namespace zel::testing
