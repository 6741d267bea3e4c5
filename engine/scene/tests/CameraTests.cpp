/*
 * Checks how a Camera converts between world, viewport and screen space, and which camera counts
 * as the main one. The fixture supplies the objects and an 800 x 600 screen, and expected values
 * are worked out by hand from the view's half extents at a given depth. Conversions are tested
 * forwards, backwards and as rays, in perspective and orthographic projection, and with a viewport
 * rectangle, a render texture or a set aspect in between. The last test steps through enabling,
 * activity and destruction in order, each check building on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "SceneFixture.h"

namespace zel::engine {
namespace {

using CameraTest = testing::SceneFixture;

// Compares each axis on its own with one tolerance, so for screen points the same number bounds
// pixels and depth. EXPECT lets the test run on, and the label tells which case failed.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The globe camera's set-up: at (0, 0, -1.7) looking along +z at the unit-diameter globe, on an
// 800 x 600 screen with a 60-degree vertical field of view. At depth 1.7 half the view is
// 1.7 * tan(30) = 0.98150 high and 4/3 of that, 1.30866, wide.
TEST_F(CameraTest, WorldToScreenPutsPixelsBottomLeftAndDepthAlongForward) {
    Camera* camera = Make("globe camera", {0, 0, -1.7f})->AddComponent<Camera>();
    EXPECT_EQ(camera->PixelWidth(), 800);
    EXPECT_EQ(camera->PixelHeight(), 600);
    EXPECT_FLOAT_EQ(camera->Aspect(), 800.0f / 600.0f);

    struct Case {
        const char* name;
        Vec3 world;
        Vec3 screen;
    };
    const Case cases[] = {
        {"the globe's centre is the screen's centre", {0, 0, 0}, {400, 300, 1.7f}},
        {"world +x is screen-right", {0.5f, 0, 0}, {400 + 0.5f / 1.30866f * 400, 300, 1.7f}},
        {"world +y is screen-up", {0, 0.5f, 0}, {400, 300 + 0.5f / 0.98150f * 300, 1.7f}},
        {"the top-right corner at that depth", {1.30866f, 0.98150f, 0}, {800, 600, 1.7f}},
        {"the bottom-left corner at that depth", {-1.30866f, -0.98150f, 0}, {0, 0, 1.7f}},
        {"the globe's near pole", {0, 0, -0.5f}, {400, 300, 1.2f}},
    };
    // Half a unit to the right is 0.5 / 1.30866 * 400 = 152.8 pixels from the centre, and half a
    // unit up is also 152.8, since pixels are square. The tolerance of 0.05 leaves room for the
    // half extents being rounded to five decimals.
    for (const Case& c : cases) ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 0.05f, c.name);

    // The depth is measured from the camera: -3 - (-1.7) = -1.3.
    Vec3 behind = camera->WorldToScreenPoint({0.2f, 0, -3});
    EXPECT_NEAR(behind.z, -1.3f, 1e-5) << "a point behind the camera has a negative depth";

    Vec3 viewport = camera->WorldToViewportPoint({0.5f, 0, 0});
    // The same point as in the table above, divided by the screen width: 552.8 / 800 = 0.691.
    EXPECT_NEAR(viewport.x, (400 + 0.5f / 1.30866f * 400) / 800, 1e-4);
    EXPECT_NEAR(viewport.y, 0.5f, 1e-5);
    EXPECT_NEAR(viewport.z, 1.7f, 1e-5);
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorldAndRaysPassThroughThem) {
    GameObject* o = Make("camera", {0.3f, -0.2f, -2});
    // A positive pitch looks down; the yaw turns the view to the right.
    o->GetTransform().SetLocalEulerAngles({20, 15, 5});
    Camera* camera = o->AddComponent<Camera>();
    camera->fieldOfView = 45;

    const Vec3 points[] = {{0, 0, 0}, {0.4f, 0.1f, 0.3f}, {-0.5f, -0.6f, 1.5f}, {1, 0.5f, -0.5f}};
    for (Vec3 p : points) {
        const Vec3 screen = camera->WorldToScreenPoint(p);
        // The points have to lie in front of the camera, or the ray check further down could not
        // find them at a positive distance.
        ASSERT_GT(screen.z, 0);
        ExpectNear(camera->ScreenToWorldPoint(screen), p, 1e-4f, "screen to world undoes world to screen");

        // The ray ignores the screen point's depth and starts on the near plane.
        const Ray ray = camera->ScreenPointToRay(Vec3(screen.x, screen.y, 123.0f));
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
        const Vec3 toPoint = p - ray.origin;
        // With a direction of unit length, the dot product is the distance along the ray to the
        // spot nearest the point; that spot must be the point itself.
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        ExpectNear(ray.GetPoint(along), p, 1e-4f, "the ray passes through the point");
        // Measured along forward, not along the ray: a slanted ray starts farther from the eye
        // than nearClipPlane, yet still on the plane.
        EXPECT_NEAR(glm::dot(ray.origin - o->GetTransform().Position(), o->GetTransform().Forward()), camera->nearClipPlane, 1e-5);
    }

    // The centre of the screen looks along the camera's forward.
    const Ray centre = camera->ScreenPointToRay(Vec2(400, 300));
    ExpectNear(centre.direction, o->GetTransform().Forward(), 1e-5f, "centre ray");
}

TEST_F(CameraTest, ViewportRectangleRenderTextureAndAspectShapeTheProjection) {
    Camera* camera = Make("camera", {0, 0, -1.7f})->AddComponent<Camera>();

    // The right half of the screen.
    camera->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(camera->PixelRectangle(), (PixelRect{400, 0, 400, 600}));
    EXPECT_FLOAT_EQ(camera->Aspect(), 400.0f / 600.0f);
    // The half begins at x = 400 and is 400 wide, so its centre is at 400 + 200 = 600.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {600, 300, 1.7f}, 1e-3f, "centre of the right half");
    // Screen points count from the screen's corner, viewport points from the rectangle's: (500 -
    // 400) / 400 and 150 / 600 are both 0.25, and the depth passes through.
    ExpectNear(camera->ScreenToViewportPoint({500, 150, 2}), {0.25f, 0.25f, 2}, 1e-6f, "viewport of the rectangle");

    // A rectangle that rounds to nothing keeps one pixel.
    camera->rect = {0.2f, 0.2f, 0, 0};
    EXPECT_EQ(camera->PixelRectangle().width, 1);
    // One pixel at least keeps the aspect and the projection free of a division by zero.
    EXPECT_TRUE(std::isfinite(camera->WorldToScreenPoint({0.1f, 0.1f, 0}).x));
    // Back to the full target, so that the texture checks below see its whole size.
    camera->rect = {};

    // Into a render texture the target's size counts, not the screen's.
    camera->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(camera->TargetWidth(), 256);
    EXPECT_EQ(camera->PixelHeight(), 128);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {128, 64, 1.7f}, 1e-3f, "centre of the texture");

    // A set aspect overrides the rectangle's until reset.
    camera->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    // Half the view is 0.98150 high at this depth; at aspect 1 it is as wide, so the point lies on
    // the right edge.
    EXPECT_NEAR(camera->WorldToViewportPoint({0.98150f, 0, 0}).x, 1.0f, 1e-4) << "at aspect 1 the view is as wide as high";
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
}

TEST_F(CameraTest, OrthographicCamerasProjectWithoutPerspective) {
    Camera* camera = Make("ui camera")->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;  // half the height; half the width is 4/3
    for (float depth : {1.0f, 3.0f, 50.0f}) {
        // Halfway from the centre to the right and top edges, (2/3) / (4/3) and 0.5 / 1, gives
        // 0.75 on both axes at each depth.
        ExpectNear(camera->WorldToViewportPoint({2.0f / 3.0f, 0.5f, depth}), {0.75f, 0.75f, depth}, 1e-5f, "no shrinking with depth");
    }
    ExpectNear(camera->ViewportToWorldPoint({0, 1, 4}), {-4.0f / 3.0f, 1, 4}, 1e-5f, "top-left corner");
    const Ray ray = camera->ViewportPointToRay({0.25f, 0.75f, 0});
    ExpectNear(ray.direction, {0, 0, 1}, 1e-6f, "orthographic rays are parallel to forward");
    // Here the origin carries the offset that a perspective ray has in its direction: x is (0.25 -
    // 0.5) * 8/3 = -2/3 and y is (0.75 - 0.5) * 2 = 0.5.
    ExpectNear(ray.origin, {-2.0f / 3.0f, 0.5f, camera->nearClipPlane}, 1e-5f, "starting on the near plane");
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr) << "no camera at all";

    // Stays in the scene as the earliest camera, so the later checks also show that being first is
    // not enough without the tag.
    GameObject* untagged = Make("untagged");
    untagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr) << "an untagged camera is never main";

    GameObject* globeObject = Make("globe");
    globeObject->SetTag("MainCamera");
    Camera* globe = globeObject->AddComponent<Camera>();
    GameObject* turntableObject = Make("turntable");
    turntableObject->SetTag("MainCamera");
    Camera* turntable = turntableObject->AddComponent<Camera>();

    EXPECT_EQ(Camera::Main(), globe) << "made first, so main while enabled";
    globe->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), turntable) << "the globe camera switched off";
    globe->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), globe);
    globeObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), turntable) << "an inactive object's camera is off";
    globeObject->SetActive(true);

    // The untagged camera is listed too, and switching the globe off and on has not changed its
    // place in the order.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{untagged->GetComponent<Camera>(), globe, turntable}));

    // The object leaves Main at once, before the frame step; the checks after StepFrame show that
    // the answer holds and that two cameras remain.
    engine.Destroy(globeObject);
    EXPECT_EQ(Camera::Main(), turntable) << "a camera being destroyed is no longer main";
    engine.StepFrame();
    EXPECT_EQ(Camera::Main(), turntable);
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
}

}  // namespace
}  // namespace zel::engine
