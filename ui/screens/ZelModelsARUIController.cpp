/*
 * Ties the AR scene manager to the controls on screen. Once the root frame is ready, the
 * controller lays the UI camera over the AR camera and asks by signal for the home window, which
 * is made from a template if the frame has no such screen. The window binds its buttons once,
 * subscribes at its start to placement, camera permission and share events, and refreshes its tip
 * from the number of detected planes. Going back stops detection and removes the placed model
 * before the exit signal, which the controller answers with a loading window or a direct scene
 * load.
 */
#include "ui/screens/ZelModelsARUIController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "frame/ZelConstants.h"
#include "frame/ZelGameInstance.h"
#include "interaction/ZelModelsARScene.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/UIProperties.h"

namespace zel {

using namespace engine;

namespace {
const std::string kHomeWindow = "ARModels_Home_Window";
const std::string kExitLoadingWindow = "Common_ExitOffSceneLoading_Window";
}  // namespace

// ---- controller ---------------------------------------------------------------------------------

ZelModelsARUIController::ZelModelsARUIController() {
    phoneUISettings = "Phone_ARModelsUISettings";
    padUISettings = "Pad_ARModelsUISettings";
}

void ZelModelsARUIController::AddListeners() {
    ZelUIController::AddListeners();
    Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().AddListener(this, &ZelModelsARUIController::OnScreenShotControllerSetUp);
    Signals::Get<NavigateToCommonExitLoadingWindowSignal>().AddListener(this, &ZelModelsARUIController::OnNavigateToCommonExitLoadingWindow);
}

// Does nothing without an AR manager or its camera, and refuses the AR camera itself, which would
// otherwise become an overlay in its own stack. The append does not look for an earlier entry, so
// a camera should be passed here once.
void ZelModelsARUIController::StackOnARCamera(Camera* camera) {
    ZelModelsARSceneARManager* ar = ZelModelsARSceneARManager::Instance;
    Camera* arCamera = ar ? ar->arCamera() : nullptr;
    if (!arCamera || !camera || camera == arCamera) return;
    camera->isOverlay = true;
    arCamera->overlayStack.emplace_back(camera);
}

void ZelModelsARUIController::OnScreenShotControllerSetUp(Camera* camera) { StackOnARCamera(camera); }

void ZelModelsARUIController::OnStartRootUIFrameReady() {
    StackOnARCamera(uiCamera.Get());
    // Set before the signal goes out, so code that runs during the dispatch already gets true from
    // HasInitialized().
    rootUiIsReady = true;
    Signals::Get<NavigateToWindowSignal>().Dispatch(kHomeWindow);
}

void ZelModelsARUIController::OnNavigateToWindow(const std::string& universalId) {
    UIFrame* frame = RootFrame();
    if (!frame) return;
    // A window the frame has no screen for yet is made from its template under the frame.
    if (!frame->IsScreenRegistered(UIFrameExtensions::DeviceSpecificId(universalId))) {
        // Templates are looked up by the universal id, while the frame knows its screens by the id
        // with the device prefix. A window made here returns early and skips the base class's
        // navigation; an id with no template falls through to it.
        TemplateRegistry& templates = Engine::Get().Templates();
        if (templates.Has(universalId)) {
            templates.Instantiate(universalId, &frame->GetTransform());
            return;
        }
    }
    ZelUIController::OnNavigateToWindow(universalId);
}

void ZelModelsARUIController::OnNavigateToCommonExitLoadingWindow() {
    UIFrame* frame = RootFrame();
    // Tested beforehand because OnNavigateToWindow returns nothing that would tell whether a
    // window could be opened. Either source is enough: a template to make the window from, or a
    // screen already in the frame.
    const bool hasWindow = Engine::Get().Templates().Has(kExitLoadingWindow) ||
                           (frame && frame->IsScreenRegistered(UIFrameExtensions::DeviceSpecificId(kExitLoadingWindow)));
    if (hasWindow) {
        OnNavigateToWindow(kExitLoadingWindow);
        return;
    }
    // Without the loading window the way back still works: the globe scene loads at once.
    Log::Info("[ZelModelsARUIController] no exit loading window; loading '" + ZelConstants::kMainSceneName + "'");
    if (ZelGameInstance* game = ZelGameInstance::Instance) game->LoadSceneSingle(ZelConstants::kMainSceneName);
}

// ---- home window --------------------------------------------------------------------------------

std::string ZelARModelsHomeWindowController::DetectingTips(float seconds) {
    // The clamp keeps k in 0..3, since % gives a negative result for a negative number. For
    // example, 6.7 seconds floors to 6, so k is 2 and the text gets two dots and one no-break
    // space; at 8 seconds k is 0 again.
    const int k = static_cast<int>(std::floor(std::max(seconds, 0.0f))) % 4;
    std::string text = "正在侦测环境";
    for (int i = 0; i < k; ++i) text += "\u22C5";
    for (int i = k; i < 3; ++i) text += "\u00A0";
    return text;
}

void ZelARModelsHomeWindowController::SetShown(const WeakRef<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void ZelARModelsHomeWindowController::ShowToast(const std::string& text) { Signals::Get<ShowToastMessagePanelSignal>().Dispatch(text); }

void ZelARModelsHomeWindowController::AddListeners() {
    ZelWindowController::AddListeners();
    BindParts();
}

void ZelARModelsHomeWindowController::OnPropertiesSet() {
    ZelWindowController::OnPropertiesSet();
    BindParts();
}

void ZelARModelsHomeWindowController::BindParts() {
    // backToMainButton stands for the whole set of parts: while it is empty, bound_ stays false
    // and the next call from AddListeners or OnPropertiesSet tries again. Once bound, later
    // showings return here, so no click handler is added twice and the rows are not hidden again.
    if (bound_ || !backToMainButton) return;
    bound_ = true;
    if (ui::Button* b = backToMainButton.Get()) b->onClick.AddListener(this, &ZelARModelsHomeWindowController::OnBackToMain);
    if (ui::Button* b = resetButton.Get()) b->onClick.AddListener(this, &ZelARModelsHomeWindowController::OnReset);
    if (ui::Button* b = screenCaptureButton.Get()) b->onClick.AddListener(this, &ZelARModelsHomeWindowController::OnScreenCapture);
    if (ui::Button* b = helpButton.Get()) b->onClick.AddListener(this, &ZelARModelsHomeWindowController::OnHelp);
    if (ui::Button* b = requestCameraPermissionButton.Get())
        b->onClick.AddListener(this, &ZelARModelsHomeWindowController::OnRequestCameraPermission);
    // Neither row shows before the permission is known.
    SetShown(requestCameraPermissionRow, false);
    SetShown(tipsRow, false);
}

void ZelARModelsHomeWindowController::OnStarted() { RegisterEvents(); }

void ZelARModelsHomeWindowController::RegisterEvents() {
    // Guards against double subscription. The AR manager and its plane placer have to exist by the
    // first call, because later calls return here and do not look for them again. The camera
    // setting event is static and needs no instance.
    if (registered_) return;
    registered_ = true;
    const auto& services = engine::Services::Get<ZelARModelsHomeWindowServices>();
    if (services.shareSucceededEvent) services.shareSucceededEvent->AddListener(this, &ZelARModelsHomeWindowController::OnWechatShareSucceeded);
    if (services.shareFailedEvent) services.shareFailedEvent->AddListener(this, &ZelARModelsHomeWindowController::OnWechatShareFailed);
    if (ZelModelsARSceneARManager* ar = ZelModelsARSceneARManager::Instance)
        if (ZelARPlaceOnPlane* place = ar->arPlaceOnPlane()) place->modelPlacedEvent.AddListener(this, &ZelARModelsHomeWindowController::OnModelPlaced);
    ZelModelsARSceneARManager::onCameraSettingReceivedEvent.AddListener(this, &ZelARModelsHomeWindowController::OnCameraSettingReceived);
}


void ZelARModelsHomeWindowController::OnFrame() {
    ZelModelsARSceneARManager* ar = ZelModelsARSceneARManager::Instance;
    ar::ARPlaneManager* planes = ar ? ar->arPlaneManager() : nullptr;
    if (!planes) return;
    // The counter advances only while there is a plane manager, and the tip is refreshed on every
    // tenth count (10, 20, 30), not on each frame.
    if (++updateCounter % 10 != 0) return;
    const bool found = planes->trackablesCount() > 0;
    // With at least one plane the tip asks for a tap on the yellow area; before that it shows the
    // animated detecting text. The dots follow game time rather than the counter, so their pace
    // does not depend on the frame rate.
    if (ui::Text* text = TipsText.Get()) text->SetText(found ? "点击黄色区域可以放置模型" : DetectingTips(Time::GameTime()));
    const std::shared_ptr<Sprite>& sprite = found ? handSprite : magnifyingSprite;
    if (ui::Image* image = TipsImage.Get(); image && sprite) image->SetSprite(sprite);
}

// The bars and rows are hidden first, so the window's own controls are out of the way when the
// exit window opens. Detection stops before the model is destroyed, and the exit signal is sent
// even if there is no AR manager.
void ZelARModelsHomeWindowController::OnBackToMain() {
    SetShown(topBarPanel, false);
    SetShown(bottomBarPanel, false);
    SetShown(requestCameraPermissionRow, false);
    SetShown(tipsRow, false);
    if (ZelModelsARSceneARManager* ar = ZelModelsARSceneARManager::Instance) {
        ar->StopDepthAndPlaneDetection();
        ar->DestroySpawn();
    }
    Signals::Get<NavigateToCommonExitLoadingWindowSignal>().Dispatch();
}

// Removes the placed model and starts plane detection again, then brings back the tips that
// OnModelPlaced hid. Without camera permission the tips row is left as it is, since no plane could
// be found.
void ZelARModelsHomeWindowController::OnReset() {
    if (ZelModelsARSceneARManager* ar = ZelModelsARSceneARManager::Instance) {
        ar->DestroySpawn();
        ar->ResumeDepthAndPlaneDetection();
    }
    if (ZelModelsARSceneARManager::cameraSetting == eCameraAuthorizationSetting::Authorized) SetShown(tipsRow, true);
}

void ZelARModelsHomeWindowController::OnScreenCapture() {
    // ARTurnTableScreenShot.
    Signals::Get<RequestScreenShotSignal>().Dispatch(static_cast<eScreenShotRequestType>(2));
}

void ZelARModelsHomeWindowController::OnHelp() {
    ZelOverlayMessageWindowBuilder()
        .SetMessage(kHelpMessage)
        .SetStyle(ZelOverlayMessageWindowProperties::OneButton)
        .SetAnchor(TextAnchor::MiddleLeft)
        .DispatchSignal();
}

// The callback is tested first because calling an empty std::function throws.
void ZelARModelsHomeWindowController::OnRequestCameraPermission() {
    if (const auto& settings = engine::Services::Get<ZelARModelsHomeWindowServices>().goToDeviceSettings) settings();
}

// The tips stay hidden until OnReset or another Authorized setting shows them.
void ZelARModelsHomeWindowController::OnModelPlaced() { SetShown(tipsRow, false); }

void ZelARModelsHomeWindowController::OnCameraSettingReceived(eCameraAuthorizationSetting setting) {
    switch (setting) {
        case eCameraAuthorizationSetting::Authorized:
            SetShown(requestCameraPermissionRow, false);
            SetShown(tipsRow, true);
            break;
        // Shows the row whose button leads to the device settings through
        // OnRequestCameraPermission.
        case eCameraAuthorizationSetting::Denied:
            SetShown(requestCameraPermissionRow, true);
            break;
        // No answer yet: both rows keep their state, which is hidden after BindParts.
        case eCameraAuthorizationSetting::NotDetermined:
            break;
    }
}

// The strings are the names templates use, so changing one breaks the templates that set it. Note
// that "tipsText" and "tipsImage" differ in case from the members they fill.
void ZelARModelsHomeWindowController::DescribeProperties(ui::UIProperties<ZelARModelsHomeWindowController>& p) {
    using C = ZelARModelsHomeWindowController;
    ZelWindowController<>::DescribeProperties(p);
    p.Ref("backToMainButton", &C::backToMainButton).Ref("resetButton", &C::resetButton).Ref("screenCaptureButton", &C::screenCaptureButton);
    p.Ref("helpButton", &C::helpButton).Ref("requestCameraPermissionRow", &C::requestCameraPermissionRow);
    p.Ref("requestCameraPermissionButton", &C::requestCameraPermissionButton).Ref("tipsText", &C::TipsText).Ref("tipsImage", &C::TipsImage);
    p.Ref("topBarPanel", &C::topBarPanel).Ref("bottomBarPanel", &C::bottomBarPanel).Ref("tipsRow", &C::tipsRow);
    p.Field("handSprite", &C::handSprite).Field("magnifyingSprite", &C::magnifyingSprite);
}

void RegisterARModelsTemplateComponents(ui::UITemplateLibrary& library) {
    ui::RegisterUIComponent<ZelARModelsHomeWindowController>(library, "ZelARModelsHomeWindowController");
}

}  // namespace zel
