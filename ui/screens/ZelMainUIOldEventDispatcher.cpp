/*
 * Turns callbacks from the social-media and sound managers into UI signals. RegisterEvents hooks
 * three handlers to events that live outside this class, and UnregisterEvents has to undo the same
 * three hooks. The handlers keep no state: the share purpose or pack name passed in decides what
 * is dispatched.
 */
#include "ui/screens/ZelMainUIOldEventDispatcher.h"

#include "audio/ZelSoundManager.h"
#include "engine/core/GameObject.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "ui/screens/ZelMainUIController.h"

using namespace zel::engine;

namespace zel {

namespace {

// The share purpose of a quiz challenge's call for help.
constexpr int kChallengeQuizHelp = 1;

}  // namespace

void ZelMainUIOldEventDispatcher::OnCreated() {
    controller = GetGameObject().GetComponent<ZelMainUIController>();
    ZelManagerBase::OnCreated();
}

void ZelMainUIOldEventDispatcher::RegisterEvents() {
    // The social-media manager's share events, which live in a folder above this one.
    OnWechatShareSuccessed* shareSucceededEvent = ZelMainUIServices::Get().shareSucceededEvent;
    OnWechatShareFailed* shareFailedEvent = ZelMainUIServices::Get().shareFailedEvent;
    // Both share pointers default to null in ZelMainUIServices. Each source is tested by itself,
    // so a missing one leaves the other hooks in place.
    if (shareSucceededEvent) shareSucceededEvent->AddListener(this, &ZelMainUIOldEventDispatcher::OnShareSucceeded);
    if (shareFailedEvent) shareFailedEvent->AddListener(this, &ZelMainUIOldEventDispatcher::OnShareFailed);
    if (ZelSoundManager::Instance)
        ZelSoundManager::Instance->sound_noRemoteAudioAssetFound.AddListener(this, &ZelMainUIOldEventDispatcher::OnNoRemoteAudioAssetFound);
}

void ZelMainUIOldEventDispatcher::UnregisterEvents() {
    // The pointers are fetched again, not remembered from registration, so the services must still
    // hold the same event objects for the removals to match.
    OnWechatShareSuccessed* shareSucceededEvent = ZelMainUIServices::Get().shareSucceededEvent;
    OnWechatShareFailed* shareFailedEvent = ZelMainUIServices::Get().shareFailedEvent;
    if (shareSucceededEvent) shareSucceededEvent->RemoveListener(this, &ZelMainUIOldEventDispatcher::OnShareSucceeded);
    if (shareFailedEvent) shareFailedEvent->RemoveListener(this, &ZelMainUIOldEventDispatcher::OnShareFailed);
    if (ZelSoundManager::Instance)
        ZelSoundManager::Instance->sound_noRemoteAudioAssetFound.RemoveListener(this, &ZelMainUIOldEventDispatcher::OnNoRemoteAudioAssetFound);
}

void ZelMainUIOldEventDispatcher::OnShareSucceeded(ZelSocialMediaManagerTypes::eWechatSharePurpose purpose) {
    // Purpose 1 gives the help toast and a true answer for the quiz; any other value, such as 0,
    // gives the plain share toast and no answer.
    if (static_cast<int>(purpose) == kChallengeQuizHelp) {
        Signals::Get<ShowToastMessagePanelSignal>().Dispatch("求助成功");
        Signals::Get<ChallengeQuizAskForHelpShareResponse>().Dispatch(true);
    } else {
        Signals::Get<ShowToastMessagePanelSignal>().Dispatch("分享成功");
    }
}

void ZelMainUIOldEventDispatcher::OnShareFailed(ZelSocialMediaManagerTypes::eWechatSharePurpose purpose) {
    if (static_cast<int>(purpose) == kChallengeQuizHelp) {
        Signals::Get<ShowToastMessagePanelSignal>().Dispatch("求助失败");
        // A failed call for help is answered too, so the quiz hears of either outcome.
        Signals::Get<ChallengeQuizAskForHelpShareResponse>().Dispatch(false);
    } else {
        Signals::Get<ShowToastMessagePanelSignal>().Dispatch("分享失败");
    }
}

// The button's action captures nothing, so it does not depend on this object or on packName when
// it runs later.
void ZelMainUIOldEventDispatcher::OnNoRemoteAudioAssetFound(const std::string& packName) {
    ZelOverlayMessageWindowBuilder()
        .SetMessage("需要下载" + packName + "才可以播放")
        .SetStyle(ZelOverlayMessageWindowProperties::OneButton)
        .SetLeftButtonText("查看")
        .SetLeftButtonCloseSelfThenOpen(true)
        .SetLeftButtonAction([] { Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().Dispatch(); })
        .DispatchSignal();
}

}  // namespace zel
