#pragma once
// Captures the screen for sharing: composes the capture from chosen cameras through the renderer's
// frame capture, adds a QR-code panel that exists only in captures, writes the picture as an RGB
// PNG into the data folder and then opens the share window (turntable and AR captures) or lets the
// quiz share it (challenge capture). It owns a screen frame of its own, built from the phone or pad
// settings asset, whose screens its capture camera draws on top of the scene; without that asset
// its own capture camera serves.
//
// One capture at a time: a request while one is armed or in its 1 s wait is refused with a log line.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/scene/Camera.h"
#include "frame/ZelSignals.h"
#include "frame/ZelWindowProperties.h"

namespace zel::engine::ui {
class Canvas;
}

namespace zel {

class UIFrame;

enum class eScreenShotRequestType : int { MainTurnTableScreenShot = 0, MainChallengeQuizScreenShot = 1, ARTurnTableScreenShot = 2 };

// The share window's record (the window itself belongs to the screens).
class ZelCommonOverlayScreenShotShareWindowProperties : public WindowProperties {
public:
    explicit ZelCommonOverlayScreenShotShareWindowProperties(eScreenShotRequestType type) : requestType(type) {}
    eScreenShotRequestType requestType;
};

class ZelScreenShotController : public engine::Component {
public:
    static constexpr const char* kTopRightQRCodePanel = "Common_TopRightQRCode_Panel";
    static constexpr const char* kQuizMatchQrRowPanel = "Main_OverlayQuizMatchQrRow_Panel";
    static constexpr const char* kShareWindow = "Common_OverlayScreenShotShare_Window";
    // Frames a capture waits for the renderer to draw into its target before it gives up.
    static constexpr int kMaxFramesToDraw = 10;

    enum class State { Idle, Armed, Waiting };

    // Asset keys of the capture frame's settings (text assets read by UISettings::FromJson).
    std::string phoneScreenshotSettings = "Phone_ScreenShotUISettings";
    std::string padScreenshotSettings = "Pad_ScreenShotUISettings";

    engine::WeakRef<UIFrame> rootUIFrame;
    // The capture camera: the frame's "UICamera", else one of the controller's own.
    engine::WeakRef<engine::Camera> uiCamera;
    engine::WeakRef<engine::ui::Canvas> rootUICanvas;
    bool bTakeScreenshotOnNextFrame = false;
    eScreenShotRequestType currentRequestType = eScreenShotRequestType::MainTurnTableScreenShot;
    std::vector<engine::WeakRef<engine::Camera>> screenShotCamerasForComposition;

    // What the capture camera draws between captures: the interface layer only.
    static int IdleCullingMask();
    // What it draws in a capture: the interface and the capture-only layer.
    static int CaptureCullingMask();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;
    virtual void AddListeners();
    virtual void RemoveListeners();
    virtual void CompletedLoadingUISettings(const engine::AssetHandle<engine::TextAsset>& result);
    virtual void OnStartRootUIFrameReady() {}

    State CurrentState() const { return state_; }
    // The capture of the last armed request failed for want of a renderer or a drawing.
    bool LastCaptureFailed() const { return lastCaptureFailed_; }

    // ---- Signal handlers ----
    void UpdateOnGameSceneStarted();
    void OnRequestScreenShot(eScreenShotRequestType type);
    void OnSetVisibilityForTopRightQRCodePanel(bool visible);
    void OnSetVisibilityForQuizMatchQrRowPanel(bool visible);
    void OnShowOverlayScreenShotShareWindow(eScreenShotRequestType type);
    void OnHideOverlayScreenShotShareWindow();

    // Points every composition camera at a target of the size and arms the capture.
    void TakeScreenshot(int width, int height);

private:
    void PreSetUp(eScreenShotRequestType type);
    void OnEndFrameRendering();
    void RestoreCameras();
    void PostSetUp(eScreenShotRequestType type);
    engine::Routine WaitForFrameRoutine();
    engine::Routine ReadyRoutine(eScreenShotRequestType type);
    engine::Camera* SceneInterfaceCamera() const;
    void SetPanelVisible(const char* id, bool visible);

    engine::AssetHandle<engine::TextAsset> settingsHandle_;
    State state_ = State::Idle;
    bool lastCaptureFailed_ = false;
    long long armedFrame_ = 0;
    int framesWaited_ = 0;
    std::shared_ptr<engine::RenderTexture> target_;
    engine::WeakRef<engine::Camera> base_;
    std::shared_ptr<engine::RenderTexture> basePreviousTarget_;
    // Overlays the capture put into the base camera's stack, taken out afterwards.
    std::vector<engine::WeakRef<engine::Camera>> addedOverlays_;
    engine::WeakRef<engine::Camera> hiddenInterfaceCamera_;
    int hiddenInterfaceMask_ = 0;
};

}  // namespace zel
