/*
 * Pins down how rays meet colliders: which layers and triggers count, which hit wins, and how
 * shapes follow the transforms of their objects. Tests place spheres and boxes along the z axis
 * through the fixture's helpers, cast a ray, and compare either the name of the collider hit or
 * the exact distance. Layer names live in static state shared by the whole process, so the fixture
 * resets them around each test. The last test joins the parts by casting rays made by a camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "engine/scene/Collider.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Physics.h"
#include "SceneFixture.h"

namespace zel::engine {
namespace {

class PhysicsTest : public testing::SceneFixture {
protected:
    // Tests expect the first registered names to get numbers 8 and 9, which holds only if no
    // earlier test left names behind. The destructor resets again so that tests using other
    // fixtures start with just the built-in names.
    PhysicsTest() { LayerMask::ResetForTesting(); }
    ~PhysicsTest() override { LayerMask::ResetForTesting(); }

    // The layer belongs to the game object, not to the collider, so it is set there. The radius is
    // in the object's own space and grows with its scale.
    SphereCollider* Sphere(const std::string& name, Vec3 position, float radius, int layer = 0) {
        GameObject* o = Make(name, position);
        o->SetLayer(layer);
        SphereCollider* s = o->AddComponent<SphereCollider>();
        s->radius = radius;
        return s;
    }
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
        GameObject* o = Make(name, position);
        o->SetLayer(layer);
        BoxCollider* b = o->AddComponent<BoxCollider>();
        b->SetSize(size);
        return b;
    }
    // Turns a cast into a string so that a miss can stand in the same table as a hit. No collider
    // in these tests may be called "none", or the two could not be told apart.
    static std::string HitName(const Ray& ray, float maxDistance = Physics::kInfinity, int mask = LayerMask::kDefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit, maxDistance, mask, triggers)) return "none";
        return hit.collider->Name();
    }
};

TEST_F(PhysicsTest, LayerNamesAreRegisteredOnceAndMasksAreBuiltFromThem) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case builtIn[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}, {"Earth", -1}, {"", -1}};
    for (const Case& c : builtIn) EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    // Layer 3 is in range but has no name, while 32 and -1 are out of range; all three give an
    // empty string, so the result does not tell these cases apart.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");

    EXPECT_EQ(LayerMask::Register("Earth"), 8);
    EXPECT_EQ(LayerMask::Register("Items"), 9);
    EXPECT_EQ(LayerMask::Register("Earth"), 8) << "a name is registered once";
    EXPECT_EQ(LayerMask::LayerToName(8), "Earth");
    EXPECT_EQ(LayerMask::GetMask({"Earth", "UI"}), (1 << 8) | (1 << 5));
    EXPECT_EQ(LayerMask::GetMask({"Earth", "no such layer"}), 1 << 8) << "an unknown name adds nothing";

    EXPECT_TRUE(LayerMask::Define(31, "Turntable"));
    EXPECT_FALSE(LayerMask::Define(12, "Earth")) << "a name another layer has";
    EXPECT_FALSE(LayerMask::Define(32, "Beyond"));
    EXPECT_FALSE(LayerMask::Define(-1, "Before"));
    EXPECT_TRUE(LayerMask::Define(8, "Earth")) << "naming a layer what it is already";
    // Bit 31 is the sign bit of the int mask, which makes this mask negative. A membership test
    // that asked for a result above zero would miss the layer.
    EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask({"Turntable"}), 31)) << "the top bit is a layer like the others";

    // Layers 10..30 are free: 21 more names fit, the next one does not.
    for (int i = 0; i < 21; ++i) EXPECT_GE(LayerMask::Register("extra " + std::to_string(i)), 10);
    // A full table and an empty name both give -1, which must not be used as a shift count when
    // building a mask by hand.
    EXPECT_EQ(LayerMask::Register("one too many"), -1);
    EXPECT_EQ(LayerMask::Register(""), -1);
}

TEST_F(PhysicsTest, RaycastGivesTheNearestHitOnTheMaskedLayers) {
    const int earthLayer = LayerMask::Register("Earth");
    // Along the forward ray the near surfaces lie at 1.5 for "ignored", 3.25 for "trigger" (3.5 -
    // 0.25), 4 for "earth" (5 - 1) and 9.5 for "crate" (10 - 0.5). The expected names and
    // distances below follow from these four numbers.
    Sphere("earth", {0, 0, 5}, 1, earthLayer);
    Box("crate", {0, 0, 10}, {1, 1, 1});
    Sphere("ignored", {0, 0, 2}, 0.5f, LayerMask::kIgnoreRaycastLayer);
    SphereCollider* trigger = Sphere("trigger", {0, 0, 3.5f}, 0.25f);
    trigger->isTrigger = true;

    const Ray forward({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.collider, trigger) << "triggers are hit unless asked otherwise; Ignore Raycast is not in the default mask";
    EXPECT_FLOAT_EQ(hit.distance, 3.25f);

    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        std::string expected;
    };
    const int all = LayerMask::kEverything;
    const auto collide = QueryTriggerInteraction::Collide, ignore = QueryTriggerInteraction::Ignore;
    // Several masks clear bit 2 to take out the Ignore Raycast sphere at 1.5, which would
    // otherwise be the answer. With it gone, a length of 3 stops short of the trigger at 3.25 and
    // a length of exactly 3.25 still reaches it, so the limit is inclusive.
    const Case cases[] = {
        {"everything: the Ignore Raycast layer too", forward, Physics::kInfinity, all, collide, "ignored"},
        {"triggers ignored", forward, Physics::kInfinity, LayerMask::kDefaultRaycastLayers, ignore, "earth"},
        {"only the earth layer", forward, Physics::kInfinity, LayerMask::GetMask({"Earth"}), collide, "earth"},
        {"everything but the earth", forward, Physics::kInfinity, ~LayerMask::GetMask({"Earth"}) & ~(1 << 2), ignore, "crate"},
        {"too short to reach", forward, 3.0f, all & ~(1 << 2), collide, "none"},
        {"exactly long enough", forward, 3.25f, all & ~(1 << 2), collide, "trigger"},
        {"empty mask", forward, Physics::kInfinity, 0, collide, "none"},
        {"pointing away", Ray({0, 0, 0}, {0, 0, -1}), Physics::kInfinity, all, collide, "none"},
        {"a zero direction hits nothing", Ray({0, 0, 0}, {0, 0, 0}), Physics::kInfinity, all, collide, "none"},
        {"starting inside the earth: the shape is not hit from within", Ray({0, 0, 5}, {0, 0, 1}), Physics::kInfinity, all, collide, "crate"},
        {"a grazing miss beside the earth", Ray({1.01f, 0, 0}, {0, 0, 1}), Physics::kInfinity, LayerMask::GetMask({"Earth"}), collide, "none"},
        {"a negative length", forward, -1.0f, all, collide, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitName(c.ray, c.maxDistance, c.mask, c.triggers), c.expected) << c.name;

    ASSERT_TRUE(Physics::Raycast(forward, hit, Physics::kInfinity, LayerMask::GetMask({"Earth"})));
    EXPECT_FLOAT_EQ(hit.distance, 4);
    EXPECT_EQ(hit.point, Vec3(0, 0, 4));
    EXPECT_EQ(hit.normal, Vec3(0, 0, -1));
    EXPECT_EQ(hit.GetTransform(), &hit.collider->GetTransform());

    Ray unnormalised;
    unnormalised.direction = {0, 0, 10};  // assigned directly, not through the constructor
    ASSERT_TRUE(Physics::Raycast(unnormalised, hit, Physics::kInfinity, LayerMask::GetMask({"Earth"})));
    EXPECT_FLOAT_EQ(hit.distance, 4) << "distances are world units whatever the direction's length";

    std::vector<std::string> all_hits;
    for (const RaycastHit& h : Physics::RaycastAll(forward, Physics::kInfinity, all)) all_hits.push_back(h.collider->Name());
    // The list is ordered by distance (1.5, 3.25, 4, 9.5), not by creation: "earth" was made first
    // and comes third.
    EXPECT_EQ(all_hits, (std::vector<std::string>{"ignored", "trigger", "earth", "crate"}));
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreNotHitAndTiesGoToTheFirstMade) {
    SphereCollider* first = Sphere("first", {0, 0, 5}, 1);
    // Both spheres have the same place and size, so the distances are equal and only the creation
    // order can decide. Whenever the first one drops out, the ray must find the second at the same
    // spot.
    SphereCollider* second = Sphere("second", {0, 0, 5}, 1);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(HitName(ray), "first");
    first->SetEnabled(false);
    EXPECT_EQ(HitName(ray), "second");
    first->SetEnabled(true);
    first->GetGameObject().SetActive(false);
    EXPECT_EQ(HitName(ray), "second");
    first->GetGameObject().SetActive(true);
    // The first sphere was enabled and active again just before, so only the destruction can
    // explain the change. The pointer is not used after this.
    engine.Destroy(&first->GetGameObject());
    EXPECT_EQ(HitName(ray), "second") << "at once, before the end of the frame";
    engine.StepFrame();
    EXPECT_EQ(HitName(ray), "second");
    engine.Destroy(&second->GetGameObject());
    engine.StepFrame();
    EXPECT_EQ(HitName(ray), "none");
}

TEST_F(PhysicsTest, ShapesFollowTheirTransforms) {
    // A unit box stretched to 4 along its x, then turned a quarter about y: 4 deep along world z.
    BoxCollider* box = Box("beam", {0, 0, 10}, {1, 1, 1});
    // Turned a quarter about y, the stretched side covers z = 8 to 12, while x and y still reach
    // only half a unit either way. That gives 8 from the front and, starting at x = -5, 4.5 from
    // the side.
    box->GetTransform().SetLocalScale({4, 1, 1});
    box->GetTransform().SetLocalEulerAngles({0, 90, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 8, 1e-4);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5);
    // From the side the beam is one unit thick; the normal is the face's, of unit length.
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 11}, {1, 0, 0}), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5);
    EXPECT_NEAR(glm::length(hit.normal), 1, 1e-5);
    // The box's own centre is in its object's space.
    box->center = {0.25f, 0, 0};  // one world unit further along z after the scale and turn
    // The offset of 0.25 is scaled by 4 like the box itself, so the near face moves from z = 8 to
    // z = 7. The size of the bounds stays 4, as the centre shifts the box without stretching it.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 7, 1e-4);
    EXPECT_NEAR(box->WorldBounds().Size().z, 4, 1e-4);
    box->GetTransform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit)) << "a flattened box has no inside";
    engine.Destroy(&box->GetGameObject());
    engine.StepFrame();

    // A sphere scales by its largest axis and moves with its parent.
    GameObject* parent = Make("parent", {0, 0, 20});
    SphereCollider* sphere = Sphere("ball", {0, 0, 0}, 0.5f);
    // Passing false keeps the local position, so the ball lands on its parent at z = 20. Its
    // radius is 0.5 * 3 = 1.5 from the y scale, and the ray meets it at 18.5.
    sphere->GetTransform().SetParent(&parent->GetTransform(), false);
    sphere->GetTransform().SetLocalScale({1, 3, 1});
    EXPECT_FLOAT_EQ(sphere->WorldRadius(), 1.5f);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 18.5f, 1e-4);
    // Only the parent moves here, so the new distance of 28.5 shows that the cast reads the
    // current world position and not one stored earlier.
    parent->GetTransform().SetLocalPosition({0, 0, 30});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 28.5f, 1e-4);
}

TEST_F(PhysicsTest, ABodyAboveTheColliderIsItsAttachedBody) {
    GameObject* item = Make("item");
    Rigidbody* body = item->AddComponent<Rigidbody>();
    // The body sits on the parent and the collider on the child, so the lookup has to climb the
    // hierarchy. The loose sphere has no body above it and gets null; at x = 3 it is also clear of
    // the ray.
    GameObject* part = Make("part", {0, 0, 5}, &item->GetTransform());
    part->AddComponent<SphereCollider>();
    SphereCollider* loose = Sphere("loose", {3, 0, 5}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.GetRigidbody(), body);
    EXPECT_EQ(loose->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, TheCentreOfTheScreenHitsTheGlobeFromTheGlobeCamera) {
    const int earthLayer = LayerMask::Register("Earth");
    Sphere("earth", {0, 0, 0}, 0.5f, earthLayer);
    Camera* camera = Make("globe camera", {0, 0, -1.7f})->AddComponent<Camera>();
    RaycastHit hit;
    // The camera is at z = -1.7 and the front of the globe at z = -0.5, 1.2 apart. The ray starts
    // on the near plane, so the distance is shorter by that much.
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(Vec2(400, 300)), hit, Physics::kInfinity, LayerMask::GetMask({"Earth"})));
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-5);
    EXPECT_NEAR(hit.distance, 1.2f - camera->nearClipPlane, 1e-5) << "measured from the near plane, where the ray starts";
    // A point on the globe's surface seen on screen is hit where it is.
    const Vec3 surface = math::Normalize(Vec3(0.3f, 0.4f, -1)) * 0.5f;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(camera->WorldToScreenPoint(surface)), hit));
    EXPECT_NEAR(glm::length(hit.point - surface), 0, 1e-4);
}

}  // namespace
}  // namespace zel::engine
