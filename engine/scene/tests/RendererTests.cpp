/*
 * Exercises renderers and mesh filters on a live engine: material sharing and per-slot instances,
 * mesh lookup, world boxes, and the world's list of renderers. Each test builds objects with the
 * fixture's Make, changes them through one component and reads the effect through another, so the
 * tests pin down what components share rather than what one of them stores. The engine is a
 * fixture member, so no test inherits objects from the one before. Nothing advances by itself:
 * destruction is checked only after a StepFrame.
 */
#include <gtest/gtest.h>

#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SceneWorld.h"
#include "SceneFixture.h"

namespace zel::engine {
namespace {

using RendererTest = testing::SceneFixture;

// Each call makes a new mesh, a 1 by 1 square in the plane z = 0 centred on the origin. The
// expected boxes below rest on this: position plus or minus 0.5 in x and y, and no depth.
std::shared_ptr<Mesh> UnitQuad() {
    auto mesh = std::make_shared<Mesh>("quad");
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

TEST_F(RendererTest, SharedMaterialsStaySharedUntilARendererTakesItsOwnInstance) {
    auto left = std::make_shared<Material>("Skin");
    left->name = "SkinLeft";
    auto right = std::make_shared<Material>("Skin");
    right->name = "SkinRight";

    MeshRenderer* a = Make("a")->AddComponent<MeshRenderer>();
    MeshRenderer* b = Make("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterials({left, right});
    b->SetSharedMaterials({left, right});
    EXPECT_EQ(a->MaterialCount(), 2);
    // Compares pointers: both renderers hold the same Material object, not equal copies.
    EXPECT_EQ(a->SharedMaterials()[1], b->SharedMaterials()[1]);

    // Writing a shared material reaches every holder; an instance reaches only its renderer.
    a->SharedMaterials()[1]->SetFloat("_ZoomLevel", 0.5f);
    EXPECT_EQ(b->SharedMaterials()[1]->GetFloat("_ZoomLevel"), 0.5f);
    // The first call puts an instance in slot 1. The 1.0 written next goes to that instance, so b
    // still reads the 0.5 written to the shared one before.
    std::shared_ptr<Material> own = a->GetMaterial(1);
    own->SetFloat("_ZoomLevel", 1.0f);
    EXPECT_EQ(own->name, "SkinRight (Instance)");
    EXPECT_EQ(a->GetMaterial(1), own) << "one instance per slot";
    // The instance takes the place of the shared material in its slot, so the shared list returns
    // it too.
    EXPECT_EQ(a->SharedMaterials()[1], own);
    EXPECT_EQ(b->SharedMaterials()[1]->GetFloat("_ZoomLevel"), 0.5f);
    EXPECT_EQ(a->SharedMaterials()[0], left) << "other slots stay shared";

    // A new shared material ends the instance of that slot.
    a->SetSharedMaterial(right);
    EXPECT_EQ(a->SharedMaterial(), right);
    EXPECT_NE(a->GetMaterial(), right);
    // There are only two slots; an index past the end gives null rather than an error.
    EXPECT_EQ(a->GetMaterial(7), nullptr);

    MeshRenderer* empty = Make("empty")->AddComponent<MeshRenderer>();
    EXPECT_EQ(empty->SharedMaterial(), nullptr);
    EXPECT_EQ(empty->GetMaterial(), nullptr);
    // A renderer without slots gains one here, which is why the count goes from 0 to 1.
    empty->SetSharedMaterial(left);
    EXPECT_EQ(empty->MaterialCount(), 1);
}

TEST_F(RendererTest, DefaultsAndSwitches) {
    MeshRenderer* r = Make("outline")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::On);
    EXPECT_TRUE(r->receiveShadows);
    EXPECT_EQ(r->reflectionProbeUsage, ReflectionProbeUsage::BlendProbes);
    EXPECT_TRUE(r->IsEnabled());
    EXPECT_FALSE(r->IsVisible()) << "not seen before any render step";
    r->shadowCastingMode = ShadowCastingMode::Off;
    r->receiveShadows = false;
    r->reflectionProbeUsage = ReflectionProbeUsage::Off;
    r->SetEnabled(false);
    // The object itself is still active, so the false comes from the component's own switch.
    EXPECT_FALSE(r->IsActiveAndEnabled());
}

TEST_F(RendererTest, MeshRendererFindsItsFilterInEitherOrderAndBoundsFollowTheTransform) {
    GameObject* first = Make("filter first", {10, 0, 0});
    first->AddComponent<MeshFilter>()->SetSharedMesh(UnitQuad());
    MeshRenderer* r1 = first->AddComponent<MeshRenderer>();
    GameObject* second = Make("renderer first");
    MeshRenderer* r2 = second->AddComponent<MeshRenderer>();
    EXPECT_EQ(r2->DrawnMesh(), nullptr);
    EXPECT_EQ(r2->WorldBounds(), Bounds()) << "nothing to draw: an empty box at the position";
    second->AddComponent<MeshFilter>()->SetSharedMesh(UnitQuad());
    // The filter was added after the renderer, and the renderer finds it with no further call.
    // ASSERT stops the test if it does not.
    ASSERT_NE(r2->DrawnMesh(), nullptr);

    // The quad's size (1, 1, 0) times the scale gives (2, 4, 0); the centre stays at the object's
    // position because the quad is centred on its origin.
    first->GetTransform().SetLocalScale({2, 4, 1});
    Bounds b = r1->WorldBounds();
    EXPECT_EQ(b.center, Vec3(10, 0, 0));
    EXPECT_EQ(b.Size(), Vec3(2, 4, 0));
    // A quarter turn about z swaps the extents.
    first->GetTransform().SetLocalEulerAngles({0, 0, 90});
    b = r1->WorldBounds();
    // Compared with a tolerance because the rotation brings in rounding.
    EXPECT_NEAR(b.Size().x, 4, 1e-5);
    EXPECT_NEAR(b.Size().y, 2, 1e-5);
}

TEST_F(RendererTest, MeshFilterInstanceLeavesTheSharedMeshAlone) {
    auto shared = UnitQuad();
    MeshFilter* a = Make("a")->AddComponent<MeshFilter>();
    MeshFilter* b = Make("b")->AddComponent<MeshFilter>();
    a->SetSharedMesh(shared);
    b->SetSharedMesh(shared);
    // Moving the vertices of a's instance must not show through b, which still holds the shared
    // quad with its first corner at (-0.5, -0.5, 0).
    std::shared_ptr<Mesh> own = a->GetMesh();
    own->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    EXPECT_EQ(b->SharedMesh()->Vertices()[0], Vec3(-0.5f, -0.5f, 0));
    EXPECT_EQ(a->GetMesh(), own);
    EXPECT_NE(Make("c")->AddComponent<MeshFilter>()->GetMesh(), nullptr) << "an empty mesh when none is set";
}

TEST_F(RendererTest, TheWorldListsRenderersInCreationOrderUntilTheyAreDestroyed) {
    GameObject* a = Make("a");
    MeshRenderer* ra = a->AddComponent<MeshRenderer>();
    MeshRenderer* rb = Make("b")->AddComponent<MeshRenderer>();
    MeshRenderer* rc = Make("c")->AddComponent<MeshRenderer>();
    auto& world = SceneWorld::Current();
    EXPECT_EQ(world.Renderers(), (std::vector<Renderer*>{ra, rb, rc}));
    EXPECT_LT(ra->Sequence(), rb->Sequence());
    engine.Destroy(a);
    // The list is read only after a frame has run, so that the destruction has taken effect.
    engine.StepFrame();
    EXPECT_EQ(world.Renderers(), (std::vector<Renderer*>{rb, rc}));
    MeshRenderer* rd = Make("d")->AddComponent<MeshRenderer>();
    // The newcomer goes to the end; the place that ra left is not reused.
    EXPECT_EQ(world.Renderers(), (std::vector<Renderer*>{rb, rc, rd}));
}

TEST_F(RendererTest, BoundsOfAHierarchyEncloseEveryRendererBelowTheRoot) {
    GameObject* root = Make("item");
    EXPECT_FALSE(EnclosingRendererBounds(*root)) << "nothing drawn below";
    GameObject* left = Make("left", {-2, 0, 0}, &root->GetTransform());
    left->AddComponent<MeshFilter>()->SetSharedMesh(UnitQuad());
    left->AddComponent<MeshRenderer>();
    GameObject* right = Make("right", {3, 1, 0}, &root->GetTransform());
    right->AddComponent<MeshFilter>()->SetSharedMesh(UnitQuad());
    // Only the component is disabled here, while the object "hidden" below is inactive as a whole.
    // The two cases count differently in the bounds.
    right->AddComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* hidden = Make("hidden", {0, 10, 0}, &right->GetTransform());
    hidden->AddComponent<MeshFilter>()->SetSharedMesh(UnitQuad());
    hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);
    // With no mesh it must not count: at x = 50 it would stretch the box far beyond the 3.5
    // expected below.
    Make("empty renderer", {50, 0, 0}, &root->GetTransform())->AddComponent<MeshRenderer>();

    // Moving the root after the children are placed shows that the boxes are in world space: every
    // z becomes 5.
    root->GetTransform().SetLocalPosition({0, 0, 5});
    std::optional<Bounds> all = EnclosingRendererBounds(*root);
    ASSERT_TRUE(all);
    // The left quad sets the minimum: x is -2 - 0.5 and y is 0 - 0.5. The right one sets the
    // maximum: 3 + 0.5 and 1 + 0.5.
    EXPECT_EQ(all->Min(), Vec3(-2.5f, -0.5f, 5)) << "a disabled renderer still has its box; an empty one has none";
    EXPECT_EQ(all->Max(), Vec3(3.5f, 1.5f, 5));
    // Left and right only: the inactive renderer and the one without a mesh are left out.
    EXPECT_EQ(RendererBoundsBelow(*root).size(), 2u);
    all = EnclosingRendererBounds(*root, true);
    // The hidden quad hangs below "right", so its centre is at y = 1 + 10 and its top at 11.5; x
    // stays 3.5.
    EXPECT_EQ(all->Max(), Vec3(3.5f, 11.5f, 5)) << "inactive ones when asked";
}

}  // namespace
}  // namespace zel::engine
