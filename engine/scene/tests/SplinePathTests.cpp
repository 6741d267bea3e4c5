/*
 * Checks that a spline path turns a percentage into a position and direction by length, and that
 * followers keep to the path they have joined. The first tests work on a path alone, open and then
 * closed; the next takes paths with no usable length and objects that are moved, scaled and
 * turned; the last attaches followers and then destroys both sides. An open path clamps a
 * percentage outside 0 to 1, while a closed one wraps it. Positions come back in world space, but
 * the length is measured in the object's own space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/SplinePath.h"
#include "SceneFixture.h"

namespace zel::engine {
namespace {

using SplinePathTest = testing::SceneFixture;

// The tolerance holds for each axis on its own, and a NaN in any component fails. The text tells
// apart the many calls that share these three lines.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The percentage is a share of the length, not of the control points: on a straight track with
// unevenly spaced points, half way is half the distance.
TEST_F(SplinePathTest, PercentIsTheShareOfTheLength) {
    SplinePath* path = Make("track")->AddComponent<SplinePath>();
    // The legs are 1 and 2 long, 3 in all. Counting by control points would put 0.5 at x = 1; by
    // length it is 1.5.
    path->SetPoints({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    EXPECT_NEAR(path->Length(), 3, 1e-4);
    struct Case {
        double percent;
        float x;
    };
    // One third of the length lands on the middle point, x = 1. The last two cases lie outside the
    // range and stop at the ends.
    const Case cases[] = {{0, 0}, {0.1, 0.3f}, {1.0 / 3.0, 1}, {0.5, 1.5f}, {0.9, 2.7f}, {1, 3}, {-0.5, 0}, {1.5, 3}};
    for (const Case& c : cases) ExpectNear(path->EvaluatePosition(c.percent), {c.x, 0, 0}, 2e-3f, "at " + std::to_string(c.percent));
    ExpectNear(path->EvaluateDirection(0.5), {1, 0, 0}, 1e-4f, "direction of travel");
    // Nothing lies ahead of the end, yet the direction must still be that of the last stretch.
    ExpectNear(path->EvaluateDirection(1), {1, 0, 0}, 1e-4f, "direction at the very end");

    // A change of points is picked up.
    const auto version = path->Version();
    path->SetPoints({{0, 0, 0}, {0, 2, 0}});
    // The number must grow with a change of points, so that a holder of an older one can tell that
    // its data is stale.
    EXPECT_GT(path->Version(), version);
    EXPECT_NEAR(path->Length(), 2, 1e-4);
    ExpectNear(path->EvaluatePosition(0.25), {0, 0.5f, 0}, 2e-3f, "after the change");
}

TEST_F(SplinePathTest, CurvesPassThroughTheirPointsAndClosedOnesWrap) {
    SplinePath* path = Make("loop")->AddComponent<SplinePath>();
    const std::vector<Vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    path->SetPoints(square);

    // Open: from the first point to the last, through the others.
    ExpectNear(path->EvaluatePosition(0), square.front(), 1e-5f, "open start");
    ExpectNear(path->EvaluatePosition(1), square.back(), 1e-5f, "open end");
    // Finds the smallest distance from p to 2001 evenly spaced samples. On a path about 4 long
    // these lie about 0.002 apart, so a curve through p has a sample well within the 3e-3 allowed.
    auto nearest = [&](Vec3 p) {
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i <= 2000; ++i) best = std::min(best, glm::length(path->EvaluatePosition(i / 2000.0) - p));
        return best;
    };
    for (const Vec3& p : square) EXPECT_LT(nearest(p), 3e-3f) << "passes through every point";
    const float openLength = path->Length();
    EXPECT_GT(openLength, 3.0f) << "a curve is longer than the straight legs";

    path->SetClosed(true);
    // The gap between the last point and the first is 1 in a straight line; 0.9 leaves a little
    // slack.
    EXPECT_GT(path->Length(), openLength + 0.9f) << "closing adds the leg back to the start";
    ExpectNear(path->EvaluatePosition(0), square.front(), 1e-5f, "loop start");
    ExpectNear(path->EvaluatePosition(1), square.front(), 1e-4f, "a loop ends where it starts");
    // Only a closed path wraps: 1.25 is a quarter into the second lap, where an open path would
    // stay at its end.
    ExpectNear(path->EvaluatePosition(1.25), path->EvaluatePosition(0.25), 1e-5f, "past the end wraps");
    ExpectNear(path->EvaluatePosition(-0.25), path->EvaluatePosition(0.75), 1e-5f, "before the start wraps");
    for (const Vec3& p : square) EXPECT_LT(nearest(p), 3e-3f);
    // The direction keeps unit length even at the join of the loop.
    EXPECT_NEAR(glm::length(path->EvaluateDirection(1)), 1, 1e-5);
}

TEST_F(SplinePathTest, DegeneratePathsAndTheObjectsPose) {
    GameObject* o = Make("track", {0, 0, -1.7f});
    SplinePath* path = o->AddComponent<SplinePath>();
    ExpectNear(path->EvaluatePosition(0.5), {0, 0, -1.7f}, 1e-6f, "no points: the object's position");
    EXPECT_EQ(path->Length(), 0);
    ExpectNear(path->EvaluateDirection(0.5), {0, 0, 1}, 1e-6f, "no points: the object's forward");

    path->SetPoints({{0, 0, 1}});
    // The single point is local, so its world z is 1 - 1.7 = -0.7 at any percentage.
    ExpectNear(path->EvaluatePosition(0.7), {0, 0, -0.7f}, 1e-5f, "one point");
    path->SetPoints({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    // Three equal points give a length of zero, so a share of the length has no meaning and the
    // shared point itself is the answer.
    ExpectNear(path->EvaluatePosition(0.3), {0, 0, -0.7f}, 1e-5f, "every point in one place");
    ExpectNear(path->EvaluateDirection(0.3), {0, 0, 1}, 1e-6f, "no direction: the object's forward");
    // A NaN percentage must not pass through into the position.
    EXPECT_TRUE(std::isfinite(path->EvaluatePosition(std::numeric_limits<double>::quiet_NaN()).x));

    // Points are in the object's space: scale and turn apply, the length stays the object's.
    path->SetPoints({{0, 0, 0}, {1, 0, 0}});
    o->GetTransform().SetLocalScale(Vec3(2));
    o->GetTransform().SetLocalEulerAngles({0, -90, 0});  // +x turns to +z
    EXPECT_NEAR(path->Length(), 1, 1e-4);
    // Half way is local x = 0.5; the scale makes it 1, the turn moves it onto z, and the object's
    // -1.7 brings it to -0.7.
    ExpectNear(path->EvaluatePosition(0.5), {0, 0, -0.7f}, 2e-3f, "half way, scaled and turned");
    // The scale of 2 does not show in the direction, which stays a unit vector.
    ExpectNear(path->EvaluateDirection(0.5), {0, 0, 1}, 1e-4f, "turned with the object");
}

TEST_F(SplinePathTest, FollowersRideThePathAndLeaveIt) {
    SplinePath* track = Make("camera track")->AddComponent<SplinePath>();
    track->SetPoints({{0, 0, -1.7f}, {0, 0, -1.2f}});
    SplineFollower* camera = Make("camera")->AddComponent<SplineFollower>();
    EXPECT_EQ(track->FirstFollower(), nullptr);
    // Joining does two things at once: it enters the follower in the path's list and moves its
    // object to the current percentage, here the start.
    camera->SetPath(track);
    EXPECT_EQ(track->FirstFollower(), camera);
    ExpectNear(camera->GetTransform().Position(), {0, 0, -1.7f}, 1e-5f, "joining places the object");

    struct Case {
        double set;
        double read;
        float z;
    };
    // The track runs 0.5 along z, so half way is -1.7 + 0.25 = -1.45. The value read back is the
    // clamped one, and NaN counts as 0.
    const Case cases[] = {{0.5, 0.5, -1.45f}, {1, 1, -1.2f}, {1.5, 1, -1.2f}, {-2, 0, -1.7f}, {std::nan(""), 0, -1.7f}};
    for (const Case& c : cases) {
        // The object moves within this call; no frame is stepped before its position is read.
        camera->SetPercent(c.set);
        EXPECT_EQ(camera->GetPercent(), c.read) << "set " << c.set;
        EXPECT_NEAR(camera->GetTransform().Position().z, c.z, 2e-3) << "set " << c.set;
    }

    // With rotation the object faces along the path.
    SplinePath* side = Make("side track")->AddComponent<SplinePath>();
    side->SetPoints({{0, 0, 0}, {5, 0, 0}});
    SplineFollower* rider = Make("rider")->AddComponent<SplineFollower>();
    // Set before the path is joined, so the placements that follow turn the object as well as move
    // it.
    rider->applyRotation = true;
    rider->SetPath(side);
    rider->SetPercent(0.5);
    ExpectNear(rider->GetTransform().Forward(), {1, 0, 0}, 1e-4f, "facing along the path");

    // Followers in joining order; one that leaves or is destroyed is gone from the list.
    SplineFollower* second = Make("second")->AddComponent<SplineFollower>();
    second->SetPath(track);
    rider->SetPath(track);
    // The order is that of joining this track, so the rider comes last although it was on another
    // path earlier.
    EXPECT_EQ(track->Followers(), (std::vector<SplineFollower*>{camera, second, rider}));
    EXPECT_TRUE(side->Followers().empty()) << "joining a path leaves the old one";
    engine.Destroy(&camera->GetGameObject());
    engine.StepFrame();
    EXPECT_EQ(track->FirstFollower(), second);
    second->SetPath(nullptr);
    EXPECT_EQ(track->Followers(), (std::vector<SplineFollower*>{rider}));

    // A destroyed path leaves its followers where they are.
    const Vec3 before = rider->GetTransform().Position();
    engine.Destroy(&track->GetGameObject());
    engine.StepFrame();
    // The follower sees null rather than a pointer to the destroyed path.
    EXPECT_EQ(rider->Path(), nullptr);
    // Without a path the percentage is still stored, but the object does not move.
    rider->SetPercent(0.25);
    EXPECT_EQ(rider->GetPercent(), 0.25);
    EXPECT_EQ(rider->GetTransform().Position(), before);
}

}  // namespace
}  // namespace zel::engine
