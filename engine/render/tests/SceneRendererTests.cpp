// Renders small scenes off-screen and checks pixels where the scene puts them.

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderHost.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Bounds.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Text3D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Input.h"

namespace zel::engine {
namespace {

struct Rgba {
    int r, g, b, a;
};

class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.persistPreferences = false;
        engine_ = std::make_unique<Engine>(config);
        std::string error;
        host_ = RenderHost::Create({false, kWidth, kHeight, "test"}, &error);
        ASSERT_TRUE(host_) << error;
        GameObject* cameraObject = engine_->CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
        camera_ = cameraObject->AddComponent<Camera>();
        camera_->backgroundColor = {0, 0, 0.5f, 1};
        camera_->fieldOfView = 60;
    }
    void TearDown() override {
        host_.reset();
        engine_.reset();
        Screen::Reset();
    }

    void Draw() {
        engine_->StepFrames(1, 1.0f / 60.0f);
        host_->Render();
        frame_ = host_->CaptureFrame();
        ASSERT_TRUE(frame_);
    }
    Rgba At(int x, int y) const {
        const auto& p = frame_->Rgba();
        const std::size_t i = (static_cast<std::size_t>(y) * frame_->Width() + x) * 4;
        return {p[i], p[i + 1], p[i + 2], p[i + 3]};
    }
    // The screen pixel of a world point.
    Rgba AtWorld(Vec3 world) const {
        const Vec3 s = camera_->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    static std::shared_ptr<Mesh> Quad(bool facingCamera = true) {
        auto mesh = std::make_shared<Mesh>("quad");
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        if (facingCamera)
            mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        else
            mesh->SetTriangles({0, 2, 1, 0, 3, 2});
        return mesh;
    }
    MeshRenderer* AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 position, Color color) {
        GameObject* o = engine_->CreateObject(name);
        o->GetTransform().SetLocalPosition(position);
        o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* renderer = o->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("Unlit/Color");
        material->color = color;
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<RenderHost> host_;
    Camera* camera_ = nullptr;
    std::shared_ptr<Texture> frame_;
};

TEST_F(SceneRendererTest, ClearsToTheCameraBackgroundAndDrawsAMeshWhereTheCameraProjectsIt) {
    AddMesh("red", Quad(), {2, 0, 0}, {1, 0, 0, 1});
    Draw();
    const Rgba background = At(2, 2);
    EXPECT_EQ(background.r, 0);
    EXPECT_NEAR(background.b, 128, 1);
    const Rgba quad = AtWorld({2, 0, 0});
    EXPECT_EQ(quad.r, 255);
    EXPECT_EQ(quad.b, 0);
    EXPECT_NEAR(AtWorld({-2, 0, 0}).b, 128, 1) << "nothing left of the centre";
    // The screen's origin is its bottom-left corner: a quad above the centre lands in the upper rows.
    EXPECT_GT(camera_->WorldToScreenPoint({0, 3, 0}).y, kHeight / 2);
}

TEST_F(SceneRendererTest, BackFacesAreCulledAndDepthKeepsTheNearerSurface) {
    AddMesh("away", Quad(false), {-2, 0, 0}, {0, 1, 0, 1});
    AddMesh("far", Quad(), {2, 0, 2}, {1, 0, 0, 1});
    AddMesh("near", Quad(), {2, 0, 0}, {1, 1, 0, 1});
    Draw();
    EXPECT_EQ(AtWorld({-2, 0, 0}).g, 0) << "a face turned away is not drawn";
    const Rgba front = AtWorld({2, 0, 0});
    EXPECT_EQ(front.r, 255);
    EXPECT_EQ(front.g, 255) << "the nearer quad covers the farther one";
}

TEST_F(SceneRendererTest, UploadsAMeshOnceAndAgainOnlyWhenItChanges) {
    auto mesh = Quad();
    AddMesh("quad", mesh, {0, 0, 0}, {1, 1, 1, 1});
    Draw();
    EXPECT_EQ(host_->Renderer().LastStats().meshUploads, 1);
    EXPECT_EQ(host_->Renderer().LastStats().drawCalls, 1);
    Draw();
    EXPECT_EQ(host_->Renderer().LastStats().meshUploads, 0);
    mesh->SetColors({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    Draw();
    EXPECT_EQ(host_->Renderer().LastStats().meshUploads, 1);
    EXPECT_EQ(AtWorld({0, 0, 0}).g, 0) << "vertex colours multiply the material colour";
}

TEST_F(SceneRendererTest, TexturesAreSampledAndATextureWithoutPixelsIsMagenta) {
    auto checker = std::make_shared<Texture>(2, 1);
    checker->SetPixel(0, 0, {1, 0, 0, 1});
    checker->SetPixel(1, 0, {0, 1, 0, 1});
    checker->Apply();
    auto* textured = AddMesh("textured", Quad(), {-2, 0, 0}, {1, 1, 1, 1});
    textured->SharedMaterial()->SetTexture(Material::kMainTexture, checker);
    auto* broken = AddMesh("broken", Quad(), {2, 0, 0}, {1, 1, 1, 1});
    broken->SharedMaterial()->SetTexture(Material::kMainTexture, std::make_shared<Texture>());
    Draw();
    EXPECT_GT(AtWorld({-2.6f, 0, 0}).r, 200);
    EXPECT_GT(AtWorld({-1.4f, 0, 0}).g, 200);
    const Rgba magenta = AtWorld({2, 0, 0});
    EXPECT_EQ(magenta.r, 255);
    EXPECT_EQ(magenta.g, 0);
    EXPECT_EQ(magenta.b, 255);
}

TEST_F(SceneRendererTest, LinesAndTextsPutInkWhereTheyAre) {
    GameObject* lineObject = engine_->CreateObject("line");
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<Vec3>{{-3, -2, 0}, {3, -2, 0}});
    line->SetWidths(0.4f, 0.4f);
    line->SetColors({1, 1, 0, 1}, {1, 1, 0, 1});
    GameObject* label = engine_->CreateObject("label");
    label->GetTransform().SetLocalPosition({0, 2, 0});
    auto* text = label->AddComponent<Text3D>();
    text->SetText("北京");
    text->SetFontSize(2);
    text->SetRectSize({6, 3});
    text->SetColor({1, 1, 1, 1});
    Draw();
    const Rgba onLine = AtWorld({0, -2, 0});
    EXPECT_GT(onLine.r, 200);
    EXPECT_GT(onLine.g, 200);
    // Somewhere across the label's box the glyphs are lighter than the background.
    int ink = 0;
    for (float x = -2.5f; x <= 2.5f; x += 0.05f)
        for (float y = 1.0f; y <= 3.0f; y += 0.1f)
            if (AtWorld({x, y, 0}).g > 128) ++ink;
    EXPECT_GT(ink, 5);
}

TEST_F(SceneRendererTest, SurfacesOfOneKindOfMaterialDrawAsOneKeepingEachColourAndTheOrder) {
    // Three transparent surfaces of one shader, each with its own colour (as the countries are),
    // the last two overlapping; and one of another texture, which draws on its own. Like the
    // countries on the globe, they share one transform: their vertices say where they are.
    auto surface = [&](const std::string& name, Vec3 at, Color color) {
        auto mesh = Quad();
        std::vector<Vec3> vertices = mesh->Vertices();
        for (Vec3& v : vertices) v += at;
        mesh->SetVertices(vertices);
        auto* r = AddMesh(name, mesh, {0, 0, 0}, color);
        r->SharedMaterial()->shader = "Zel/CountryColoredAlpha";
        r->SharedMaterial()->MakeTransparent();
        return r;
    };
    auto* west = surface("west", {-3, 0, 0}, {1, 0, 0, 1});
    surface("middle", {0, 0, 0}, {0, 1, 0, 0.5f});
    surface("east", {0.5f, 0, -0.5f}, {0, 0, 1, 0.5f});
    auto* textured = surface("textured", {3, 0, -1}, {1, 1, 1, 1});
    auto white = std::make_shared<Texture>(1, 1);
    white->SetPixel(0, 0, {1, 1, 0, 1});
    white->Apply();
    textured->SharedMaterial()->SetTexture(Material::kMainTexture, white);
    Draw();
    const RenderStats& stats = host_->Renderer().LastStats();
    EXPECT_EQ(stats.merged, 3);
    EXPECT_EQ(stats.drawCalls, 2);
    const Rgba red = AtWorld({-3, 0, 0});
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_NEAR(AtWorld({-0.6f, 0, 0}).g, 128, 2) << "half green over the dark blue background";
    // Where they overlap, the nearer blue surface blends over the green one, as drawn one by one.
    const Rgba overlap = AtWorld({0.3f, 0, -0.5f});
    EXPECT_NEAR(overlap.g, 64, 3);
    EXPECT_GT(overlap.b, 150);
    const Rgba yellow = AtWorld({3, 0, -1});
    EXPECT_EQ(yellow.r, 255);
    EXPECT_EQ(yellow.b, 0);

    // A steady frame keeps the merged copy; a colour change makes it anew.
    Draw();
    EXPECT_EQ(host_->Renderer().LastStats().mergeUploads, 0);
    west->SharedMaterial()->color = {1, 0, 1, 1};
    Draw();
    EXPECT_EQ(host_->Renderer().LastStats().mergeUploads, 1) << "only the surface whose colour changed";
    EXPECT_EQ(AtWorld({-3, 0, 0}).b, 255);

    // A surface whose mesh changes is drawn as it now is.
    auto moved = Quad();
    std::vector<Vec3> vertices = moved->Vertices();
    for (Vec3& v : vertices) v += Vec3(-3, 2.5f, 0);
    moved->SetVertices(vertices);
    west->GetGameObject().GetComponent<MeshFilter>()->SetSharedMesh(moved);
    Draw();
    EXPECT_EQ(host_->Renderer().LastStats().merged, 3);
    EXPECT_EQ(AtWorld({-3, 2.5f, 0}).r, 255);
    EXPECT_NEAR(AtWorld({-3, 0, 0}).b, 128, 1) << "nothing left where it was";
    for (Vec3& v : vertices) v += Vec3(0, -5, 0);
    moved->SetVertices(vertices);  // the same mesh, a new version
    Draw();
    EXPECT_EQ(AtWorld({-3, -2.5f, 0}).r, 255);
    EXPECT_NEAR(AtWorld({-3, 2.5f, 0}).b, 128, 1);
}

TEST_F(SceneRendererTest, ItemsWhollyBehindTheGlobeAreNotDrawn) {
    // A globe of radius 3 at the origin, the camera at z = -10.
    const SceneRenderer::Occluder globe{{0, 0, 0}, 3};
    struct Case {
        Vec3 centre;
        float size;
        bool hidden;
    };
    const Case cases[] = {
        {{0, 0, 3.2f}, 0.2f, true},     // right behind the far pole
        {{0, 0, -3.2f}, 0.2f, false},   // in front
        {{3.6f, 0, 0.5f}, 0.2f, false}, // just past the rim: seen beside the globe
        {{0, 0, 3.2f}, 8.0f, false},    // larger than the globe
        {{6, 0, 5}, 0.5f, false},       // behind but outside the silhouette
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneRenderer::HiddenBehind(globe, {0, 0, -10}, Bounds(c.centre, Vec3(c.size))), c.hidden)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;

    AddMesh("front", Quad(), {0, 0, -3.5f}, {1, 0, 0, 1});
    AddMesh("behind", Quad(), {0, 0, 3.5f}, {0, 1, 0, 1});
    host_->Renderer().SetOccluder(globe);
    Draw();
    EXPECT_EQ(host_->Renderer().LastStats().occluded, 1);
    EXPECT_EQ(host_->Renderer().LastStats().drawCalls, 1);
}

// What stands on the globe (its outline layers) is drawn only while it lies wholly inside the
// globe's outline as the camera sees it: a marker standing at the edge, or behind it and reaching
// past it, is left out; one wholly inside is drawn, and other layers are not affected.
TEST_F(SceneRendererTest, ItemsOnOutlineLayersAreDrawnOnlyInsideTheGlobesOutline) {
    constexpr int kStanding = 9;
    const SceneRenderer::Occluder globe{{0, 0, 0}, 3, 1 << kStanding};
    const Vec3 eye{0, 0, -10};
    // The outline's edge: the cone of half-angle asin(3 / 10) from the eye.
    const float edge = 10.0f * std::tan(std::asin(0.3f));
    struct Case {
        const char* name;
        Vec3 centre;
        float size;
        bool within;
    };
    const Case cases[] = {
        {"in the middle", {0, 0, -3}, 0.2f, true},
        {"near the edge, inside", {0, edge * 0.8f, 0}, 0.2f, true},
        {"across the edge", {0, edge, 0}, 0.2f, false},
        {"behind the limb, reaching past it", {edge * 0.98f, 0, 1.0f}, 0.5f, false},
        {"beside the globe", {6, 0, 0}, 0.2f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneRenderer::WithinOutline(globe, eye, Bounds(c.centre, Vec3(c.size))), c.within) << c.name;

    MeshRenderer* inside = AddMesh("inside", Quad(), {0, 0, -3.5f}, {1, 0, 0, 1});
    MeshRenderer* across = AddMesh("across", Quad(), {0, edge * 0.6f, -3.5f}, {0, 1, 0, 1});
    MeshRenderer* other = AddMesh("other layer", Quad(), {edge * 0.6f, 0, -3.5f}, {1, 1, 0, 1});
    inside->GetGameObject().SetLayer(kStanding);
    across->GetGameObject().SetLayer(kStanding);
    host_->Renderer().SetOccluder(globe);
    Draw();
    EXPECT_EQ(host_->Renderer().LastStats().outsideOutline, 1);
    EXPECT_EQ(AtWorld({0, 0, -3.5f}).r, 255);
    EXPECT_NEAR(AtWorld({0, edge * 0.6f, -3.5f}).b, 128, 1) << "the one across the edge is not drawn";
    EXPECT_EQ(AtWorld({edge * 0.6f, 0, -3.5f}).g, 255) << "other layers are drawn wherever they are";
    (void)other;
}

TEST_F(SceneRendererTest, ACameraDrawsIntoARenderTextureThatMaterialsAndRawImagesShow) {
    // Layer 8 holds what the texture's camera sees; the main camera does not draw it.
    constexpr int kModelLayer = 8;
    camera_->cullingMask = ~(1 << kModelLayer);
    auto target = std::make_shared<RenderTexture>(32, 32);
    target->name = "mini view";
    GameObject* viewObject = engine_->CreateObject("view camera");
    viewObject->GetTransform().SetLocalPosition({100, 0, -10});
    auto* view = viewObject->AddComponent<Camera>();
    view->cullingMask = 1 << kModelLayer;
    view->backgroundColor = {0, 1, 0, 1};
    view->targetTexture = target;
    // Left half of the texture's view red, right half the green background.
    GameObject& model = AddMesh("model", Quad(), {97, 0, 0}, {1, 0, 0, 1})->GetGameObject();
    model.SetLayer(kModelLayer);
    model.GetTransform().SetLocalScale({3, 6, 1});

    auto* screen = AddMesh("screen", Quad(), {-2, 0, 0}, {1, 1, 1, 1});
    screen->SharedMaterial()->SetTexture(Material::kMainTexture, target->ColorTexture());

    GameObject* canvasObject = engine_->CreateObject("canvas");
    canvasObject->AddComponent<ui::RectTransform>();
    canvasObject->AddComponent<ui::Canvas>();
    GameObject* imageObject = engine_->CreateObject("raw image");
    imageObject->GetTransform().SetParent(&canvasObject->GetTransform(), false);
    auto* rect = imageObject->AddComponent<ui::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({120, 10});
    rect->SetSizeDelta({30, 30});
    imageObject->AddComponent<ui::RawImage>()->SetTexture(target->ColorTexture());
    Draw();

    const Rgba left = AtWorld({-2.6f, 0, 0}), right = AtWorld({-1.4f, 0, 0});
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 50);
    EXPECT_GT(right.g, 200);
    EXPECT_LT(right.r, 50);
    EXPECT_GT(At(125, 25).r, 200) << "the raw image shows the texture's left half";
    EXPECT_GT(At(145, 25).g, 200) << "and its right half";
    EXPECT_LT(AtWorld({2, 0, 0}).r, 50) << "the main camera does not draw the model itself";

    auto captured = host_->CaptureRenderTexture(*target);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->Width(), 32);
    EXPECT_GT(captured->GetPixel(4, 16).r, 0.8f);
    EXPECT_GT(captured->GetPixel(28, 16).g, 0.8f);
    EXPECT_FALSE(host_->CaptureRenderTexture(RenderTexture(8, 8))) << "nothing was drawn into it";

    // A new size keeps the same texture object, which now shows the camera at the new size.
    target->SetSize(64, 16);
    view->backgroundColor = {0, 0, 1, 1};
    Draw();
    captured = host_->CaptureRenderTexture(*target);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->Width(), 64);
    EXPECT_EQ(captured->Height(), 16);
    EXPECT_GT(AtWorld({-1.1f, 0, 0}).b, 200);

    // A camera switched off leaves its last drawing in the texture.
    view->SetEnabled(false);
    Draw();
    EXPECT_GT(AtWorld({-1.1f, 0, 0}).b, 200);
}

TEST_F(SceneRendererTest, ARenderTextureNoCameraDrewIntoIsTransparentNotMagenta) {
    RenderTexture target(16, 16);
    auto* screen = AddMesh("screen", Quad(), {0, 0, 0}, {1, 1, 1, 1});
    screen->SharedMaterial()->SetTexture(Material::kMainTexture, target.ColorTexture());
    Draw();
    const Rgba centre = AtWorld({0, 0, 0});
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(centre.b, 0) << "the quad covers the blue background with the empty texture";
}

// A canvas in the world, 2 x 1 world units at the origin facing the camera, a green button on its
// left half.
class WorldCanvasTest : public SceneRendererTest {
protected:
    void SetUp() override {
        SceneRendererTest::SetUp();
        canvasObject_ = engine_->CreateObject("world canvas");
        canvasObject_->GetTransform().SetLocalScale(Vec3(0.01f));
        auto* rect = canvasObject_->AddComponent<ui::RectTransform>();
        rect->SetSizeDelta({200, 100});
        canvas_ = canvasObject_->AddComponent<ui::Canvas>();
        canvas_->renderMode = ui::RenderMode::WorldSpace;
        canvasObject_->AddComponent<ui::GraphicRaycaster>();
        GameObject* buttonObject = engine_->CreateObject("button");
        buttonObject->GetTransform().SetParent(&canvasObject_->GetTransform(), false);
        auto* buttonRect = buttonObject->AddComponent<ui::RectTransform>();
        buttonRect->SetAnchoredPosition({-50, 0});
        buttonRect->SetSizeDelta({100, 100});
        buttonObject->AddComponent<ui::Image>()->SetColor({0, 1, 0, 1});
        auto* button = buttonObject->AddComponent<ui::Button>();
        button->colors.fadeDuration = 0;
        button->colors.pressedColor = {1, 1, 1, 1};
        button->onClick.AddListener([this] { ++clicks_; });
    }
    void Tap(Vec3 world) {
        const Vec3 s = camera_->WorldToScreenPoint(world);
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            FrameInput in;
            in.touches.push_back({0, {s.x, s.y}, {0, 0}, phase, 1});
            Input::Inject(in);
            engine_->StepFrames(1, 1.0f / 60.0f);
        }
    }
    GameObject* canvasObject_ = nullptr;
    ui::Canvas* canvas_ = nullptr;
    int clicks_ = 0;
};

TEST_F(WorldCanvasTest, IsDrawnByItsCamerasWithTheSceneDepth) {
    AddMesh("in front", Quad(), {-0.5f, 0, -1}, {1, 0, 0, 1})->GetGameObject().GetTransform().SetLocalScale(Vec3(0.1f));
    AddMesh("behind", Quad(), {-0.5f, 0.3f, 1}, {0, 0, 1, 1})->GetGameObject().GetTransform().SetLocalScale(Vec3(0.1f));
    Draw();
    EXPECT_GT(AtWorld({-0.8f, -0.3f, 0}).g, 200) << "the button";
    EXPECT_GT(AtWorld({-0.5f, 0, -1}).r, 200) << "a quad in front covers the canvas";
    const Rgba covered = AtWorld({-0.5f, 0.3f, 0});
    EXPECT_GT(covered.g, 200) << "the canvas covers a quad behind it";
    EXPECT_EQ(covered.b, 0);
    EXPECT_NEAR(AtWorld({0.5f, 0, 0}).b, 128, 1) << "the canvas's right half has no graphic";

    // A camera that does not draw the canvas's layer leaves it out.
    canvasObject_->SetLayer(5);
    for (Transform* child : canvasObject_->GetTransform().Children()) child->GetGameObject().SetLayer(5);
    camera_->cullingMask = ~(1 << 5);
    Draw();
    EXPECT_LT(AtWorld({-0.8f, -0.3f, 0}).g, 50);
}

TEST_F(WorldCanvasTest, TakesATapThroughItsCameraWhereverItIsTurned) {
    struct Row {
        const char* name;
        Vec3 euler;
        Vec2 local;  // where on the canvas the tap lands
        int clicks;
    };
    const Row rows[] = {
        {"facing, on the button", {0, 0, 0}, {-50, 10}, 1},
        {"facing, beside it", {0, 0, 0}, {50, 10}, 0},
        {"turned, on the button", {0, 35, 0}, {-80, -30}, 1},
        {"turned, beside it", {0, 35, 0}, {20, -30}, 0},
    };
    for (const Row& row : rows) {
        canvasObject_->GetTransform().SetLocalEulerAngles(row.euler);
        clicks_ = 0;
        Tap(canvasObject_->GetTransform().TransformPoint({row.local, 0}));
        EXPECT_EQ(clicks_, row.clicks) << row.name;
    }
    // Without a camera that sees the point, nothing is hit.
    camera_->SetEnabled(false);
    clicks_ = 0;
    canvasObject_->GetTransform().SetLocalEulerAngles({0, 0, 0});
    const Vec3 s = Vec3(kWidth * 0.3f, kHeight * 0.5f, 0);
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
        FrameInput in;
        in.touches.push_back({0, {s.x, s.y}, {0, 0}, phase, 1});
        Input::Inject(in);
        engine_->StepFrames(1, 1.0f / 60.0f);
    }
    EXPECT_EQ(clicks_, 0);
}

TEST_F(SceneRendererTest, TheGlobesOwnFarSideIsLeftOutWithoutChangingThePicture) {
    // A sphere of radius 3 in 64 x 32 quads (4096 triangles), wound to face outwards, with a
    // colour per vertex so that any missing or extra triangle shows.
    auto sphere = std::make_shared<Mesh>("sphere");
    std::vector<Vec3> vertices;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;
    constexpr int kLon = 64, kLat = 32;
    for (int j = 0; j <= kLat; ++j)
        for (int i = 0; i <= kLon; ++i) {
            const float lat = glm::radians(-90.0f + 180.0f * j / kLat), lon = glm::radians(360.0f * i / kLon);
            vertices.push_back(3.0f * Vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)));
            colors.push_back({static_cast<float>(i) / kLon, static_cast<float>(j) / kLat, 0.5f, 1});
        }
    for (int j = 0; j < kLat; ++j)
        for (int i = 0; i < kLon; ++i) {
            const std::uint32_t a = j * (kLon + 1) + i, b = a + 1, c = a + kLon + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, b, d, a, d, c});
        }
    sphere->SetVertices(vertices);
    sphere->SetColors(colors);
    sphere->SetTriangles(triangles);
    auto* globe = AddMesh("globe", sphere, {0, 0, 0}, {1, 1, 1, 1});
    // Seen from the camera at z = -10; which winding faces outwards depends on the generator's
    // orientation, so the test draws both sides and lets depth keep the nearer one.
    globe->SharedMaterial()->state.cull = CullMode::Off;
    Draw();
    const std::vector<std::uint8_t> whole = frame_->Rgba();
    EXPECT_EQ(host_->Renderer().LastStats().occludedClusters, 0);

    host_->Renderer().SetOccluder(SceneRenderer::Occluder{{0, 0, 0}, 3});
    Draw();
    EXPECT_GT(host_->Renderer().LastStats().occludedClusters, 0);
    EXPECT_LT(host_->Renderer().LastStats().triangles, 4096);
    EXPECT_EQ(frame_->Rgba(), whole) << "only hidden triangles are left out";
}

TEST(PngWriterTest, WritesRowsTopDownAndRefusesBadInput) {
    const auto folder = std::filesystem::temp_directory_path() / ("zel-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Two rows, bottom first: red at the bottom, blue at the top.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::string error;
    ASSERT_TRUE(WritePng(folder / "a.png", 2, 2, pixels, &error)) << error;
    auto bytes = files::ReadAll(folder / "a.png");
    ASSERT_TRUE(bytes);
    auto texture = image::Decode(*bytes, true, &error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->GetPixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture->GetPixel(1, 1), (Color{0, 0, 1, 1}));
    EXPECT_FALSE(WritePng(folder / "b.png", 3, 2, pixels, &error));
    EXPECT_FALSE(std::filesystem::exists(folder / "b.png"));
    EXPECT_FALSE(WritePng(folder / "missing" / "c.png", 2, 2, pixels, &error));
    std::filesystem::remove_all(folder);
}

TEST(RenderHostTest, SafeAreaFollowsTheHostsSize) {
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    // A phone's notch and home bar, set before the host exists (as the native side or a test
    // would): the host's size gives the area.
    Screen::SetSafeAreaInsets({0, 20, 0, 44});
    std::string error;
    auto host = RenderHost::Create({false, 200, 320, "test"}, &error);
    ASSERT_TRUE(host) << error;
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 20, 200, 256}));
    host.reset();
    Screen::Reset();
}

TEST(RenderHostTest, AnOffScreenHostTurnsWithTheScreen) {
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    Screen::Reset();
    std::string error;
    auto host = RenderHost::Create({false, 120, 200, "test"}, &error);
    ASSERT_TRUE(host) << error;
    // A phone turned to landscape for a full-screen picture, and back.
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(host->Context().Width(), 200);
    EXPECT_EQ(host->Context().Height(), 120);
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 120);
    host->Render();
    auto frame = host->CaptureFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width(), 200);
    EXPECT_EQ(frame->Height(), 120);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(host->Context().Width(), 120);
    EXPECT_EQ(Screen::Height(), 200);
    // Once the host is gone the screen turns by itself.
    host.reset();
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::Width(), 200);
    Screen::Reset();
}

}  // namespace
}  // namespace zel::engine

namespace zel::engine {
namespace {

// A screen-space canvas on a layer with one full-screen image of the colour.
ui::Canvas* ColourCanvas(Engine& engine, const std::string& name, int layer, Color colour, Camera* camera) {
    GameObject* canvasObject = engine.CreateObject(name);
    canvasObject->SetLayer(layer);
    canvasObject->AddComponent<ui::RectTransform>();
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    if (camera) {
        canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
    }
    GameObject* imageObject = engine.CreateObject(name + " image");
    imageObject->SetLayer(layer);
    imageObject->GetTransform().SetParent(&canvasObject->GetTransform(), false);
    imageObject->AddComponent<ui::RectTransform>()->Stretch();
    imageObject->AddComponent<ui::Image>()->SetColor(colour);
    return canvas;
}

}  // namespace

// A canvas bound to a camera is drawn with that camera's pass, into its target, and only while the
// camera draws the canvas's layer; an overlay canvas is drawn over the screen.
TEST_F(SceneRendererTest, ACameraCanvasGoesWithItsCamerasPassAndItsCullingMask) {
    constexpr int kUiLayer = 5;
    GameObject* uiObject = engine_->CreateObject("UI camera");
    uiObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto* uiCamera = uiObject->AddComponent<Camera>();
    uiCamera->isOverlay = true;
    uiCamera->cullingMask = 1 << kUiLayer;
    camera_->overlayStack.emplace_back(uiCamera);
    ui::Canvas* canvas = ColourCanvas(*engine_, "camera canvas", kUiLayer, {0, 1, 0, 1}, uiCamera);
    Draw();
    EXPECT_GT(At(80, 60).g, 200);

    auto target = std::make_shared<RenderTexture>(kWidth, kHeight);
    camera_->targetTexture = target;
    Draw();
    auto captured = host_->CaptureRenderTexture(*target);
    ASSERT_TRUE(captured);
    EXPECT_GT(captured->GetPixel(80, 60).g, 0.8f) << "the canvas went into its camera's target";
    camera_->targetTexture = nullptr;

    uiCamera->cullingMask = 0;
    Draw();
    EXPECT_LT(At(80, 60).g, 50) << "hidden with its camera's mask, and not drawn over the screen instead";

    uiCamera->cullingMask = 1 << kUiLayer;
    canvas->renderMode = ui::RenderMode::ScreenSpaceOverlay;
    ColourCanvas(*engine_, "overlay canvas", 0, {1, 0, 0, 0.5f}, nullptr);
    Draw();
    EXPECT_GT(At(80, 60).r, 100) << "an overlay canvas is drawn over the screen";
}

}  // namespace zel::engine
