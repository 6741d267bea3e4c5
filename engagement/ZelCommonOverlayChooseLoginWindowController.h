#pragma once
// The pop-up window "Common_OverlayChooseLogin_Window": starts the WeChat sign-in, and shows the
// user agreement and the privacy policy. The rows of other sign-in platforms are in the layout
// and stay hidden on this platform; a tap on the dimmed area around the panel closes the window.

#include "engine/core/Object.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
}
namespace zel::engine::ui {
template <class C>
class UIProperties;
class Button;
}  // namespace zel::engine::ui

namespace zel {

class ZelCommonOverlayChooseLoginWindowController : public ZelWindowController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Common_OverlayChooseLogin_Window";
    static constexpr const char* kNoWechatMessage = "需要安装微信才可以登录";
    // The sign-in request waits until the window has begun to close.
    static constexpr float kAuthRequestDelay = 0.1f;

    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelCommonOverlayChooseLoginWindowController>& p);

    engine::WeakRef<engine::ui::Button> backgroundButton;
    engine::WeakRef<engine::GameObject> huaweiRow;
    engine::WeakRef<engine::GameObject> appleRow;
    engine::WeakRef<engine::GameObject> weixinIOSRow;
    engine::WeakRef<engine::ui::Button> weixinLoginButton;
    engine::WeakRef<engine::ui::Button> weixinIOSLoginButton;
    engine::WeakRef<engine::ui::Button> agreementButton;
    engine::WeakRef<engine::ui::Button> privacyButton;

    void OnCreated() override { CreatedByEngine(); }

    void OnWeixinLoginButtonClicked();
    void CloseSelfWindow();

protected:
    void AddListeners() override;
    void OnPropertiesSet() override;
    void OnCreation() override { ZelWindowController::OnCreated(); }

private:
    void BuildChooseLoginOverlayMenu();
    void OnLoginStarted();
    void OnAgreementButtonClicked();
    void OnPrivacyButtonClicked();
};

}  // namespace zel
