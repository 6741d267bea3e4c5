/*
 * Turns a tap on a WeChat login button into a sign-in request, or into a message when WeChat
 * cannot be used. Setting the window's properties hides the platform rows, and the listeners
 * connect the buttons to their steps. A login tap first has its start announced by signal, then
 * either closes the window and schedules the request or reports that WeChat is missing. The
 * outcome of the sign-in is not handled here.
 */
#include "engagement/ZelCommonOverlayChooseLoginWindowController.h"

#include "engagement/ZelSocialMediaManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "frame/ZelWechatPlugin.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"

namespace zel {

using namespace zel::engine;
using C = ZelCommonOverlayChooseLoginWindowController;

void C::DescribeProperties(ui::UIProperties<C>& p) {
    ZelWindowController<>::DescribeProperties(p);
    p.Ref("backgroundButton", &C::backgroundButton)
        .Ref("huaweiRow", &C::huaweiRow)
        .Ref("appleRow", &C::appleRow)
        .Ref("weixinIOSRow", &C::weixinIOSRow)
        .Ref("weixinLoginButton", &C::weixinLoginButton)
        .Ref("weixinIOSLoginButton", &C::weixinIOSLoginButton)
        .Ref("agreementButton", &C::agreementButton)
        .Ref("privacyButton", &C::privacyButton);
}

void C::AddListeners() {
    ZelWindowController::AddListeners();
    if (backgroundButton) backgroundButton->onClick.AddListener(this, &C::CloseSelfWindow);
    for (ui::Button* login : {weixinLoginButton.Get(), weixinIOSLoginButton.Get()})
        if (login) {
            // Each login button carries two listeners: this one announces the start whether or not
            // WeChat is available, and the next one does the actual work.
            login->onClick.AddListener(this, &C::OnLoginStarted);
            login->onClick.AddListener(this, &C::OnWeixinLoginButtonClicked);
        }
    if (agreementButton) agreementButton->onClick.AddListener(this, &C::OnAgreementButtonClicked);
    if (privacyButton) privacyButton->onClick.AddListener(this, &C::OnPrivacyButtonClicked);
}

void C::OnPropertiesSet() {
    ZelWindowController::OnPropertiesSet();
    BuildChooseLoginOverlayMenu();
}

// Only these three rows are switched off; the row of weixinLoginButton is not touched and stays as
// the template has it.
void C::BuildChooseLoginOverlayMenu() {
    for (const WeakRef<GameObject>* row : {&huaweiRow, &appleRow, &weixinIOSRow})
        if (GameObject* o = row->Get()) o->SetActive(false);
}

void C::OnLoginStarted() { Signals::Get<OnUiLogInStartedSignal>().Dispatch(); }

void C::OnWeixinLoginButtonClicked() {
    // A social media manager that does not exist counts as WeChat being unavailable.
    if (ZelSocialMediaManager::Instance && ZelSocialMediaManager::Instance->IsWechatAvailable()) {
        CloseSelfWindow();
        // The delayed call goes through the main UI scheduler and captures nothing, so it does not
        // depend on this window, which has already been asked to close.
        Signals::Get<RequestMainUiSchedulerDelayedExecuteSignal>().Dispatch(kAuthRequestDelay, [] { ZelWechatPlugin::SendAuthRequest(); });
        return;
    }
    // The window is not closed on this path, so the user can still read the documents or try again
    // after the message.
    ZelOverlayMessageWindowController::Builder().SetMessage(kNoWechatMessage).DispatchSignal();
    Signals::Get<OnUiLogInNoWechatInstalledSignal>().Dispatch();
}

void C::CloseSelfWindow() { Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId); }

void C::OnAgreementButtonClicked() { ZelOverlayScrollMessageWindowController::ShowAgreementDocument(); }

void C::OnPrivacyButtonClicked() { ZelOverlayScrollMessageWindowController::ShowPrivacyDocument(); }

}  // namespace zel
