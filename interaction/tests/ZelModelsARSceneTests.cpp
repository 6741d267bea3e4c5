/*
 * Drives the touch path from a detected floor to a placed model in a simulated AR session: a tap
 * places the model, a reset clears it, a drag turns it, and a separate test follows the camera
 * permission. The fixture builds the whole scene in its constructor; a test then adds a floor,
 * calls Settle so that the template and the planes are there, and taps. Results are read from the
 * placement, the plane manager and the AR manager. The simulation, the last camera setting and the
 * pointer query are static and outlive a test, so the fixture puts them back to a known state.
 */
#include "interaction/ZelModelsARScene.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelSignals.h"
#include "interaction/tests/TurnTableFixture.h"

namespace zel::testing {
namespace {

using namespace engine;

// Keeps the announced settings in the order they arrive, so a test can check repeats and order as
// well as the last value. The event is static and outlives the component, which is why the
// listener takes itself off again when destroyed.
class PermissionListener : public Component {
public:
    std::vector<eCameraAuthorizationSetting> answers;
    void OnCreated() override { ZelModelsARSceneARManager::onCameraSettingReceivedEvent.AddListener(this, &PermissionListener::Heard); }
    void OnDestroyed() override {
        ZelModelsARSceneARManager::onCameraSettingReceivedEvent.RemoveListener(this, &PermissionListener::Heard);
    }

private:
    void Heard(eCameraAuthorizationSetting s) { answers.push_back(s); }
};

// The AR scene: the game instance naming the model "Dino", the AR session, its origin with the
// camera looking 45 degrees down, plane detection, the ray caster, the placement and the AR
// manager. The surroundings hold a 1 m square of floor 1 m ahead and 1 m down, so the middle of
// the screen looks at its middle.
class ModelsARSceneTest : public TurnTableFixture {
protected:
    ModelsARSceneTest() {
        // Planes or a permission left by an earlier test would otherwise be found by this one.
        ar::ARSimulation::Reset();
        // Only changed answers are announced, so a value left over from another test could swallow
        // the first announcement.
        ZelModelsARSceneARManager::cameraSetting = eCameraAuthorizationSetting::NotDetermined;
        // The template's name is the model's name behind "TurnTablePrefabs/", which is how the
        // placement comes from "Dino" to this entry.
        engine_->Templates().Register("TurnTablePrefabs/Dino", [](GameObject& o) { AddCube(o); });
        Objects::Create("GameInstance")->AddComponentWith<ZelGameInstance>([](ZelGameInstance& g) { g.modelNameForModelsARScene = "Dino"; });
        Objects::Create("AR Session")->AddComponent<ar::ARSessionComponent>();
        origin = Objects::Create("AR Session Origin");
        GameObject* cameraObject = Objects::Create("AR Camera", &origin->GetTransform());
        cameraObject->GetTransform().SetLocalEulerAngles({45, 0, 0});
        camera = cameraObject->AddComponent<Camera>();
        origin->AddComponent<ar::ARSessionOrigin>();
        planes = origin->AddComponent<ar::ARPlaneManager>();
        origin->AddComponent<ar::ARRaycastManager>();
        place = origin->AddComponent<ZelARPlaceOnPlane>();
        manager = Objects::Create("ARManager")->AddComponent<ZelModelsARSceneARManager>();
        manager->RegisterEvents();
    }
    ~ModelsARSceneTest() override {
        // Done here and not only in the test that sets the query, because a failed ASSERT leaves a
        // test body early and the query would then block the touches of later tests.
        Input::SetPointerOverUiQuery(nullptr);
        ar::ARSimulation::Reset();
    }
    void AddFloor() {
        // The pose puts the centre at (0, -1, 1) and the outline is given around that centre, so
        // in metres the floor spans x from -0.5 to 0.5 and z from 0.5 to 1.5.
        ar::ARSimulation::AddPlane({{{0, -1, 1}, math::Identity()}, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}});
    }
    void Tap(Vec2 at) {
        // Start and end get a step each, at the same point and without movement, so the touch
        // cannot pass for a drag.
        Step(Finger(at, {0, 0}, TouchPhase::Began));
        Step(Finger(at, {0, 0}, TouchPhase::Ended));
    }
    // Until the template has loaded and the planes are found.
    void Settle() {
        // One step always runs before the loading state is asked, then at most five more. A
        // template that never finishes loading fails the assertion instead of hanging the test.
        Step();
        for (int i = 0; i < 5 && place->IsLoading(); ++i) Step();
        ASSERT_FALSE(place->IsLoading());
    }

    GameObject* origin = nullptr;
    Camera* camera = nullptr;
    ar::ARPlaneManager* planes = nullptr;
    ZelARPlaceOnPlane* place = nullptr;
    ZelModelsARSceneARManager* manager = nullptr;
};

// Nothing in the fixture hands these objects to the manager; it has to find them in the scene
// itself by the end of the first step.
TEST_F(ModelsARSceneTest, TheManagerFindsTheSessionAndScalesItsOrigin) {
    Step();
    EXPECT_EQ(manager->arCamera(), camera);
    EXPECT_EQ(manager->arPlaceOnPlane(), place);
    EXPECT_EQ(manager->arPlaneManager(), planes);
    EXPECT_EQ(origin->GetTransform().LocalScale(), Vec3(22));
}

TEST_F(ModelsARSceneTest, OnlyTheFirstTapOnAPlaneWithinItsOutlinePlacesTheModel) {
    AddFloor();
    Settle();
    ASSERT_EQ(place->loadedModelTemplate(), std::optional<std::string>("TurnTablePrefabs/Dino"));
    ASSERT_EQ(planes->trackablesCount(), 1);

    // The outline begins 0.5 m ahead and 1 m down, so a ray that dips more than about 63 degrees
    // meets the floor's plane before it. Such a hit must not count.
    Tap({Centre().x, 1});
    EXPECT_EQ(place->spawnedObject(), nullptr) << "the floor short of the outline";
    Tap(Centre());
    GameObject* model = place->spawnedObject();
    ASSERT_NE(model, nullptr);
    // On the floor, in the origin's scale of 22 units a metre.
    EXPECT_NEAR(model->GetTransform().Position().y, -22.0f, 1e-3f);
    EXPECT_NEAR(model->GetTransform().Position().z, 22.0f, 1e-3f);
    EXPECT_NE(model->GetComponent<ZelModelsARSceneTurnTableInteraction>(), nullptr);
    EXPECT_FALSE(planes->IsEnabled()) << "placing stops plane detection";
    // Hidden planes stay in the list of trackables, so the first one can still be looked at after
    // placing.
    EXPECT_FALSE(planes->trackables()[0]->GetGameObject().IsActiveSelf()) << "and hides the planes";

    // The offset aims at another point of the floor, so a model that followed later taps would
    // change its z.
    Tap(Centre() + Vec2(20, 20));
    EXPECT_EQ(place->spawnedObject(), model);
    EXPECT_NEAR(model->GetTransform().Position().z, 22.0f, 1e-3f) << "later taps do not move it";
}

TEST_F(ModelsARSceneTest, ResetRemovesTheModelAndTheNextTapPlacesANewOne) {
    AddFloor();
    Settle();
    Tap(Centre());
    // A weak reference shows whether the object itself is gone; the placement's own pointer going
    // null would not prove that.
    WeakRef<GameObject> first(place->spawnedObject());
    ASSERT_TRUE(first);
    manager->DestroySpawn();
    manager->ResumeDepthAndPlaneDetection();
    Step();
    EXPECT_EQ(place->spawnedObject(), nullptr);
    EXPECT_TRUE(planes->IsEnabled());
    EXPECT_TRUE(planes->trackables()[0]->GetGameObject().IsActiveSelf());
    Tap(Centre());
    ASSERT_NE(place->spawnedObject(), nullptr);
    EXPECT_FALSE(first) << "a new model, the first one gone";
}

TEST_F(ModelsARSceneTest, NothingIsPlacedWithoutATemplateOrThroughTheUI) {
    AddFloor();
    Settle();
    ASSERT_TRUE(place->loadedModelTemplate());
    Input::SetPointerOverUiQuery([] { return true; });
    Tap(Centre());
    EXPECT_EQ(place->spawnedObject(), nullptr) << "a touch over the UI never places";
    Input::SetPointerOverUiQuery(nullptr);

    // The name is changed before the second placement is created, so that one looks for a template
    // that was never registered, while the first has already loaded its own.
    ZelGameInstance::Instance->modelNameForModelsARScene = "Unicorn";
    auto* other = Objects::Create("Origin2")->AddComponent<ZelARPlaceOnPlane>();
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_FALSE(other->loadedModelTemplate()) << "a missing template stays unloaded";
}

TEST_F(ModelsARSceneTest, ThePlacedModelTurnsOnlyAboutItsVerticalAxisAndNeverByItself) {
    AddFloor();
    Settle();
    Tap(Centre());
    GameObject* model = place->spawnedObject();
    ASSERT_NE(model, nullptr);
    Step();
    const Quat placed = model->GetTransform().Rotation();
    Drag(Centre(), {0, 10}, 5);
    StepSeconds(2);
    // Two directions are compared because each misses something: up shows a tilt but not a turn
    // about the vertical, and forward shows that turn.
    EXPECT_LT(math::Angle(placed * math::Up(), model->GetTransform().Up()), 1e-3f) << "a vertical drag does not tilt it";
    EXPECT_LT(math::Angle(placed * math::Forward(), model->GetTransform().Forward()), 1e-3f) << "nor does it spin by itself";
    Drag(Centre(), {10, 0}, 5);
    StepSeconds(1);
    EXPECT_NEAR(math::Angle(placed * math::Forward(), model->GetTransform().Forward()), 25.0f, 0.3f);
}

// Walks the poll through three stages: no answer, denied, authorized. Three seconds pass in each,
// and the final list has to hold exactly one entry per changed answer.
TEST_F(ModelsARSceneTest, ThePermissionPollAnnouncesOnlyAnswersThatChange) {
    auto* listener = Objects::Create("Listener")->AddComponent<PermissionListener>();
    Step();
    EXPECT_FALSE(manager->IsPollingCameraSetting());
    // The poll waits for this signal; the step before it has shown that creating the manager does
    // not start it.
    Signals::Get<GameSceneHasStarted>().Dispatch();
    EXPECT_TRUE(manager->IsPollingCameraSetting());
    StepSeconds(3);
    EXPECT_TRUE(listener->answers.empty()) << "never answered (Android): nothing is announced";
    EXPECT_EQ(ZelModelsARSceneARManager::cameraSetting, eCameraAuthorizationSetting::NotDetermined);

    ar::ARSimulation::SetCameraPermission(ar::CameraPermission::Denied);
    StepSeconds(3);
    ar::ARSimulation::SetCameraPermission(ar::CameraPermission::Authorized);
    manager->OnAppFocus(true);
    StepSeconds(3);
    const std::vector<eCameraAuthorizationSetting> expected{eCameraAuthorizationSetting::Denied, eCameraAuthorizationSetting::Authorized};
    EXPECT_EQ(listener->answers, expected);
    EXPECT_EQ(ZelModelsARSceneARManager::cameraSetting, eCameraAuthorizationSetting::Authorized);
}

}  // namespace
}  // namespace zel::testing
