#include "engagement/ZelSocialMediaManager.h"

#include <charconv>
#include <vector>

#include "engine/Log.h"

using namespace zel::engine;

namespace zel {
namespace {
// Splits at every ';', keeping empty fields.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t pos = text.find(';', start);
        fields.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return fields;
}
}  // namespace

void ZelSocialMediaManager::OnAndroidSendMessageResp(const std::string& text) {
    if (text != "true" && text != "false") {
        Log::Error("onAndroidSendMessageResp retCode invalid: " + text);
        return;
    }
    bool success = text == "true";
    DelayedExecute(*this, 0, [success] {
        eWechatSharePurpose purpose = lastWechatSharePurpose;
        if (success)
            wechatShareSuccessedEvent.Invoke(purpose);
        else
            wechatShareFailedEvent.Invoke(purpose);
        lastWechatSharePurpose = eWechatSharePurpose::JustShare;
    });
}

ZelWechatAuthResponseData ZelSocialMediaManager::ParseAuthResult(const std::string& text) {
    ZelWechatAuthResponseData failed;
    auto fields = SplitFields(text);
    if (fields.size() != 5 || fields[0] != "true") return failed;
    int expire = 0;
    const std::string& e = fields[4];
    auto [ptr, ec] = std::from_chars(e.data(), e.data() + e.size(), expire);
    if (e.empty() || ec != std::errc() || ptr != e.data() + e.size()) return failed;
    ZelWechatAuthResponseData data;
    data.openid = fields[1];
    data.unionid = fields[2];
    data.accessToken = fields[3];
    data.expire = expire;
    return data;
}

void ZelSocialMediaManager::OnAndroidWechatAuthResult(const std::string& text) {
    // The text carries an access token: it is never logged.
    ZelWechatAuthResponseData data = ParseAuthResult(text);
    DelayedExecute(*this, 0, [data]() mutable { Signals::Get<WechatAuthResponseSignal>().Dispatch(data); });
}

ZelWechatUserInfoResponseData ZelSocialMediaManager::ParseUserInfoResult(const std::string& text) {
    ZelWechatUserInfoResponseData data;
    auto fields = SplitFields(text);
    if (fields.size() != 3) return data;
    data.headimgurl = fields[0];
    data.nickname = fields[1];
    data.unionid = fields[2];
    return data;
}

void ZelSocialMediaManager::OnAndroidWechatGetUserInfoResult(const std::string& text) {
    ZelWechatUserInfoResponseData data = ParseUserInfoResult(text);
    DelayedExecute(*this, 0, [data]() mutable { Signals::Get<WechatGetUserInfoResponseSignal>().Dispatch(data); });
}

void ZelSocialMediaManager::OnAndroidWechatRefreshTokenInvalidResult(const std::string&) {
    DelayedExecute(*this, 0, [] { Signals::Get<WechatRefreshTokenInvalidSignal>().Dispatch(); });
}

}  // namespace zel
