/*
 * Runs the AR models home window against a simulated AR session in a headless engine. The fixture
 * builds the session origin, camera, manager, UI controller and a window wired to bare buttons,
 * rows and tips, then steps one frame. Tests press buttons or invoke the manager's events
 * directly, then read the widgets' state and what a listener component recorded from the global
 * signals. The simulation and the stored camera setting are static state shared between tests, so
 * the fixture resets them before it builds anything.
 */
#include "ui/screens/ZelModelsARUIController.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"
#include "engine/testing/HeadlessEngine.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/tests/FrameTestSupport.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelModelsARScene.h"

namespace zel {
namespace {

using namespace engine;

// Hears what the window sends.
class WindowSignals : public Component {
public:
    std::vector<std::string> toasts, windows;
    int exits = 0, screenshots = 0;
    std::vector<ZelOverlayMessageWindowProperties> dialogs;
    // The signals are global, so this listener has to be in place before a test presses a button;
    // SetUp creates it ahead of the AR objects and the window.
    void OnCreated() override {
        Signals::Get<ShowToastMessagePanelSignal>().AddListener(this, &WindowSignals::Toast);
        Signals::Get<NavigateToCommonExitLoadingWindowSignal>().AddListener(this, &WindowSignals::Exit);
        Signals::Get<RequestScreenShotSignal>().AddListener(this, &WindowSignals::Screenshot);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(this, &WindowSignals::Dialog);
        Signals::Get<NavigateToWindowSignal>().AddListener(this, &WindowSignals::Window);
    }

private:
    void Toast(const std::string& t) { toasts.push_back(t); }
    void Exit() { ++exits; }
    // A request whose type has the value 2 adds 1 and any other type adds 100. A total of 1
    // therefore proves both that a single request came and that it had the expected type; one
    // wrong request would give 100.
    void Screenshot(eScreenShotRequestType type) { screenshots += static_cast<int>(type) == 2 ? 1 : 100; }
    // The properties arrive by reference and are stored by value, so a test can still read them
    // after the dispatch has returned.
    void Dialog(ZelOverlayMessageWindowProperties& p) { dialogs.push_back(p); }
    void Window(const std::string& id) { windows.push_back(id); }
};

// The AR session with a floor, the manager, the UI controller and the home window with its
// buttons, rows and tips.
class ARModelsHomeWindowTest : public zel::testing::FrameTest {
protected:
    void SetUp() override {
        zel::testing::FrameTest::SetUp();
        RegisterMessageDialogTemplateComponents(ui::UITemplateLibrary::Get());
        ar::ARSimulation::Reset();
        // This is a static member, and one of the tests sets it to Authorized. Without this line
        // the next test could start with the permission already granted.
        ZelModelsARSceneARManager::cameraSetting = eCameraAuthorizationSetting::NotDetermined;
        signals = Objects::Create("Signals")->AddComponent<WindowSignals>();
        GameObject* origin = Objects::Create("AR Session Origin");
        GameObject* cameraObject = Objects::Create("AR Camera", &origin->GetTransform());
        arCamera = cameraObject->AddComponent<Camera>();
        origin->AddComponent<ar::ARSessionOrigin>();
        planes = origin->AddComponent<ar::ARPlaneManager>();
        origin->AddComponent<ar::ARRaycastManager>();
        origin->AddComponent<ZelARPlaceOnPlane>();
        manager = Objects::Create("ARManager")->AddComponent<ZelModelsARSceneARManager>();
        controller = Objects::Create("UIController")->AddComponent<ZelModelsARUIController>();

        auto button = [](const char* name) { return Objects::Create(name)->AddComponent<ui::Button>(); };
        back = button("Back");
        reset = button("Reset");
        capture = button("Capture");
        help = button("Help");
        permission = button("Permission");
        permissionRow = Objects::Create("PermissionRow");
        tipsRow = Objects::Create("TipsRow");
        topBar = Objects::Create("TopBar");
        tipsText = Objects::Create("TipsText")->AddComponent<ui::Text>();
        tipsImage = Objects::Create("TipsImage")->AddComponent<ui::Image>();
        // The references are filled in inside the callback, so the window gets them as part of
        // being added and before the first frame below.
        window = Objects::Create("ARModels_Home_Window")->AddComponentWith<ZelARModelsHomeWindowController>([this](ZelARModelsHomeWindowController& w) {
            w.backToMainButton = back;
            w.resetButton = reset;
            w.screenCaptureButton = capture;
            w.helpButton = help;
            w.requestCameraPermissionButton = permission;
            w.requestCameraPermissionRow = permissionRow;
            w.tipsRow = tipsRow;
            w.topBarPanel = topBar;
            w.TipsText = tipsText;
            w.TipsImage = tipsImage;
            w.handSprite = hand;
            w.magnifyingSprite = magnifier;
        });
        // This frame counts towards the window's update counter: with the nine frames that the
        // tips test adds, it makes ten.
        Step();
    }
    void TearDown() override {
        ar::ARSimulation::Reset();
        zel::testing::FrameTest::TearDown();
    }

    WindowSignals* signals = nullptr;
    Camera* arCamera = nullptr;
    ar::ARPlaneManager* planes = nullptr;
    ZelModelsARSceneARManager* manager = nullptr;
    ZelModelsARUIController* controller = nullptr;
    ui::Button *back = nullptr, *reset = nullptr, *capture = nullptr, *help = nullptr, *permission = nullptr;
    GameObject *permissionRow = nullptr, *tipsRow = nullptr, *topBar = nullptr;
    ui::Text* tipsText = nullptr;
    ui::Image* tipsImage = nullptr;
    // Two separate sprite objects, because the tests compare pointers to tell which picture the
    // tips show.
    std::shared_ptr<Sprite> hand = std::make_shared<Sprite>(), magnifier = std::make_shared<Sprite>();
    ZelARModelsHomeWindowController* window = nullptr;
};

// The number of dots is the whole part of the argument modulo four: 0.5 gives none, 2.9 gives two
// because it is cut and not rounded, 3.0 gives three, and 4.2 becomes 4 and wraps to none. Padding
// keeps three characters after the base text in each case.
TEST(ARModelsHomeWindowTips, DotsGrowToThreeAtConstantWidth) {
    const std::string base = "正在侦测环境";
    const std::string dot = "\u22C5", space = "\u00A0";
    EXPECT_EQ(ZelARModelsHomeWindowController::DetectingTips(0.5f), base + space + space + space);
    EXPECT_EQ(ZelARModelsHomeWindowController::DetectingTips(2.9f), base + dot + dot + space);
    EXPECT_EQ(ZelARModelsHomeWindowController::DetectingTips(3.0f), base + dot + dot + dot);
    EXPECT_EQ(ZelARModelsHomeWindowController::DetectingTips(4.2f), base + space + space + space) << "and start again";
}

TEST_F(ARModelsHomeWindowTest, TheControllerStacksItsCamerasAndOpensTheHomeWindow) {
    // The frame is built over several steps, so the test waits for it before looking at the
    // windows or the camera stack.
    ASSERT_TRUE(headless->StepUntil([this] { return controller->HasInitialized(); }));
    EXPECT_EQ(signals->windows, (std::vector<std::string>{"ARModels_Home_Window"}));
    // The stacking order is checked only when the controller has a UI camera; the capture camera
    // below is checked either way.
    if (Camera* uiCamera = controller->uiCamera.Get()) {
        ASSERT_FALSE(arCamera->overlayStack.empty());
        EXPECT_EQ(arCamera->overlayStack.front().Get(), uiCamera) << "the UI camera draws over the AR camera";
    }
    auto* captureCamera = Objects::Create("CaptureCamera")->AddComponent<Camera>();
    Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().Dispatch(captureCamera);
    ASSERT_FALSE(arCamera->overlayStack.empty());
    // The capture camera must come last in the stack, behind the UI camera checked at the front,
    // and it must have been turned into an overlay camera.
    EXPECT_EQ(arCamera->overlayStack.back().Get(), captureCamera);
    EXPECT_TRUE(captureCamera->isOverlay);
}

// The tips are refreshed when the update counter reaches a multiple of ten. SetUp's frame plus
// nine gives 10, the plane is then added, nine more frames give 19 with the old tip still showing,
// and one more gives 20, where the tip changes.
TEST_F(ARModelsHomeWindowTest, TipsChangeEveryTenthFrameFromSearchingToTapping) {
    EXPECT_FALSE(tipsRow->IsActiveSelf()) << "hidden until the permission is known";
    EXPECT_FALSE(permissionRow->IsActiveSelf());
    Step(9);
    ASSERT_EQ(window->updateCounter % 10, 0u);
    // A search that is allowed to match only at position 0 works as a test for the prefix. The
    // dots after it depend on the time, so the whole string is not compared.
    EXPECT_EQ(tipsText->GetText().rfind("正在侦测环境", 0), 0u);
    EXPECT_EQ(tipsImage->GetSprite(), magnifier);
    // A square plane with sides of 2, centred one unit below the origin and one unit along z.
    ar::ARSimulation::AddPlane({{{0, -1, 1}, math::Identity()}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}});
    Step(9);
    EXPECT_EQ(tipsImage->GetSprite(), magnifier) << "not before the tenth frame";
    Step();
    EXPECT_EQ(tipsText->GetText(), "点击黄色区域可以放置模型");
    EXPECT_EQ(tipsImage->GetSprite(), hand);
}

TEST_F(ARModelsHomeWindowTest, PermissionRowsFollowTheAnswerAndResetShowsTipsOnlyWhenAuthorized) {
    reset->Press();
    EXPECT_FALSE(tipsRow->IsActiveSelf()) << "never answered: the tips stay hidden after a reset";
    // The event is invoked by hand, so the window's reaction can be tested without a real
    // permission request.
    ZelModelsARSceneARManager::onCameraSettingReceivedEvent.Invoke(eCameraAuthorizationSetting::Denied);
    EXPECT_TRUE(permissionRow->IsActiveSelf());
    EXPECT_FALSE(tipsRow->IsActiveSelf());
    // Invoking the event only tells its listeners, so the stored setting is written as well, to
    // agree with the answer being announced.
    ZelModelsARSceneARManager::cameraSetting = eCameraAuthorizationSetting::Authorized;
    ZelModelsARSceneARManager::onCameraSettingReceivedEvent.Invoke(eCameraAuthorizationSetting::Authorized);
    EXPECT_FALSE(permissionRow->IsActiveSelf());
    EXPECT_TRUE(tipsRow->IsActiveSelf());
    // Stands for a model having been placed, without a tap or a raycast against a plane.
    manager->arPlaceOnPlane()->modelPlacedEvent.Invoke();
    EXPECT_FALSE(tipsRow->IsActiveSelf()) << "placing hides the tips";
    reset->Press();
    EXPECT_TRUE(tipsRow->IsActiveSelf());
    // After a reset the planes must be detected again, so that a new model can be placed.
    EXPECT_TRUE(planes->IsEnabled());
}

// Back comes last because it hides the top bar and turns the plane manager off, which would change
// the scene for the other buttons.
TEST_F(ARModelsHomeWindowTest, ButtonsBackScreenshotAndHelp) {
    capture->Press();
    EXPECT_EQ(signals->screenshots, 1);
    help->Press();
    // An assertion that stops the test, because the lines below index the first dialog.
    ASSERT_EQ(signals->dialogs.size(), 1u);
    EXPECT_EQ(signals->dialogs[0].style, ZelOverlayMessageWindowProperties::OneButton);
    EXPECT_EQ(signals->dialogs[0].textAnchorStyle, TextAnchor::MiddleLeft);
    EXPECT_EQ(signals->dialogs[0].message.rfind("<b><color=#FFDD99>AR 模式小提示</color></b>：\n\n➊\u2009尽量", 0), 0u);
    back->Press();
    EXPECT_EQ(signals->exits, 1);
    EXPECT_FALSE(topBar->IsActiveSelf());
    EXPECT_FALSE(planes->IsEnabled());
}

}  // namespace
}  // namespace zel
