#include "engagement/ZelSocialMediaManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "frame/ZelWechatPlugin.h"

using namespace zel::engine;

namespace zel {

void ZelSocialMediaManager::OnCreated() {
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
    try {
        isWechatAvailable = !Application::IsEditor() && ZelWechatPlugin::IsWechatInstalled();
    } catch (const NativeCallError& e) {
        Log::Warning(std::string("[ZelSocialMediaManager] WeChat is taken as not installed: ") + e.what());
        isWechatAvailable = false;
    }
    nativeMessages_ = NativeMessages::Listen(kReceiverObjectName, [this](std::string_view method, std::string_view text) {
        OnNativeMessage(method, text);
    });
}

void ZelSocialMediaManager::OnDestroyed() {
    nativeMessages_.Reset();
    ZelSingletonManager<ZelSocialMediaManager>::OnDestroyed();
}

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
    if (!state) return;
    bool success = *state == eWechatPlugin_RetState::Successful;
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
    ZelWechatAuthResponseData data;
    if (parsed.success) {
        data.openid = parsed.openid;
        data.unionid = parsed.unionid;
        data.accessToken = parsed.accessToken;
        data.expire = parsed.expire;
    }
    DelayedExecute(*this, 0, [data]() mutable { Signals::Get<WechatAuthResponseSignal>().Dispatch(data); });
}

void ZelSocialMediaManager::OnAndroidWechatGetUserInfoResult(const std::string& text) {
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
