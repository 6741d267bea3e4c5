#pragma once
// The AR model scene's UI: its controller, which stacks the UI camera over the AR camera and
// opens the scene's one window, and that window, "ARModels_Home_Window": back, reset,
// screenshot, help, the placing tips and the camera permission row.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "frame/ZelSignals.h"
#include "frame/signals/SignalPayloads.h"
#include "ui/screens/ZelUIController.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine {
class Camera;
class GameObject;
class Sprite;
namespace ui {
class UITemplateLibrary;
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace zel::engine

namespace zel {

enum class eCameraAuthorizationSetting : int;

class ZelModelsARUIController : public ZelUIController {
public:
    // Its screen-frame settings: the common screens and the scene's home window.
    ZelModelsARUIController();
    bool rootUiIsReady = false;

    void AddListeners() override;
    void OnStartRootUIFrameReady() override;
    bool HasInitialized() override { return rootUiIsReady; }
    // Opens the window of the universal id in the root frame.
    void OnNavigateToWindow(const std::string& universalId) override;

private:
    void OnScreenShotControllerSetUp(engine::Camera* camera);
    void OnNavigateToCommonExitLoadingWindow();
    void StackOnARCamera(engine::Camera* camera);
};

// What the window needs of higher folders (engine::Services): the social-media manager's share
// events and the device settings.
struct ZelARModelsHomeWindowServices {
    static constexpr const char* kConsumer = "ZelARModelsHomeWindowController";
    OnWechatShareSuccessed* shareSucceededEvent = nullptr;
    OnWechatShareFailed* shareFailedEvent = nullptr;
    // Opens the device's settings for the app.
    std::function<void()> goToDeviceSettings;
    template <class Check>
    void Describe(Check& check) const {
        check("shareSucceededEvent", shareSucceededEvent)("shareFailedEvent", shareFailedEvent)("goToDeviceSettings", goToDeviceSettings);
    }
};

// A window of the scene's root frame ("Phone_" / "Pad_" + "ARModels_Home_Window"); its parts are
// set by its template after it is made, so its first showing binds them if its creation could not.
class ZelARModelsHomeWindowController : public ZelWindowController<> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelARModelsHomeWindowController>& p);
    engine::WeakRef<engine::ui::Button> backToMainButton, resetButton, screenCaptureButton, helpButton;
    engine::WeakRef<engine::GameObject> requestCameraPermissionRow;
    engine::WeakRef<engine::ui::Button> requestCameraPermissionButton;
    engine::WeakRef<engine::ui::Text> TipsText;
    engine::WeakRef<engine::ui::Image> TipsImage;
    engine::WeakRef<engine::GameObject> topBarPanel, bottomBarPanel, tipsRow;
    std::shared_ptr<engine::Sprite> handSprite, magnifyingSprite;
    std::uint64_t updateCounter = 0;

    static constexpr const char* kHelpMessage =
        "<b><color=#FFDD99>AR 模式小提示</color></b>：\n\n"
        "➊\u2009尽量将相机<b><color=#FFDD99>对准平面</color></b>，例如<b><color=#FFDD99>桌面</color></b>或<b><color=#FFDD99>地面</color></b>\n"
        "➋\u2009相机会<b><color=#FFDD99>识别</color></b>对准的平面，识别的平面会标记为<b><color=#FFDD99>黄色</color></b>\n"
        "➌\u2009点击<b><color=#FFDD99>识别的平面</color></b>可以<b><color=#FFDD99>放置模型</color></b>，模型可以<b><color=#FFDD99>转动</color></b>和<b><color=#FFDD99>放大缩小</color></b>\n"
        "➍\u2009如不满意放置的模型，可以点击底部的按钮<b><color=#FFDD99>重置</color></b>";

    // "正在侦测环境" with k = whole seconds mod 4 dots and 3 - k no-break spaces (constant width).
    static std::string DetectingTips(float seconds);

    void OnStarted() override;
    void OnFrame() override;

    void OnBackToMain();
    void OnReset();
    void OnScreenCapture();
    void OnHelp();
    void OnRequestCameraPermission();
    void OnModelPlaced();
    void OnCameraSettingReceived(eCameraAuthorizationSetting setting);
    // Any share purpose.
    void OnWechatShareSucceeded(ZelSocialMediaManagerTypes::eWechatSharePurpose) { ShowToast("分享成功"); }
    void OnWechatShareFailed(ZelSocialMediaManagerTypes::eWechatSharePurpose) { ShowToast("分享失败"); }

protected:
    void AddListeners() override;
    void OnPropertiesSet() override;

private:
    void BindParts();
    static void ShowToast(const std::string& text);
    static void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown);
    // From the start on; the subscriptions end with the window.
    void RegisterEvents();
    bool registered_ = false;
    bool bound_ = false;
};

// The home window as the UI templates name it.
void RegisterARModelsTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
