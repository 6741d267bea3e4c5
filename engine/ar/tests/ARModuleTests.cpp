/*
 * Checks plane detection, the ray casts and the outline test in a headless engine with
 * surroundings scripted by each test. The fixture puts the session origin, plane manager and
 * raycaster on one object with a camera below it; a test then adds planes and steps frames so that
 * the manager finds them. Simulated surroundings and screen size are process-wide, so the fixture
 * resets both when it goes. The expected numbers follow from one picture: the centre ray falls at
 * 45 degrees and meets the floor at (0, -1, 1).
 */
#include "engine/ar/ARModule.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshFilter.h"
#include "engine/testing/HeadlessEngine.h"

namespace zel::engine::ar {
namespace {

// A session origin with its camera at the origin looking down at 45 degrees onto a floor 1 m
// below, on a 400 x 400 screen.
class ARModuleTest : public ::testing::Test {
protected:
    ARModuleTest() {
        Screen::SetSize(400, 400);
        ARSimulation::Reset();
        Objects::Create("AR Session")->AddComponent<ARSessionComponent>();
        origin = Objects::Create("AR Session Origin");
        GameObject* cameraObject = Objects::Create("AR Camera", &origin->GetTransform());
        cameraObject->GetTransform().SetLocalEulerAngles({45, 0, 0});
        camera = cameraObject->AddComponent<Camera>();
        // Added after the camera exists, because the origin looks for it when it is created.
        sessionOrigin = origin->AddComponent<ARSessionOrigin>();
        planes = origin->AddComponent<ARPlaneManager>();
        raycaster = origin->AddComponent<ARRaycastManager>();
    }
    ~ARModuleTest() override {
        ARSimulation::Reset();
        Screen::Reset();
    }
    // A 1 m square of floor centred 1 m ahead and 1 m down: the screen's centre looks at its middle.
    static SimulatedPlane Floor() { return {{{0, -1, 1}, math::Identity()}, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}}; }

    // A member, so it is up before the constructor's body makes objects and still there while the
    // destructor's body runs.
    testing::HeadlessEngine engine_;
    GameObject* origin = nullptr;
    Camera* camera = nullptr;
    ARSessionOrigin* sessionOrigin = nullptr;
    ARPlaneManager* planes = nullptr;
    ARRaycastManager* raycaster = nullptr;
};

TEST_F(ARModuleTest, OriginFindsItsCameraAmongItsChildren) { EXPECT_EQ(sessionOrigin->camera, camera); }

TEST_F(ARModuleTest, PlanesAreFoundAfterTheDetectionFramesOnlyWhileDetectionIsOn) {
    ARSimulation::SetDetectionFrames(3);
    ARSimulation::AddPlane(Floor());
    planes->SetEnabled(false);
    // More than the 3 frames needed, so a count of zero shows that a disabled manager does not
    // count frames either.
    engine_.Step(5);
    EXPECT_EQ(planes->trackablesCount(), 0) << "detection is off";
    planes->SetEnabled(true);
    // Frames 1 and 2 of 3; the single step after this is the third.
    engine_.Step(2);
    EXPECT_EQ(planes->trackablesCount(), 0);
    engine_.Step();
    ASSERT_EQ(planes->trackablesCount(), 1);
    EXPECT_EQ(planes->trackables()[0]->GetTransform().Parent(), &origin->GetTransform());
    engine_.Step(5);
    EXPECT_EQ(planes->trackablesCount(), 1) << "a plane is tracked once";
}

TEST_F(ARModuleTest, RayCastHitsOnlyWithinThePlaneOutline) {
    ARSimulation::AddPlane(Floor());
    engine_.Step();
    ASSERT_EQ(planes->trackablesCount(), 1);
    struct Case {
        const char* name;
        Vec2 point;
        TrackableType types;
        bool hit;
    };
    // Each miss is repeated with the infinite plane, which shows that the ray did meet the plane
    // and the outline alone refused it.
    const Case cases[] = {
        {"centre of the screen: middle of the floor", {200, 200}, TrackableType::PlaneWithinPolygon, true},
        {"far left: beside the outline", {5, 200}, TrackableType::PlaneWithinPolygon, false},
        {"far left, infinite plane", {5, 200}, TrackableType::PlaneInfinite, true},
        {"bottom edge: the floor short of the outline", {200, 1}, TrackableType::PlaneWithinPolygon, false},
        {"bottom edge, infinite plane", {200, 1}, TrackableType::PlaneInfinite, true},
    };
    std::vector<ARRaycastHit> hits;
    for (const Case& c : cases) {
        EXPECT_EQ(raycaster->Raycast(c.point, hits, c.types), c.hit) << c.name;
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u) << c.name;
    }
    ASSERT_TRUE(raycaster->Raycast({200, 200}, hits));
    // At 45 degrees, 1 down means 1 ahead, so the hit is sqrt(2) from the camera.
    EXPECT_NEAR(hits[0].pose.position.x, 0, 1e-4f);
    EXPECT_NEAR(hits[0].pose.position.y, -1, 1e-4f);
    EXPECT_NEAR(hits[0].pose.position.z, 1, 1e-4f);
    // Measured from the near plane, where the ray starts.
    EXPECT_NEAR(hits[0].distance, std::sqrt(2.0f) - camera->nearClipPlane, 1e-3f);
    EXPECT_EQ(hits[0].trackable, planes->trackables()[0]);
}

TEST_F(ARModuleTest, OriginScaleStretchesTheTrackedWorld) {
    ARSimulation::AddPlane(Floor());
    // The floor's local (0, -1, 1) lands at (0, -22, 22), and the camera stays at the origin, so
    // the centre ray still meets the middle.
    origin->GetTransform().SetLocalScale(Vec3(22));
    engine_.Step();
    std::vector<ARRaycastHit> hits;
    ASSERT_TRUE(raycaster->Raycast({200, 200}, hits));
    EXPECT_NEAR(hits[0].pose.position.y, -22, 1e-3f);
    EXPECT_NEAR(hits[0].pose.position.z, 22, 1e-3f);
}

TEST_F(ARModuleTest, NearerPlaneComesFirstAndResetForgetsThePlanes) {
    ARSimulation::AddPlane(Floor());
    SimulatedPlane table = Floor();
    // Halfway along the same centre ray: about 0.71 from the camera against the floor's 1.41, so
    // the ray passes through both outlines.
    table.pose.position = {0, -0.5f, 0.5f};
    ARSimulation::AddPlane(table);
    engine_.Step();
    std::vector<ARRaycastHit> hits;
    ASSERT_TRUE(raycaster->Raycast({200, 200}, hits));
    ASSERT_EQ(hits.size(), 2u);
    // The table was added second, so index 1 in front proves the sorting by distance.
    EXPECT_EQ(hits[0].trackable->sourceIndex, 1);
    EXPECT_LT(hits[0].distance, hits[1].distance);

    Objects::FindFirst<ARSessionComponent>()->Reset();
    EXPECT_EQ(planes->trackablesCount(), 0);
    EXPECT_FALSE(raycaster->Raycast({200, 200}, hits));
    // The reset also cleared the frame counts, so both planes pass detection anew.
    engine_.Step(2);
    EXPECT_EQ(planes->trackablesCount(), 2) << "the surroundings are detected again";
}

TEST_F(ARModuleTest, PlanesAreMadeFromTheTemplateWithTheirOutlineAsAMesh) {
    // The filter has to come from the template: without one the manager makes no mesh.
    engine_->Templates().Register("YellowPlane", [](GameObject& o) { o.AddComponent<MeshFilter>(); });
    planes->planeTemplate = "YellowPlane";
    ARSimulation::AddPlane(Floor());
    engine_.Step();
    ASSERT_EQ(planes->trackablesCount(), 1);
    auto* filter = planes->trackables()[0]->GetGameObject().GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->SharedMesh(), nullptr);
    EXPECT_EQ(filter->SharedMesh()->VertexCount(), 4);
    // Corner 2 of the outline is (0.5, 0.5); its second number becomes the mesh's z, at height 0.
    EXPECT_EQ(filter->SharedMesh()->Vertices()[2], Vec3(0.5f, 0, 0.5f)) << "the outline's x/z on the plane";
}

TEST(ARPlaneOutline, PointsOnTheEdgeCountAsInside) {
    testing::HeadlessEngine engine;
    auto* plane = Objects::Create("plane")->AddComponent<ARPlane>();
    plane->boundary = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    EXPECT_TRUE(plane->ContainsLocal({1, 0.5f}));
    EXPECT_TRUE(plane->ContainsLocal({2, 0.5f}));
    EXPECT_TRUE(plane->ContainsLocal({0, 0}));
    // 0.01 beyond the edge is far more than the edge tolerance of about 1e-6.
    EXPECT_FALSE(plane->ContainsLocal({2.01f, 0.5f}));
    plane->boundary = {{0, 0}, {1, 0}};
    // The point lies on the segment itself, so the answer comes from the corner count, which is
    // checked before the edges.
    EXPECT_FALSE(plane->ContainsLocal({0.5f, 0})) << "an outline of fewer than three points holds nothing";
}

}  // namespace
}  // namespace zel::engine::ar
