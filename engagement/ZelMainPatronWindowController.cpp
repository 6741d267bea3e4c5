/*
 * Turns the window's three buttons into signals; nothing here closes the window or talks to WeChat
 * directly. Both share buttons send the same request and differ only in the scene they pass.
 * Setting the properties is what records the window as shown.
 */
#include "engagement/ZelMainPatronWindowController.h"

#include "engagement/ZelSocialMediaManager.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"

namespace zel {

using namespace zel::engine;
using C = ZelMainPatronWindowController;

void C::DescribeProperties(ui::UIProperties<C>& p) {
    ZelWindowController<>::DescribeProperties(p);
    p.Ref("closeButton", &C::closeButton).Ref("momentButton", &C::momentButton).Ref("groupButton", &C::groupButton);
}

void C::AddListeners() {
    ZelWindowController::AddListeners();
    // A template may leave a button unset: it is skipped here and the others still work.
    if (closeButton) closeButton->onClick.AddListener(this, &C::OnCloseButtonClicked);
    if (momentButton) momentButton->onClick.AddListener(this, &C::OnMomentButtonClicked);
    if (groupButton) groupButton->onClick.AddListener(this, &C::OnGroupButtonClicked);
}

void C::OnPropertiesSet() {
    ZelWindowController::OnPropertiesSet();
    // The flag is written as soon as the properties are set, so a user who closes the window
    // without sharing also counts as having seen it.
    ZelPlayerPrefUtils::SetHasEverShownPatronPage(true);
}

void C::OnCloseButtonClicked() { Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId); }

void C::OnMomentButtonClicked() {
    Signals::Get<RequestWechatSendRandomPackagedScreenShotSignal>().Dispatch(eWechatScene::WechatMoments,
                                                                             ZelSocialMediaManagerTypes::eWechatSharePurpose::JustShare);
}

void C::OnGroupButtonClicked() {
    Signals::Get<RequestWechatSendRandomPackagedScreenShotSignal>().Dispatch(eWechatScene::WechatMessage,
                                                                             ZelSocialMediaManagerTypes::eWechatSharePurpose::JustShare);
}

}  // namespace zel
