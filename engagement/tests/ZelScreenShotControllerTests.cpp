/*
 * Checks the screenshot controller at two levels: the camera passes collected for a frame, which
 * need no renderer, and the pixels of the picture a capture saves through an off-screen renderer.
 * A request signal starts a capture, which then runs over several frames of stepping and
 * rendering, and the controller reports its progress by signals that the fixture records in order.
 * The tests also check that cameras and state return to what they were. Signals and layers are
 * global, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engagement/ZelEngagementManagers.h"
#include "engine/ar/ARModule.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/testing/TempFolder.h"
#include "interaction/ZelModelsARScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/RenderQuery.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Makes a unit quad at the origin on the given layer. The mesh is built once and shared; the name
// is what the test later reads back from the passes.
MeshRenderer* Quad(const std::string& name, int layer) {
    static auto mesh = [] {
        auto m = std::make_shared<Mesh>("quad");
        m->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        m->SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }();
    GameObject* o = Objects::Create(name);
    o->SetLayer(layer);
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    return o->AddComponent<MeshRenderer>();
}

// Keeps the order of the draw items, so the comparisons check the drawing order as well as the
// content.
std::vector<std::string> Names(const CameraPass& pass) {
    std::vector<std::string> out;
    for (const DrawItem& item : pass.items) out.push_back(item.renderer->Name());
    return out;
}

}  // namespace

// Stacked over the scene's camera (as the AR scene's UI stacks it), the capture camera adds the
// interface and leaves the scene to the camera below: the scene is drawn once.
TEST(ZelScreenShotController, StackedCaptureCameraDrawsTheInterfaceOnlyAndNeverTheSceneAgain) {
    // Listeners left by an earlier test would otherwise hear the signals dispatched here.
    Signals::RemoveAllListeners();
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    const int uiLayer = LayerMask::NameToLayer("UI");
    const int earthLayer = LayerMask::Register("EarthLayer");
    ASSERT_GE(earthLayer, 0);

    GameObject* arCameraObject = Objects::Create("AR Camera");
    arCameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    Camera* arCamera = arCameraObject->AddComponent<Camera>();

    Camera* stacked = nullptr;
    // Stands in for the scene's UI controller: it receives the capture camera that the controller
    // hands out at scene start, and the test then stacks it by hand.
    struct Stacker {
        Camera** out;
        void OnSetUp(Camera* c) { *out = c; }
    } stacker{&stacked};
    Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().AddListener(&stacker, &Stacker::OnSetUp);

    // The controller sits where the AR camera does, so both look at the same quads and a
    // difference between the passes comes from the layers they draw.
    GameObject* controllerObject = Objects::Create("ScreenShotController");
    controllerObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto* controller = controllerObject->AddComponent<ZelScreenShotController>();
    // The object had no camera, so the controller must have made one by itself.
    ASSERT_NE(controller->uiCamera.Get(), nullptr);
    // The stacker has to be listening by now, because the controller sends its camera in answer to
    // this signal.
    Signals::Get<GameSceneHasStarted>().Dispatch();
    ASSERT_EQ(stacked, controller->uiCamera.Get());
    arCamera->overlayStack.emplace_back(stacked);

    // One quad for each kind of layer: the default one, the earth and the interface. The AR camera
    // draws the three of them, the capture camera just the last.
    Quad("model", 0);
    Quad("earth", earthLayer);
    Quad("button", uiLayer);

    RenderFrame frame;
    RenderQuery::Collect(frame);
    const auto passes = frame.Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].camera, arCamera);
    EXPECT_EQ(Names(passes[0]), (std::vector<std::string>{"model", "earth", "button"}));
    EXPECT_EQ(passes[1].camera, controller->uiCamera.Get());
    EXPECT_TRUE(passes[1].overlay);
    EXPECT_EQ(Names(passes[1]), (std::vector<std::string>{"button"})) << "the scene's layers are not drawn a second time";

    // A camera the object already has is taken as it is, and is narrowed the same way.
    GameObject* withCamera = Objects::Create("ScreenShotController with camera");
    Camera* own = withCamera->AddComponent<Camera>();
    auto* second = withCamera->AddComponent<ZelScreenShotController>();
    EXPECT_EQ(second->uiCamera.Get(), own);
    // Bit n of the mask stands for layer n, so a single set bit leaves nothing but the interface
    // layer.
    EXPECT_EQ(own->cullingMask, 1 << uiLayer);
    LayerMask::ResetForTesting();
    Signals::RemoveAllListeners();
}

// ---- Compositions through the renderer's frame capture ----

namespace {

// Channels run from 0 to 255 and are held as int, so a failed check prints numbers instead of
// characters.
struct Rgb {
    int r, g, b;
};

// An off-screen renderer over the scene (a red quad at x -2), the scene's interface (a green
// square in the middle of a canvas of the interface camera, stacked first on the main camera) and
// the capture-only QR panel (a blue square at the top right of a canvas of the capture camera, on
// the layer "ScreenShotUiLayer").
class CompositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Signals::RemoveAllListeners();
        // Work queued by an earlier test must not run within this engine.
        MainThreadQueue::Get().Clear();
        EngineConfig config;
        config.persistPreferences = false;
        // Captures are written under the data path, so each test finds its picture in its own
        // temporary folder.
        config.dataPath = folder.Path();
        config.clock = std::make_shared<ManualClock>();
        engine = std::make_unique<Engine>(config);
        // The screen has the size of the render target, so a screen point can serve directly as a
        // pixel position in the picture.
        Screen::SetSize(kWidth, kHeight);
        std::string error;
        host = RenderHost::Create({false, kWidth, kHeight, "test"}, &error);
        ASSERT_TRUE(host) << error;
        // The layers come first, since the camera masks below are built from their numbers.
        uiLayer = LayerMask::Register("UI");
        qrLayer = LayerMask::Register("ScreenShotUiLayer");

        GameObject* mainObject = Objects::Create("Main Camera");
        mainObject->SetTag("MainCamera");
        mainObject->GetTransform().SetLocalPosition({0, 0, -10});
        main = mainObject->AddComponent<Camera>();
        // The main camera draws everything except the two interface layers, so green or blue in a
        // picture must have come through another camera.
        main->cullingMask = ~((1 << uiLayer) | (1 << qrLayer));
        main->backgroundColor = {0, 0, 0, 1};
        GameObject* interfaceObject = Objects::Create("UI Camera");
        interfaceObject->GetTransform().SetLocalPosition({0, 0, -10});
        interface = interfaceObject->AddComponent<Camera>();
        interface->isOverlay = true;
        interface->cullingMask = 1 << uiLayer;
        main->overlayStack.emplace_back(interface);

        // The scene's UI controller stacks the capture camera on the main camera at scene start.
        Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().AddListener(this, &CompositionTest::Stack);
        GameObject* controllerObject = Objects::Create("ScreenShotController");
        controllerObject->GetTransform().SetLocalPosition({0, 0, -10});
        controller = controllerObject->AddComponent<ZelScreenShotController>();
        // The controller answers by handing out its camera, and Stack puts it above the interface
        // camera that is already on the main camera.
        Signals::Get<GameSceneHasStarted>().Dispatch();

        AddQuad("scene", {-2, 0, 0}, {1, 0, 0, 1}, 0);
        AddSquare("interface", interface, uiLayer, {0, 1, 0, 1}, kInterfaceAt);
        // The QR canvas needs the controller's camera, so it can be made only after the
        // controller.
        AddSquare("qr", controller->uiCamera.Get(), qrLayer, {0, 0, 1, 1}, kQrAt);
        Signals::Get<ScreenShotIsReadySignal>().AddListener(this, &CompositionTest::Ready);
        Signals::Get<RequestToShowOverlayScreenShotShareWindowSignal>().AddListener(this, &CompositionTest::ShareWindow);
        Signals::Get<ShowLoadingIndicatorSignal>().AddListener(this, &CompositionTest::Loading);
        Signals::Get<SetVisibilityForTopRightQRCodePanelSignal>().AddListener(this, &CompositionTest::QrPanel);
        Signals::Get<SetVisibilityForQuizMatchQrRowPanelSignal>().AddListener(this, &CompositionTest::QrRow);
    }
    void TearDown() override {
        // The renderer goes before the engine whose scene it draws. The listeners point at this
        // fixture and are dropped before it is destroyed.
        host.reset();
        engine.reset();
        Screen::Reset();
        LayerMask::ResetForTesting();
        Signals::RemoveAllListeners();
        MainThreadQueue::Get().Clear();
    }

    void Stack(Camera* c) { main->overlayStack.emplace_back(c); }
    void Ready(eScreenShotRequestType t) { events.push_back("ready:" + std::to_string(static_cast<int>(t))); }
    void ShareWindow(eScreenShotRequestType t) { events.push_back("share:" + std::to_string(static_cast<int>(t))); }
    // The flag is left out, so showing and hiding the indicator would both add the same entry.
    void Loading(bool) { events.push_back("loading"); }
    void QrPanel(bool on) { events.push_back(on ? "qr:on" : "qr:off"); }
    void QrRow(bool on) { events.push_back(on ? "row:on" : "row:off"); }

    // The quad is 2 units wide and high around its position, and its unlit material makes the
    // pixels equal to the given colour. The rotation lets it face a camera that is turned.
    void AddQuad(const std::string& name, Vec3 at, Color color, int layer, Quat rotation = math::Identity()) {
        auto mesh = std::make_shared<Mesh>("quad");
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        GameObject* o = Objects::Create(name);
        o->SetLayer(layer);
        o->GetTransform().SetLocalPosition(at);
        o->GetTransform().SetLocalRotation(rotation);
        o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto material = std::make_shared<Material>("Unlit/Color");
        material->color = color;
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    // A canvas of the camera with a 20-pixel square of the colour centred at the screen point.
    void AddSquare(const std::string& name, Camera* camera, int layer, Color color, Vec2 at) {
        GameObject* canvasObject = Objects::Create(name);
        canvasObject->SetLayer(layer);
        canvasObject->AddComponent<ui::RectTransform>();
        auto* canvas = canvasObject->AddComponent<ui::Canvas>();
        canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        GameObject* imageObject = Objects::Create(name + " image", &canvasObject->GetTransform());
        imageObject->SetLayer(layer);
        auto* rect = imageObject->AddComponent<ui::RectTransform>();
        // With both anchors in the lower left corner, the position counts from there as screen
        // points do. For {140, 100} and a size of 20 the square spans x 130 to 150 and y 90 to
        // 110.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta({20, 20});
        imageObject->AddComponent<ui::Image>()->SetColor(color);
    }
    // A frame of the engine, then what the app's loop draws.
    void Frame(float seconds = 1.0f / 60.0f) {
        // The step lets the controller advance and the render gives it a picture to take, so a
        // capture needs both to make progress.
        engine->StepFrames(1, seconds);
        host->Render();
    }
    // Runs frames until the ready signal for this type arrives, 90 at most. At 1/60 s each that is
    // 1.5 s, enough for the controller's wait of one second. Older events are cleared first, so an
    // earlier ready entry cannot end the loop. If none comes, the loop still ends and the caller's
    // checks fail.
    void Capture(eScreenShotRequestType type) {
        events.clear();
        Signals::Get<RequestScreenShotSignal>().Dispatch(type);
        for (int i = 0; i < 90 && events.end() == std::find(events.begin(), events.end(), "ready:" + std::to_string(static_cast<int>(type))); ++i)
            Frame();
    }
    // Gives null when no picture was saved, so callers assert on it before reading pixels.
    std::shared_ptr<Texture> Picture() {
        auto bytes = files::ReadAll(folder / "QuorvelScreenCapture.png");
        if (!bytes) return nullptr;
        // Colour type 2 in the header: RGB without alpha.
        EXPECT_EQ(static_cast<int>((*bytes)[25]), 2);
        return image::Decode(*bytes, true, nullptr);
    }
    static Rgb At(const Texture& t, Vec3 screen) {
        // Textures keep their rows bottom up, as screen points count them.
        const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
        const auto& p = t.Rgba();
        // Four bytes a pixel: in a picture 160 wide, {80, 60} gives (60 * 160 + 80) * 4 = 38720.
        // There is no range check, so the point has to lie inside the picture.
        const std::size_t i = (static_cast<std::size_t>(y) * t.Width() + x) * 4;
        return {p[i], p[i + 1], p[i + 2]};
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    // The two squares, 20 pixels wide around these points, do not touch, so each pixel read at a
    // centre belongs to one of them alone.
    static constexpr Vec2 kInterfaceAt{80, 60};
    static constexpr Vec2 kQrAt{140, 100};
    zel::engine::testing::TempFolder folder{"zel-screenshot"};
    std::unique_ptr<Engine> engine;
    std::shared_ptr<RenderHost> host;
    Camera* main = nullptr;
    Camera* interface = nullptr;
    ZelScreenShotController* controller = nullptr;
    int uiLayer = 0, qrLayer = 0;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(CompositionTest, ATurnTableCaptureHoldsTheSceneAndTheQrPanelButNotTheInterface) {
    Frame();
    Capture(eScreenShotRequestType::MainTurnTableScreenShot);
    auto picture = Picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), kWidth);
    EXPECT_EQ(At(*picture, main->WorldToScreenPoint({-2, 0, 0})).r, 255);
    // The red quad spans x -3 to -1 and leaves the middle of the screen to the black background,
    // so a green value of 0 means the interface was not drawn.
    EXPECT_EQ(At(*picture, {kInterfaceAt.x, kInterfaceAt.y, 0}).g, 0) << "no interface";
    EXPECT_EQ(At(*picture, {kQrAt.x, kQrAt.y, 0}).b, 255) << "the QR panel";
    // The panel is shown for the picture and hidden again before the loading indicator; the share
    // window follows the ready signal. The 0 is the value of the request type.
    EXPECT_EQ(events, (std::vector<std::string>{"qr:on", "qr:off", "loading", "ready:0", "share:0"}));
    EXPECT_EQ(interface->cullingMask, 1 << uiLayer) << "the interface camera draws the interface again";
    // What the capture changed has to be undone: the masks of both cameras, the target of the main
    // camera and the state. Otherwise the live screen would stay altered or the next request would
    // be refused.
    EXPECT_EQ(controller->uiCamera->cullingMask, ZelScreenShotController::IdleCullingMask());
    EXPECT_EQ(main->targetTexture, nullptr);
    EXPECT_EQ(controller->CurrentState(), ZelScreenShotController::State::Idle);
}

TEST_F(CompositionTest, AQuizCaptureKeepsTheInterfaceAndOpensNoShareWindow) {
    Frame();
    Capture(eScreenShotRequestType::MainChallengeQuizScreenShot);
    auto picture = Picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(At(*picture, main->WorldToScreenPoint({-2, 0, 0})).r, 255);
    EXPECT_EQ(At(*picture, {kInterfaceAt.x, kInterfaceAt.y, 0}).g, 255) << "the interface stays";
    EXPECT_EQ(At(*picture, {kQrAt.x, kQrAt.y, 0}).b, 255) << "the QR row";
    // A quiz capture switches the QR row instead of the top right panel, and the list ends at
    // ready because no share request follows.
    EXPECT_EQ(events, (std::vector<std::string>{"row:on", "row:off", "loading", "ready:1"}));
}

TEST_F(CompositionTest, AnArCaptureComposesTheArCameraWithTheCaptureCamera) {
    GameObject* origin = Objects::Create("AR Session Origin");
    origin->AddComponent<ar::ARSessionOrigin>();
    GameObject* arObject = Objects::Create("AR Camera", &origin->GetTransform());
    // The AR camera starts 100 units to the side, away from the red quad of the globe scene.
    arObject->GetTransform().SetLocalPosition({100, 0, -10});
    Camera* arCamera = arObject->AddComponent<Camera>();
    Objects::Create("ARManager")->AddComponent<ZelModelsARSceneARManager>();
    // A frame has to pass before the camera's place is read, since the AR session moves it.
    Frame();
    // The AR session places its camera: the model goes 10 units ahead of wherever it looks.
    const Transform& view = arCamera->GetGameObject().GetTransform();
    const Vec3 ahead = view.Position() + view.Forward() * 10.0f;
    AddQuad("model", ahead, {1, 1, 0, 1}, 0, view.Rotation());
    Frame();
    Capture(eScreenShotRequestType::ARTurnTableScreenShot);
    auto picture = Picture();
    ASSERT_TRUE(picture);
    const Rgb model = At(*picture, arCamera->WorldToScreenPoint(ahead));
    // The model is yellow, so red and green are both full, which neither the red scene quad nor
    // the green interface square would give.
    EXPECT_EQ(model.r, 255);
    EXPECT_EQ(model.g, 255);
    EXPECT_EQ(At(*picture, {kQrAt.x, kQrAt.y, 0}).b, 255) << "the QR panel over it";
    // This is where the main camera would show the red quad, so a red value of 0 tells that its
    // view is not in the picture.
    EXPECT_EQ(At(*picture, main->WorldToScreenPoint({-2, 0, 0})).r, 0) << "not the globe scene";
    EXPECT_TRUE(arCamera->overlayStack.empty()) << "the capture camera was stacked only for the capture";
    EXPECT_EQ(events.back(), "share:2");
}

// One capture at a time: a request while one is armed or waiting its second is refused.
TEST_F(CompositionTest, ARequestWhileACaptureRunsIsRefused) {
    Frame();
    LogCapture capture;
    Signals::Get<RequestScreenShotSignal>().Dispatch(eScreenShotRequestType::MainTurnTableScreenShot);
    // No frame has run since the first request, so this one meets a capture that is armed but not
    // yet taken.
    Signals::Get<RequestScreenShotSignal>().Dispatch(eScreenShotRequestType::MainChallengeQuizScreenShot);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "a screenshot request while one is under way is refused"), 1);
    // Two frames carry the capture from armed to waiting, the second state in which a request must
    // be refused.
    Frame();
    Frame();
    ASSERT_EQ(controller->CurrentState(), ZelScreenShotController::State::Waiting);
    Signals::Get<RequestScreenShotSignal>().Dispatch(eScreenShotRequestType::MainChallengeQuizScreenShot);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "a screenshot request while one is under way is refused"), 2);
    // 70 frames of 1/60 s are about 1.17 s, just past the one second of waiting.
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_EQ(controller->CurrentState(), ZelScreenShotController::State::Idle);
    // The refused requests were for a quiz capture, whose first effect would have been to show the
    // QR row.
    EXPECT_EQ(std::count(events.begin(), events.end(), "row:on"), 0) << "the refused requests changed nothing";
}

TEST_F(CompositionTest, WithoutARendererNothingIsCapturedAndTheCamerasAreRestored) {
    // Without the renderer the test steps the engine directly, because Frame would render through
    // the host.
    host.reset();
    LogCapture capture;
    Signals::Get<RequestScreenShotSignal>().Dispatch(eScreenShotRequestType::MainTurnTableScreenShot);
    for (int i = 0; i < 5; ++i) engine->StepFrames(1, 1.0f / 60.0f);
    EXPECT_TRUE(capture.Contains("no renderer runs"));
    EXPECT_TRUE(controller->LastCaptureFailed());
    EXPECT_FALSE(std::filesystem::exists(folder / "QuorvelScreenCapture.png"));
    // The panel was shown for the attempt and is hidden again, but no loading, ready or share
    // signal follows a failed capture.
    EXPECT_EQ(events, (std::vector<std::string>{"qr:on", "qr:off"}));
    EXPECT_EQ(interface->cullingMask, 1 << uiLayer);
    EXPECT_EQ(main->targetTexture, nullptr);
    // Idle after five frames shows that a failure skips the one second wait and leaves the
    // controller ready for another request.
    EXPECT_EQ(controller->CurrentState(), ZelScreenShotController::State::Idle);
}
