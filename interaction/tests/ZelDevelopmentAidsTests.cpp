/*
 * Drives small on-screen debugging and test-scene components through simulated frames and touches,
 * and checks the text, transform or field of view they leave behind. The tests share a fixture
 * that puts a tagged main camera and its zoom controller in the scene. They build the objects
 * under test, feed input through Drag or Step, and only then read results, because the components
 * do their work while frames are stepped.
 */
#include "interaction/ZelDevelopmentAids.h"

#include <gtest/gtest.h>

#include "engine/scene/Camera.h"
#include "engine/ui/Text.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelTurnTableManager.h"
#include "interaction/tests/TurnTableFixture.h"

namespace zel::testing {
namespace {

using namespace engine;

// GoogleTest constructs a new fixture for each test, so the camera and controller pointers start
// afresh and a zoom made in one test is not carried by them into the next.
class DevelopmentAidsTest : public TurnTableFixture {
protected:
    DevelopmentAidsTest() {
        GameObject* cameraObject = Objects::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        controller = cameraObject->AddComponent<ZelCameraController>();
    }
    ui::Text* MakeText(const char* name) { return Objects::Create(name)->AddComponent<ui::Text>(); }

    Camera* camera = nullptr;
    ZelCameraController* controller = nullptr;
};

TEST_F(DevelopmentAidsTest, ZoomLevelReadoutIsRightAlignedAndWrittenOnlyOnChange) {
    ui::Text* text = MakeText("ZoomText");
    text->GetGameObject().AddComponent<ZelZoomLevelText>();
    Step();
    // Dividing by the pinch speed cancels the controller's scaling, so the zoom level lands on 0.5
    // and reads 50.0% whatever the constant is.
    controller->CameraZoom(0.5f / ZelCameraController::kPinchZoomSpeed);
    Step();
    EXPECT_EQ(text->GetText(), "ZL:   50.0%");
    // Foreign text makes a rewrite visible: if the component wrote on every frame, the next step
    // would replace it.
    text->SetText("scribbled");
    Step();
    EXPECT_EQ(text->GetText(), "scribbled") << "the same level is not written again";
    controller->CameraZoom(1e6f);  // clamps at the closest view
    Step();
    EXPECT_EQ(text->GetText(), "ZL:  100.0%");
    // The number is padded to seven characters before the percent sign: 0.0123 becomes 1.2 with
    // four spaces in front, 100.0 gets two.
    EXPECT_EQ(ZelZoomLevelText::Format(0.0123f), "ZL:    1.2%");
}

TEST_F(DevelopmentAidsTest, NarrationReadoutNamesTheStatusOrShowsNothing) {
    ui::Text* text = MakeText("VocalText");
    // Starts non-empty so that the empty result below proves the component cleared it.
    text->SetText("old");
    text->GetGameObject().AddComponent<ZelVocalStatusText>();
    engine::Services::Set(&ZelVocalStatusTextServices::statusSource, nullptr);
    Step();
    EXPECT_EQ(text->GetText(), "") << "no sound manager";
    int status = 3;
    // Captures status by reference, so assigning 0 later changes what the source reports without
    // installing it again.
    engine::Services::Set(&ZelVocalStatusTextServices::statusSource, [&status] { return std::optional<int>(status); });
    Step();
    EXPECT_EQ(text->GetText(), "PlayingDescCN");
    status = 0;
    Step();
    EXPECT_EQ(text->GetText(), "Stopped");
    // The installed lambda refers to a local variable, so it must be removed before this test
    // returns.
    engine::Services::Set(&ZelVocalStatusTextServices::statusSource, nullptr);
}

TEST_F(DevelopmentAidsTest, TestSceneTurntableTogglesStylesTurnsAndZooms) {
    GameObject* model = Objects::Create("Model");
    GameObject* button = Objects::Create("StyleButton");
    ui::Text* label = Objects::Create("Label", &button->GetTransform())->AddComponent<ui::Text>();
    auto* rok = Objects::Create("Rok")->AddComponent<RokTurntableRotateZoom>();
    rok->models.emplace_back(model);

    const char* names[] = {"VerticalRotate", "FreeRotate", "Pan", "horizontalRotate"};
    for (const char* name : names) {
        rok->ToggleRotationStyle(button);
        EXPECT_EQ(label->GetText(), name);
    }
    EXPECT_EQ(rok->singleTouchStyle, eRokSingleTouchStyle::horizontalRotate) << "four presses come back";

    // Horizontal style: 2 pixels right turn the model 20 degrees about its up, to the left.
    Drag(Centre(), {1, 0}, 2);
    EXPECT_NEAR(math::SignedAngle(math::Forward(), model->GetTransform().Forward(), math::Up()), -20.0f, 1e-3f);
    rok->singleTouchStyle = eRokSingleTouchStyle::Pan;
    // Two frames of 3 pixels move the model 6 units up, one unit per pixel.
    Drag(Centre(), {0, 3}, 2);
    EXPECT_EQ(model->GetTransform().LocalPosition(), Vec3(0, 6, 0));
    // Has to undo both the pan and the earlier 20 degree turn, hence the two checks.
    rok->ResetAll();
    EXPECT_EQ(model->GetTransform().LocalPosition(), Vec3(0));
    EXPECT_EQ(model->GetTransform().LocalRotation(), math::Identity());

    // Two fingers 10 pixels further apart add 10 degrees of field of view, up to the maximum.
    camera->fieldOfView = 60;
    const Vec2 c = Centre();
    Step(TwoFingers(c - Vec2(55, 0), c + Vec2(55, 0), {-5, 0}, {5, 0}, TouchPhase::Moved));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
    // The gap grows by 100 pixels, which would give 70 + 100 = 170 degrees, so the result shows
    // the limit of 80.
    Step(TwoFingers(c - Vec2(100, 0), c + Vec2(100, 0), {-50, 0}, {50, 0}, TouchPhase::Moved));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
}

TEST_F(DevelopmentAidsTest, DebugSphereSitsAtItsPlace) {
    auto* sphere = Objects::Create("DebugSphere")->AddComponent<ZelDebugSphere>();
    Step();
    EXPECT_FLOAT_EQ(sphere->sphereData.latitude, 1.2983272f);
    EXPECT_FLOAT_EQ(sphere->sphereData.longitude, 104.37245f);
}

TEST_F(DevelopmentAidsTest, TestSceneInteractionFollowsTheTurnTableManager) {
    auto* manager = Objects::Create("TurnTableManager")->AddComponent<ZelTurnTableManager>();
    // At speed 1 a pixel is worth one degree, so the 2 x 10 pixel drag below gives -20.
    manager->interactionSettings.horizontalRotateSpeed = 1.0f;
    GameObject* model = Objects::Create("Model");
    AddCube(*model);
    auto* interaction = model->AddComponent<ZelTurnTableTestSceneInteraction>();
    // Compares addresses: the interaction must use the manager's own settings object, not a copy.
    EXPECT_EQ(interaction->GetInteractionSetting(), &manager->interactionSettings);
    Step();
    Drag(Centre(), {10, 0}, 2);
    StepSeconds(1);
    EXPECT_NEAR(math::SignedAngle(math::Forward(), model->GetTransform().Forward(), math::Up()), -20.0f, 0.3f);
    // The manager heard the interaction's end and starts its pause.
    EXPECT_GE(manager->lastInteractionTime(), 0);
    // Together with the second stepped above, 2.1 seconds have passed since the drag, enough for
    // the pause to be over.
    StepSeconds(1.1f);
    EXPECT_TRUE(interaction->CanAutoRotate());
}

}  // namespace
}  // namespace zel::testing
