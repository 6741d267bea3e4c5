/*
 * Checks how the scene is turned into an ordered list of things to draw. Collecting fills a frame
 * with one pass per drawing camera, and each pass holds the visible items sorted by queue, sorting
 * order and depth. The world's render step does this once a frame after the late-frame callbacks,
 * and also marks which renderers were seen. Tests build scenes from one shared quad mesh, then
 * either step the engine and read visibility, or collect into a frame of their own and compare
 * names in order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/LayerMask.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/RenderQuery.h"
#include "engine/scene/SceneWorld.h"
#include "SceneFixture.h"

namespace zel::engine {
namespace {

// Names are how these tests identify renderers and cameras, so objects within one test need
// different names for a wrong order to show.
class RenderQueryTest : public testing::SceneFixture {
protected:
    // One mesh serves the quads made by the helper, so the order of their items cannot come from
    // differences between meshes.
    RenderQueryTest() { quad_ = Quad(); }

    static std::shared_ptr<Mesh> Quad() {
        auto mesh = std::make_shared<Mesh>("quad");
        mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        return mesh;
    }

    // Without a material the renderer keeps its empty state, which a test below uses to see the
    // default item. The quad is one unit wide and centred, so it reaches 0.5 to either side of the
    // given position.
    MeshRenderer* Quad(const std::string& name, Vec3 position, std::shared_ptr<Material> material = nullptr) {
        GameObject* o = Make(name, position);
        o->AddComponent<MeshFilter>()->SetSharedMesh(quad_);
        MeshRenderer* r = o->AddComponent<MeshRenderer>();
        if (material) r->SetSharedMaterial(std::move(material));
        return r;
    }

    // Ten units back on z puts objects at z = 0 at depth 10, and a larger z is always farther from
    // the camera.
    Camera* MakeCamera(const std::string& name, Vec3 position = {0, 0, -10}) { return Make(name, position)->AddComponent<Camera>(); }

    static std::vector<std::string> Names(const CameraPass& pass) {
        std::vector<std::string> out;
        for (const DrawItem& item : pass.items) out.push_back(item.renderer->Name());
        return out;
    }

    std::shared_ptr<Mesh> quad_;
};

// The camera at (0, 0, -10) looks along +z with a 60-degree view: at z = 0 the view spans
// about +-5.8 high and +-7.7 wide.
TEST_F(RenderQueryTest, TheRenderStepMarksWhatAnEnabledCameraSees) {
    // Made before the camera exists and stepped once without one, so that it also shows a renderer
    // older than the camera being picked up later.
    MeshRenderer* early = Quad("before any camera", {0, 0, 0});
    engine.StepFrame();
    EXPECT_FALSE(early->IsVisible()) << "no camera, nothing seen";

    Camera* camera = MakeCamera("camera");
    const int hidden = LayerMask::Register("Hidden");
    struct Case {
        const char* name;
        Vec3 position;
        bool seen;
        int layer = 0;
    };
    // Visibility goes by the quad's extent, not its centre: at x = 7.9 the centre is outside the
    // 7.7 limit, but the left edge at 7.4 is inside. At x = 12 the nearest edge is 11.5, and at y
    // = 9 it is 8.5 against a limit of 5.8.
    const Case cases[] = {
        {"in front", {0, 0, 0}, true},
        {"near the edge, partly inside", {7.9f, 0, 0}, true},
        {"off to the side", {12, 0, 0}, false},
        {"above the view", {0, 9, 0}, false},
        {"behind the camera", {0, 0, -12}, false},
        {"past the far plane", {0, 0, 2000}, false},
        {"on a layer the camera does not draw", {0, 0, 0}, false, hidden},
    };
    // Clears just the hidden layer's bit. The last case stands at the same place as the first, so
    // the layer alone makes the difference.
    camera->cullingMask = ~(1 << hidden);
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases) {
        MeshRenderer* r = Quad(c.name, c.position);
        r->GetGameObject().SetLayer(c.layer);
        renderers.push_back(r);
    }
    engine.StepFrame();
    for (std::size_t i = 0; i < renderers.size(); ++i) EXPECT_EQ(renderers[i]->IsVisible(), cases[i].seen) << cases[i].name;
    EXPECT_TRUE(early->IsVisible());

    // Switches take effect at the next render step.
    renderers[0]->SetEnabled(false);
    early->GetGameObject().SetActive(false);
    engine.StepFrame();
    EXPECT_FALSE(renderers[0]->IsVisible()) << "a disabled renderer is not seen";
    EXPECT_FALSE(early->IsVisible()) << "an inactive object is not seen";

    renderers[1]->GetGameObject().GetTransform().SetLocalPosition({20, 0, 0});
    engine.StepFrame();
    EXPECT_FALSE(renderers[1]->IsVisible()) << "moved out of view";

    // Disabling the only camera must also clear marks left by the step before; "in front" had been
    // switched off already, but the partly visible one had to be moved away first.
    camera->SetEnabled(false);
    engine.StepFrame();
    for (MeshRenderer* r : renderers) EXPECT_FALSE(r->IsVisible()) << r->Name() << ": a disabled camera sees nothing";
    // Layer names are static and this fixture does not reset them itself. The checks above are
    // EXPECTs, which do not end the test, so this line is reached even when one fails.
    LayerMask::ResetForTesting();
}

TEST_F(RenderQueryTest, PassesRunRenderTexturesFirstThenByDepthWithOverlaysAfterTheirBase) {
    // The cameras are created in an order that differs from the expected one. The texture camera
    // also has the highest depth, 5, so it can come first only because of its target.
    Camera* screenLate = MakeCamera("screen late");
    screenLate->depth = 1;
    Camera* toTexture = MakeCamera("to texture");
    toTexture->depth = 5;
    toTexture->targetTexture = std::make_shared<RenderTexture>(320, 200);
    Camera* screenEarly = MakeCamera("screen early");
    screenEarly->depth = -1;
    screenEarly->backgroundColor = {0.2f, 0.3f, 0.4f, 1};

    Camera* overlay = MakeCamera("overlay");
    overlay->isOverlay = true;
    overlay->backgroundColor = {1, 0, 0, 1};
    Camera* offOverlay = MakeCamera("switched-off overlay");
    offOverlay->isOverlay = true;
    offOverlay->SetEnabled(false);
    Camera* loneOverlay = MakeCamera("overlay in no stack");
    loneOverlay->isOverlay = true;
    // Only enabled overlays draw, each once per base; a base camera in the stack is no overlay.
    screenEarly->overlayStack = {overlay, offOverlay, overlay, screenLate};
    // Half the width makes the base 400 by 600 pixels, an aspect of about 0.67 against 1.33 for
    // the full screen. Without this the two projections compared below would be equal and prove
    // nothing about the base's aspect.
    screenEarly->rect = {0, 0, 0.5f, 1};

    RenderFrame frame;
    RenderQuery::Collect(frame);
    std::vector<std::string> order;
    for (const CameraPass& pass : frame.Passes()) order.push_back(pass.camera->Name());
    // Eight candidates shrink to four passes: the switched-off overlay, the repeated overlay
    // entry, the second mention of "screen late" and the overlay in no stack add nothing.
    EXPECT_EQ(order, (std::vector<std::string>{"to texture", "screen early", "overlay", "screen late"}));

    const auto passes = frame.Passes();
    EXPECT_EQ(passes[0].target, toTexture->targetTexture.get());
    EXPECT_EQ(passes[0].viewport, (PixelRect{0, 0, 320, 200}));
    EXPECT_EQ(passes[1].target, nullptr);
    EXPECT_EQ(passes[1].background, screenEarly->backgroundColor);
    EXPECT_EQ(passes[1].clear, CameraClearFlags::SolidColor);

    // The overlay draws into its base's rectangle with the base's aspect and keeps its colours.
    const CameraPass& o = passes[2];
    EXPECT_TRUE(o.overlay);
    EXPECT_EQ(o.base, screenEarly);
    // Clearing only depth keeps the base's picture while letting the overlay draw over it; the
    // overlay's own red background is therefore not used.
    EXPECT_EQ(o.clear, CameraClearFlags::Depth);
    EXPECT_EQ(o.viewport, (PixelRect{0, 0, 400, 600}));
    EXPECT_EQ(o.projection, overlay->ProjectionMatrix(screenEarly->Aspect()));
    EXPECT_NE(o.projection, overlay->ProjectionMatrix());

    // Collecting again gives the same frame (the storage is reused).
    RenderQuery::Collect(frame);
    // Four passes and not eight: collecting replaces the earlier contents rather than adding to
    // them.
    EXPECT_EQ(frame.Passes().size(), 4u);
    EXPECT_EQ(frame.Passes()[2].camera, overlay);
}

TEST_F(RenderQueryTest, ItemsDrawByQueueThenOrderThenDepthOpaqueNearFirstTransparentFarFirst) {
    MakeCamera("camera");
    auto opaque = std::make_shared<Material>("Unlit");
    auto glass = std::make_shared<Material>("Glass");
    glass->renderQueue = RenderQueue::kTransparent;
    auto background = std::make_shared<Material>("Sky");
    background->renderQueue = RenderQueue::kBackground;

    Quad("opaque far", {0, 0, 5}, opaque);
    Quad("opaque near", {0, 0, 1}, opaque);
    Quad("glass near", {0, 0, 1}, glass);
    Quad("glass far", {0, 0, 5}, glass);
    Quad("sky", {0, 0, 50}, background);
    // At z = 9 this is the farthest glass quad and would be drawn first among them by depth. Its
    // sorting order of 1 outranks depth and sends it to the end, but order counts only within a
    // queue.
    MeshRenderer* onTop = Quad("glass far, sorted later", {0, 0, 9}, glass);
    onTop->sortingOrder = 1;
    // Two renderers at one depth keep their creation order.
    Quad("tie a", {1, 0, 3}, opaque);
    Quad("tie b", {-1, 0, 3}, opaque);

    RenderFrame frame;
    RenderQuery::Collect(frame);
    ASSERT_EQ(frame.Passes().size(), 1u);
    // Opaque items run near to far (z = 1, 3, 3, 5) and transparent ones far to near (5, then 1),
    // since blending needs what lies behind to be drawn already. The sky leads at z = 50 because
    // its queue is compared before depth.
    EXPECT_EQ(Names(frame.Passes()[0]), (std::vector<std::string>{"sky", "opaque near", "tie a", "tie b", "opaque far", "glass far",
                                                                  "glass near", "glass far, sorted later"}));
}

TEST_F(RenderQueryTest, EverySlotIsAnItemAndExtraSlotsRedrawTheLastSubMesh) {
    MakeCamera("camera");
    auto twoParts = std::make_shared<Mesh>("two parts");
    twoParts->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    twoParts->SetSubMeshCount(2);
    twoParts->SetIndices({0, 1, 2}, MeshTopology::Triangles, 0);
    twoParts->SetIndices({0, 2, 3}, MeshTopology::Triangles, 1);
    GameObject* o = Make("globe", {0, 0, 2});
    o->AddComponent<MeshFilter>()->SetSharedMesh(twoParts);
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    auto a = std::make_shared<Material>("A");
    auto b = std::make_shared<Material>("B");
    auto outline = std::make_shared<Material>("Outline");
    // Three materials meet two sub-meshes. Slots 0 and 1 take the sub-mesh of their own number,
    // and slot 2 falls back to the last one, so the outline is drawn over sub-mesh 1 a second
    // time.
    r->SetSharedMaterials({a, b, outline});

    Quad("no material", {0, 0, 3});
    Make("renderer without mesh")->AddComponent<MeshRenderer>()->SetSharedMaterial(a);

    RenderFrame frame;
    RenderQuery::Collect(frame);
    const auto& items = frame.Passes()[0].items;
    ASSERT_EQ(items.size(), 4u) << "three slots, one default item, nothing for the empty renderer";
    struct Expect {
        const Material* material;
        int slot;
        int subMesh;
    };
    const Expect expected[] = {{a.get(), 0, 0}, {b.get(), 1, 1}, {outline.get(), 2, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].renderer, r);
        EXPECT_EQ(items[i].material, expected[i].material) << "slot " << i;
        EXPECT_EQ(items[i].materialSlot, expected[i].slot);
        EXPECT_EQ(items[i].subMesh, expected[i].subMesh);
        EXPECT_EQ(items[i].mesh, twoParts.get());
        EXPECT_EQ(items[i].localToWorld, o->GetTransform().LocalToWorldMatrix());
    }
    // A renderer without a material still yields an item with a null pointer, so code that draws
    // items has to check for null before reading the material.
    EXPECT_EQ(items[3].material, nullptr) << "the kind's default material";
    EXPECT_EQ(items[3].renderQueue, RenderQueue::kGeometry);
}

// Moves its object into view in OnLateFrame; the render step that follows sees it that frame.
class LateMover : public Component {
public:
    void OnLateFrame() override { GetTransform().SetLocalPosition({0, 0, 0}); }
};

TEST_F(RenderQueryTest, TheRenderStepRunsAfterLateFrameEveryFrame) {
    MakeCamera("camera");
    MeshRenderer* r = Quad("mover", {0, 0, -50});
    SceneWorld& world = SceneWorld::Current();
    const auto steps = world.RenderStepCount();
    // Run by hand before the mover is attached, to show the quad unseen at z = -50. It also counts
    // as a step of its own.
    world.RenderStep();
    EXPECT_FALSE(r->IsVisible()) << "behind the camera";
    r->GetGameObject().AddComponent<LateMover>();
    engine.StepFrame();
    EXPECT_TRUE(r->IsVisible()) << "seen in the frame it moved";
    engine.StepFrames(3);
    // Five is the manual step, the single frame and the three frames after it, so a frame runs the
    // render step exactly once.
    EXPECT_EQ(world.RenderStepCount(), steps + 5);

    // The step's own frame is there for a renderer to draw.
    const RenderFrame& last = world.LastRenderStep();
    EXPECT_EQ(last.frame, engine.FrameCount());
    RenderFrame fresh;
    RenderQuery::Collect(fresh);
    ASSERT_EQ(last.Passes().size(), fresh.Passes().size());
    EXPECT_EQ(Names(last.Passes()[0]), Names(fresh.Passes()[0]));
}

TEST_F(RenderQueryTest, TheOrderFollowsChangesBetweenCollections) {
    MakeCamera("camera");
    auto glass = std::make_shared<Material>("Glass");
    glass->renderQueue = RenderQueue::kTransparent;
    std::vector<MeshRenderer*> quads;
    for (int i = 0; i < 6; ++i) quads.push_back(Quad("q" + std::to_string(i), {0, 0, static_cast<float>(i)}));
    Quad("pane", {0, 0, 2.5f}, glass);

    // The same frame object is used for all the collections below, so an order or an item kept
    // from the previous round would show up as a wrong list.
    RenderFrame frame;
    RenderQuery::Collect(frame);
    EXPECT_EQ(Names(frame.Passes()[0]), (std::vector<std::string>{"q0", "q1", "q2", "q3", "q4", "q5", "pane"}));

    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    // The changes add up: each step starts from the scene the one before it left. After the
    // reversal quad i stands at z = 10 - i, so q5 is nearest at 5. The pane at 2.5 is nearer
    // still, yet stays last until its queue changes.
    const Step steps[] = {
        {"nothing moved", [] {}, {"q0", "q1", "q2", "q3", "q4", "q5", "pane"}},
        {"the nearest moves to the back",
         [&] { quads[0]->GetTransform().SetLocalPosition({0, 0, 9}); },
         {"q1", "q2", "q3", "q4", "q5", "q0", "pane"}},
        {"the order reverses",
         [&] {
             for (int i = 0; i < 6; ++i) quads[i]->GetTransform().SetLocalPosition({0, 0, 10.0f - static_cast<float>(i)});
         },
         {"q5", "q4", "q3", "q2", "q1", "q0", "pane"}},
        {"one leaves the view", [&] { quads[3]->SetEnabled(false); }, {"q5", "q4", "q2", "q1", "q0", "pane"}},
        {"the pane turns opaque", [&] { glass->renderQueue = RenderQueue::kGeometry; }, {"pane", "q5", "q4", "q2", "q1", "q0"}},
        {"one comes back and sorts first",
         [&] {
             // Back at z = 7, q3 would sort between q4 and q2 by depth. The order of -1 puts it
             // ahead of the nearer pane, which shares its queue by now.
             quads[3]->SetEnabled(true);
             quads[3]->sortingOrder = -1;
         },
         {"q3", "pane", "q5", "q4", "q2", "q1", "q0"}},
    };
    for (const Step& step : steps) {
        step.change();
        RenderQuery::Collect(frame);
        EXPECT_EQ(Names(frame.Passes()[0]), step.expected) << step.name;
    }
}

}  // namespace
}  // namespace zel::engine
