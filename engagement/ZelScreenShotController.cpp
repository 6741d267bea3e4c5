/*
 * Composes a screenshot from several cameras in one render texture, writes it as a PNG and
 * announces it. A request moves the state from Idle to Armed: PreSetUp picks the cameras and shows
 * a QR panel, and TakeScreenshot redirects the first camera into the target. OnFrame has the
 * target read in a later frame, after which the cameras are restored; success leads through
 * Waiting and ReadyRoutine back to Idle, failure straight to Idle. Restoring relies on what was
 * saved while arming, so only one capture may run at a time.
 */
#include "engagement/ZelScreenShotController.h"

#include <algorithm>

#include "engine/assets/AssetDelivery.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "frame/ZelConstants.h"
#include "frame/ZelDeviceManager.h"
#include "interaction/ZelModelsARScene.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"

namespace zel {

using namespace zel::engine;

namespace {

bool InStack(const Camera& base, const Camera* camera) {
    // Dead weak references compare as null, so the caller must pass a live camera or a dead entry
    // would match.
    return std::any_of(base.overlayStack.begin(), base.overlayStack.end(), [&](const WeakRef<Camera>& c) { return c.Get() == camera; });
}

}  // namespace

int ZelScreenShotController::IdleCullingMask() { return LayerMask::GetMask({"UI"}); }

int ZelScreenShotController::CaptureCullingMask() {
    // The second layer is in this mask and not in the idle one, so this camera draws what lies on
    // it during a capture only.
    LayerMask::Register("ScreenShotUiLayer");
    return LayerMask::GetMask({"UI", "ScreenShotUiLayer"});
}

void ZelScreenShotController::OnCreated() {
    Camera* own = GetGameObject().GetComponent<Camera>();
    if (!own) {
        // An overlay for what a screenshot adds (the UI layer); drawing the world from here, the
        // globe's centre, would show the far side's globe items around the globe.
        own = GetGameObject().AddComponentWith<Camera>([](Camera& c) {
            c.isOverlay = true;
            c.cullingMask = 1 << LayerMask::Register("UI");
        });
    }
    // Stacked over a scene camera, the capture camera must not draw the scene a second time: between
    // captures it draws the interface layer only.
    own->cullingMask = IdleCullingMask();
    // Serves captures until the settings have loaded, and for good if no frame is built or the
    // frame has no UICamera.
    uiCamera = own;
    AddListeners();
    const std::string key = ZelDeviceManager::IsPad ? padScreenshotSettings : phoneScreenshotSettings;
    if (!key.empty() && AssetDelivery::Get().Exists(key, AssetType::Text)) {
        // Loading may finish after this component is gone; the weak reference turns the late call
        // into nothing.
        WeakRef<ZelScreenShotController> self(this);
        settingsHandle_ = AssetDelivery::Get().LoadAsset<TextAsset>(key);
        settingsHandle_.Completed([self](const AssetHandle<TextAsset>& done) {
            if (ZelScreenShotController* c = self.Get()) c->CompletedLoadingUISettings(done);
        });
    }
}

void ZelScreenShotController::OnStarted() {
    // The component is passed as an argument because a coroutine keeps its parameters but not the
    // captures of its lambda, which is destroyed once this statement ends. The wait has no limit:
    // as long as no frame is built, OnStartRootUIFrameReady is not called.
    StartRoutineWhenActive([](ZelScreenShotController* self) -> Routine {
        while (!self->rootUIFrame) co_await NextFrame();
        self->OnStartRootUIFrameReady();
    }(this));
}

void ZelScreenShotController::OnDestroyed() {
    settingsHandle_.Release();
    // Only while Armed is the base camera still redirected into target_; in the later states
    // RestoreCameras has already run.
    if (state_ == State::Armed) RestoreCameras();
    RemoveListeners();
}

void ZelScreenShotController::AddListeners() {
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelScreenShotController::UpdateOnGameSceneStarted);
    Signals::Get<RequestScreenShotSignal>().AddListener(this, &ZelScreenShotController::OnRequestScreenShot);
    Signals::Get<SetVisibilityForTopRightQRCodePanelSignal>().AddListener(this, &ZelScreenShotController::OnSetVisibilityForTopRightQRCodePanel);
    Signals::Get<SetVisibilityForQuizMatchQrRowPanelSignal>().AddListener(this, &ZelScreenShotController::OnSetVisibilityForQuizMatchQrRowPanel);
    Signals::Get<RequestToShowOverlayScreenShotShareWindowSignal>().AddListener(this, &ZelScreenShotController::OnShowOverlayScreenShotShareWindow);
    Signals::Get<RequestToHideOverlayScreenShotShareWindowSignal>().AddListener(this, &ZelScreenShotController::OnHideOverlayScreenShotShareWindow);
}

void ZelScreenShotController::RemoveListeners() {
    Signals::Get<GameSceneHasStarted>().RemoveListener(this, &ZelScreenShotController::UpdateOnGameSceneStarted);
    Signals::Get<RequestScreenShotSignal>().RemoveListener(this, &ZelScreenShotController::OnRequestScreenShot);
    Signals::Get<SetVisibilityForTopRightQRCodePanelSignal>().RemoveListener(this, &ZelScreenShotController::OnSetVisibilityForTopRightQRCodePanel);
    Signals::Get<SetVisibilityForQuizMatchQrRowPanelSignal>().RemoveListener(this, &ZelScreenShotController::OnSetVisibilityForQuizMatchQrRowPanel);
    Signals::Get<RequestToShowOverlayScreenShotShareWindowSignal>().RemoveListener(this, &ZelScreenShotController::OnShowOverlayScreenShotShareWindow);
    Signals::Get<RequestToHideOverlayScreenShotShareWindowSignal>().RemoveListener(this, &ZelScreenShotController::OnHideOverlayScreenShotShareWindow);
}

void ZelScreenShotController::CompletedLoadingUISettings(const AssetHandle<TextAsset>& result) {
    std::shared_ptr<TextAsset> asset = result.Result();
    if (!asset) {
        Log::Warning("[ZelScreenShotController] the capture frame's settings did not load; captures use the controller's own camera");
        return;
    }
    std::string error;
    std::shared_ptr<UISettings> settings = UISettings::FromJson(asset->Text(), asset->name, &error);
    UIFrame* frame = settings ? settings->CreateUIInstance(true, &GetGameObject().GetTransform()) : nullptr;
    if (!frame) {
        Log::Warning("[ZelScreenShotController] the capture frame was not built" + (error.empty() ? std::string() : ": " + error));
        return;
    }
    rootUIFrame = frame;
    if (Transform* camera = frame->GetTransform().Find("UICamera"))
        if (Camera* c = camera->GetGameObject().GetComponent<Camera>()) {
            c->cullingMask = IdleCullingMask();
            uiCamera = c;
        }
    if (ui::Canvas* canvas = frame->MainCanvas()) {
        rootUICanvas = canvas;
        canvas->worldCamera = uiCamera.Get();
    }
}

void ZelScreenShotController::UpdateOnGameSceneStarted() {
    Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().Dispatch(uiCamera.Get());
}

// ---- Capture ----

Camera* ZelScreenShotController::SceneInterfaceCamera() const {
    Camera* main = Camera::Main();
    if (!main) return nullptr;
    // The first live camera in the stack other than the capture camera counts as the scene's
    // interface. The capture camera may be stacked there too, and without the check it could be
    // picked and hidden during its own capture.
    for (const auto& c : main->overlayStack)
        if (Camera* camera = c.Get(); camera && camera != uiCamera.Get()) return camera;
    return nullptr;
}

void ZelScreenShotController::OnRequestScreenShot(eScreenShotRequestType type) {
    // Armed and Waiting both refuse. A second PreSetUp while Armed could save the already zeroed
    // mask of the interface camera, and PostSetUp would then leave the interface invisible.
    if (state_ != State::Idle) {
        Log::Warning("[ZelScreenShotController] a screenshot request while one is under way is refused");
        return;
    }
    if (!uiCamera) return;
    currentRequestType = type;
    PreSetUp(type);
    TakeScreenshot(Screen::Width(), Screen::Height());
}

void ZelScreenShotController::PreSetUp(eScreenShotRequestType type) {
    screenShotCamerasForComposition.clear();
    uiCamera->cullingMask = CaptureCullingMask();
    Camera* main = Camera::Main();
    Camera* interface = SceneInterfaceCamera();
    auto hideInterface = [&] {
        if (!interface) return;
        hiddenInterfaceCamera_ = interface;
        hiddenInterfaceMask_ = interface->cullingMask;
        // The camera stays in the main camera's stack and would be drawn into the target along
        // with it; an empty mask leaves it nothing to draw. PostSetUp puts the saved mask back.
        interface->cullingMask = 0;
    };
    switch (type) {
        // The order of the list matters: the first live entry becomes the base and the rest are
        // stacked on it, so the capture camera comes last and lies over the scene.
        case eScreenShotRequestType::MainTurnTableScreenShot:
            if (main) screenShotCamerasForComposition.push_back(main);
            screenShotCamerasForComposition.push_back(uiCamera);
            hideInterface();
            Signals::Get<SetVisibilityForTopRightQRCodePanelSignal>().Dispatch(true);
            break;
        case eScreenShotRequestType::MainChallengeQuizScreenShot:
            if (main) screenShotCamerasForComposition.push_back(main);
            // Here the interface belongs in the picture, so its camera joins the composition
            // instead of being hidden.
            if (interface) screenShotCamerasForComposition.push_back(interface);
            screenShotCamerasForComposition.push_back(uiCamera);
            Signals::Get<SetVisibilityForQuizMatchQrRowPanelSignal>().Dispatch(true);
            break;
        case eScreenShotRequestType::ARTurnTableScreenShot: {
            hideInterface();
            ZelModelsARSceneARManager* ar = ZelModelsARSceneARManager::Instance;
            if (ar && ar->arCamera()) screenShotCamerasForComposition.push_back(ar->arCamera());
            screenShotCamerasForComposition.push_back(uiCamera);
            Signals::Get<SetVisibilityForTopRightQRCodePanelSignal>().Dispatch(true);
            break;
        }
    }
}

void ZelScreenShotController::TakeScreenshot(int width, int height) {
    // The composition draws into one target: its first camera as the base, the others stacked on
    // it in order (those not stacked there yet only for this capture).
    target_ = std::make_shared<RenderTexture>(width, height, 16);
    target_->name = "ScreenShotTarget";
    addedOverlays_.clear();
    Camera* base = nullptr;
    for (const auto& c : screenShotCamerasForComposition) {
        Camera* camera = c.Get();
        if (!camera) continue;
        if (!base) {
            base = camera;
            continue;
        }
        // For the quiz the list is main, interface, uiCamera: main is the base, the interface
        // camera already sits in its stack, and uiCamera is pushed only if it is not there yet.
        // Recording just the pushed ones lets RestoreCameras leave the scene's own stacking alone.
        if (camera != base && !InStack(*base, camera)) {
            base->overlayStack.push_back(camera);
            addedOverlays_.push_back(camera);
        }
    }
    base_ = base;
    lastCaptureFailed_ = false;
    if (base) {
        basePreviousTarget_ = base->targetTexture;
        base->targetTexture = target_;
    }
    bTakeScreenshotOnNextFrame = true;
    state_ = State::Armed;
    // Armed in frame 100, the target is first read in frame 101.
    armedFrame_ = Time::FrameCount();
    framesWaited_ = 0;
    FrameCapture::RequestDraw();
}

void ZelScreenShotController::OnFrame() {
    // The frame the capture was armed in has been drawn once a later frame runs.
    if (bTakeScreenshotOnNextFrame && Time::FrameCount() > armedFrame_) OnEndFrameRendering();
}

void ZelScreenShotController::OnEndFrameRendering() {
    std::shared_ptr<IFrameCapture> capture = FrameCapture::Get();
    std::shared_ptr<Texture> picture = capture && target_ ? capture->CaptureRenderTexture(*target_) : nullptr;
    // An empty target gets more frames to be drawn: with a limit of 3, the first two misses ask
    // for another draw and the third gives up. Without a renderer there is nothing to wait for, so
    // the capture fails at once.
    if (!picture && capture && ++framesWaited_ < kMaxFramesToDraw) {
        FrameCapture::RequestDraw();
        return;
    }
    bTakeScreenshotOnNextFrame = false;
    const eScreenShotRequestType type = currentRequestType;
    bool written = false;
    if (picture) {
        std::string error;
        // The pixels are RGBA but only RGB is written, so alpha left by the cameras cannot make
        // the picture see-through.
        written = WritePng(ZelConstants::GetScreenCaptureImageFullPath(), picture->Width(), picture->Height(), picture->Rgba(), &error,
                           PngChannels::Rgb);
        if (!written) Log::Warning("[ZelScreenShotController] the screenshot was not written: " + error);
    } else {
        Log::Warning(capture ? "[ZelScreenShotController] the cameras drew nothing to capture"
                             : "[ZelScreenShotController] no renderer runs: there is nothing to capture");
    }
    RestoreCameras();
    if (type == eScreenShotRequestType::MainChallengeQuizScreenShot)
        Signals::Get<SetVisibilityForQuizMatchQrRowPanelSignal>().Dispatch(false);
    else
        Signals::Get<SetVisibilityForTopRightQRCodePanelSignal>().Dispatch(false);
    PostSetUp(type);
    if (!written) {
        lastCaptureFailed_ = true;
        // A failed capture sends neither the render-completed nor the ready signal and allows a
        // new request at once.
        state_ = State::Idle;
        return;
    }
    // The state is still Armed during this dispatch, so a listener that asks for another
    // screenshot here is refused.
    Signals::Get<ScreenShotRenderCompletedSignal>().Dispatch(type);
    state_ = State::Waiting;
    StartRoutineWhenActive(ReadyRoutine(type));
}

void ZelScreenShotController::RestoreCameras() {
    // If the base camera was destroyed meanwhile, there is no stack or target to put back and only
    // the saved fields are cleared.
    if (Camera* base = base_.Get()) {
        base->targetTexture = basePreviousTarget_;
        for (const auto& added : addedOverlays_)
            std::erase_if(base->overlayStack, [&](const WeakRef<Camera>& c) { return c.Get() == added.Get(); });
    }
    addedOverlays_.clear();
    base_ = {};
    basePreviousTarget_.reset();
    if (target_) target_->Release();
    target_.reset();
}

void ZelScreenShotController::PostSetUp(eScreenShotRequestType) {
    if (Camera* c = uiCamera.Get()) c->cullingMask = IdleCullingMask();
    // Empty unless PreSetUp hid a camera, so after a quiz capture this does nothing.
    if (Camera* interface = hiddenInterfaceCamera_.Get()) interface->cullingMask = hiddenInterfaceMask_;
    hiddenInterfaceCamera_ = {};
    DelayedExecute(*this, 0.1f, [] { Signals::Get<RequestUnloadUnusedAssetsSignal>().Dispatch(); });
}

Routine ZelScreenShotController::ReadyRoutine(eScreenShotRequestType type) {
    Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
    co_await WaitSeconds(1);
    Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    // Idle comes before the signals so that a listener may start the next capture from inside
    // them.
    state_ = State::Idle;
    Signals::Get<ScreenShotIsReadySignal>().Dispatch(type);
    // A quiz capture ends with the ready signal; for the other types the share window is requested
    // from here.
    if (type != eScreenShotRequestType::MainChallengeQuizScreenShot)
        Signals::Get<RequestToShowOverlayScreenShotShareWindowSignal>().Dispatch(type);
}

// ---- Capture-only screens ----

void ZelScreenShotController::SetPanelVisible(const char* id, bool visible) {
    UIFrame* frame = rootUIFrame.Get();
    // Before the frame is built the request is dropped, not remembered: a capture taken that early
    // has no QR panel.
    if (!frame) return;
    if (visible)
        UIFrameExtensions::ShowDeviceSpecificPanel(*frame, id, true);
    else
        UIFrameExtensions::HideDeviceSpecificPanel(*frame, id, true);
}

void ZelScreenShotController::OnSetVisibilityForTopRightQRCodePanel(bool visible) { SetPanelVisible(kTopRightQRCodePanel, visible); }

void ZelScreenShotController::OnSetVisibilityForQuizMatchQrRowPanel(bool visible) { SetPanelVisible(kQuizMatchQrRowPanel, visible); }

void ZelScreenShotController::OnShowOverlayScreenShotShareWindow(eScreenShotRequestType type) {
    // Each opening gets its own properties object, which carries the capture type to the window.
    if (UIFrame* frame = rootUIFrame.Get())
        UIFrameExtensions::OpenDeviceSpecificWindow(*frame, kShareWindow, std::make_shared<ZelCommonOverlayScreenShotShareWindowProperties>(type), true);
}

void ZelScreenShotController::OnHideOverlayScreenShotShareWindow() {
    if (UIFrame* frame = rootUIFrame.Get()) UIFrameExtensions::CloseDeviceSpecificWindow(*frame, kShareWindow, true);
}

}  // namespace zel
