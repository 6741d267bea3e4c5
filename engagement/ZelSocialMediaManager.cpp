/*
 * Sends pictures and links to WeChat for the rest of the app and turns the native side's text
 * answers into events and signals. A share request arrives by signal, passes the availability test
 * and records its purpose in a static field before the plugin is called. The answer brings back a
 * state but no purpose, so OnAndroidSendMessageResp takes the purpose from that field and then
 * sets it to JustShare. Native messages enter through one subscription, are told apart by method
 * name and parsed at once, while their listeners run later through DelayedExecute.
 */
#include "engagement/ZelSocialMediaManager.h"

#include <filesystem>

#include "content/ZelLocalizationManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "frame/ZelConstants.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelWechatPlugin.h"

using namespace zel::engine;

namespace zel {

namespace {

// A share the native side refuses is logged; the purpose stays for an answer that never comes.
template <class F>
void SendSafely(F send) {
    // Only NativeCallError is caught; any other exception from the send reaches the caller.
    try {
        send();
    } catch (const NativeCallError& e) {
        Log::Warning(std::string("[ZelSocialMediaManager] the WeChat share was not sent: ") + e.what());
    }
}

}  // namespace

void ZelSocialMediaManager::OnCreated() {
    // An instance that fails to claim the singleton leaves here, before it subscribes to native
    // messages, so one answer is not handled twice.
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
    try {
        // The editor test comes first, so the plugin is not called at all there. The result is
        // kept and decides the later share requests.
        isWechatAvailable = !Application::IsEditor() && ZelWechatPlugin::IsWechatInstalled();
    } catch (const NativeCallError& e) {
        Log::Warning(std::string("[ZelSocialMediaManager] WeChat is taken as not installed: ") + e.what());
        isWechatAvailable = false;
    }
    // The callback holds a bare this, so the subscription must not outlive the manager.
    nativeMessages_ = NativeMessages::Listen(kReceiverObjectName, [this](std::string_view method, std::string_view text) {
        OnNativeMessage(method, text);
    });
}

void ZelSocialMediaManager::OnDestroyed() {
    // The subscription ends before the base class tears down, so no native message can reach a
    // manager that is half destroyed.
    nativeMessages_.Reset();
    ZelSingletonManager<ZelSocialMediaManager>::OnDestroyed();
}

void ZelSocialMediaManager::AddListeners() {
    Signals::Get<RequestWechatSendRandomPackagedScreenShotSignal>().AddListener(this, &ZelSocialMediaManager::OnRequestWechatSendRandomPackagedScreenShot);
    Signals::Get<RequestWechatSendCapturedScreenShotSignal>().AddListener(this, &ZelSocialMediaManager::OnRequestWechatSendCapturedScreenShot);
}

void ZelSocialMediaManager::RemoveListeners() {
    Signals::Get<RequestWechatSendRandomPackagedScreenShotSignal>().RemoveListener(this, &ZelSocialMediaManager::OnRequestWechatSendRandomPackagedScreenShot);
    Signals::Get<RequestWechatSendCapturedScreenShotSignal>().RemoveListener(this, &ZelSocialMediaManager::OnRequestWechatSendCapturedScreenShot);
}

void ZelSocialMediaManager::ShowNoWechatInstalledDialog() {
    ZelOverlayMessageWindowBuilder().SetTitle("未安装微信").SetMessage(kNoWechatInstalledMessage).DispatchSignal();
}

// The availability test lives in the two request handlers. The static send methods do not repeat
// it, so code that calls them directly has to check IsWechatAvailable first.
void ZelSocialMediaManager::OnRequestWechatSendRandomPackagedScreenShot(eWechatScene scene, eWechatSharePurpose purpose) {
    if (isWechatAvailable)
        WechatSendRandomPackagedScreenShot(scene, purpose);
    else
        ShowNoWechatInstalledDialog();
}

void ZelSocialMediaManager::OnRequestWechatSendCapturedScreenShot(eWechatScene scene, eWechatSharePurpose purpose) {
    if (isWechatAvailable)
        WechatSendCapturedImage(scene, purpose);
    else
        ShowNoWechatInstalledDialog();
}

void ZelSocialMediaManager::WechatSendRandomPackagedScreenShot(eWechatScene scene, eWechatSharePurpose purpose) {
    int n = 0;
    if (pickPackagedPicture) {
        n = pickPackagedPicture();
    } else {
        // The upper bound is excluded, so the draw gives 1, 2 or 3.
        n = engine::Random::Shared().Range(1, 4);
    }
    // With n = 2 this is "SharedScreenShots/share02.jpg"; generic_string keeps the forward slash
    // on every platform. The plugin gets this relative path, and only the test below uses the full
    // one.
    const std::string relative = (std::filesystem::path(kSharedPicturesFolder) / ("share0" + std::to_string(n) + ".jpg")).generic_string();
    std::error_code ec;
    // The error_code overload makes a file system error count as a missing file instead of
    // throwing. Leaving before the purpose is recorded keeps that of an earlier share still
    // waiting for its answer.
    if (!std::filesystem::is_regular_file(Application::DataPath() / relative, ec)) return;
    lastWechatSharePurpose = purpose;
    SendSafely([&] { ZelWechatPlugin::SendImageData(relative, relative, scene); });
}

void ZelSocialMediaManager::WechatSendCapturedImage(eWechatScene scene, eWechatSharePurpose purpose) {
    // Set before the send, so the purpose is already in place when the answer comes.
    lastWechatSharePurpose = purpose;
    const std::string relative = ZelConstants::GetScreenCaptureImageRelativePath();
    SendSafely([&] { ZelWechatPlugin::SendImageData(relative, relative, scene); });
}

void ZelSocialMediaManager::WechatSendLink(eWechatSharePurpose purpose) {
    lastWechatSharePurpose = purpose;
    // Without a localization manager the link goes out with an empty title.
    const std::string title =
        ZelLocalizationManager::Instance ? ZelLocalizationManager::Instance->GetLocalizedValue("ui-wechatshare-message") : std::string();
    std::string thumbnail = ZelConstants::GetGlobeIconPNGFullPath();
    for (auto at = thumbnail.find("jar:file://"); at != std::string::npos; at = thumbnail.find("jar:file://")) thumbnail.erase(at, 11);
    SendSafely([&] { ZelWechatPlugin::SendLinkContent(title, "NA", ZelConstants::kAppWebIntroURL(), thumbnail, eWechatScene::WechatMoments); });
}

// Names must match exactly. An unknown one is logged without its text, which could hold a token.
void ZelSocialMediaManager::OnNativeMessage(std::string_view method, std::string_view text) {
    std::string t(text);
    if (method == "OnAndroidSendMessageResp")
        OnAndroidSendMessageResp(t);
    else if (method == "OnAndroidWechatAuthResult")
        OnAndroidWechatAuthResult(t);
    else if (method == "OnAndroidWechatGetUserInfoResult")
        OnAndroidWechatGetUserInfoResult(t);
    else if (method == "OnAndroidWechatRefreshTokenInvalidResult")
        OnAndroidWechatRefreshTokenInvalidResult(t);
    else
        Log::Warning("[ZelSocialMediaManager] unknown native message '" + std::string(method) + "'");
}

void ZelSocialMediaManager::OnAndroidSendMessageResp(const std::string& text) {
    auto state = ZelWechatPlugin::ParseSendMessageResp(text);  // logs an invalid text
    // An unreadable answer raises no event and leaves the recorded purpose as it was.
    if (!state) return;
    bool success = *state == eWechatPlugin_RetState::Successful;
    // The purpose is read when the delayed call runs, and it is reset only after the listeners
    // have received it.
    DelayedExecute(*this, 0, [success] {
        eWechatSharePurpose purpose = lastWechatSharePurpose;
        if (success)
            wechatShareSuccessedEvent.Invoke(purpose);
        else
            wechatShareFailedEvent.Invoke(purpose);
        lastWechatSharePurpose = eWechatSharePurpose::JustShare;
    });
}

void ZelSocialMediaManager::OnAndroidWechatAuthResult(const std::string& text) {
    // The text carries an access token: it is never logged.
    ZelWechatAuthResult parsed = ZelWechatPlugin::ParseAuthResult(text);
    // A failed sign-in keeps the defaults, an empty unionid and an expire of -1. It is still
    // dispatched, so listeners learn of the failure through IsValid().
    ZelWechatAuthResponseData data;
    if (parsed.success) {
        data.openid = parsed.openid;
        data.unionid = parsed.unionid;
        data.accessToken = parsed.accessToken;
        data.expire = parsed.expire;
    }
    // The record is captured by value because the local one is gone when the call runs.
    DelayedExecute(*this, 0, [data]() mutable { Signals::Get<WechatAuthResponseSignal>().Dispatch(data); });
}

void ZelSocialMediaManager::OnAndroidWechatGetUserInfoResult(const std::string& text) {
    // No success flag is looked at here; an empty unionid is what makes the record invalid for
    // listeners.
    ZelWechatUserInfoResult parsed = ZelWechatPlugin::ParseUserInfoResult(text);
    ZelWechatUserInfoResponseData data;
    data.headimgurl = parsed.headimgurl;
    data.nickname = parsed.nickname;
    data.unionid = parsed.unionid;
    DelayedExecute(*this, 0, [data]() mutable { Signals::Get<WechatGetUserInfoResponseSignal>().Dispatch(data); });
}

void ZelSocialMediaManager::OnAndroidWechatRefreshTokenInvalidResult(const std::string&) {
    DelayedExecute(*this, 0, [] { Signals::Get<WechatRefreshTokenInvalidSignal>().Dispatch(); });
}

}  // namespace zel
