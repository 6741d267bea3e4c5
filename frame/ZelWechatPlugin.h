#pragma once
// Bridge to the WeChat methods of the app's Android activity (installed check, link and
// picture shares, sign-in, user-info renewal) and the readers of the answer messages the
// activity sends back. The four sending calls ask whether WeChat is installed first, every
// time, and send nothing without it; off Android nothing is sent at all.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "frame/ZelSharedEnums.h"

namespace zel {

enum class eWechatPlugin_RetState : std::int32_t { Successful = 0, Failed = 1 };

// The reading of an "OnAndroidWechatAuthResult" message.
struct ZelWechatAuthResult {
    bool success = false;
    std::string openid;
    std::string unionid;
    std::string accessToken;
    std::int32_t expire = -1;
};

// The reading of an "OnAndroidWechatGetUserInfoResult" message.
struct ZelWechatUserInfoResult {
    std::string headimgurl;
    std::string nickname;
    std::string unionid;
};

class ZelWechatPlugin : public zel::engine::Component {
public:
    // Callback types of the platforms that register callbacks; on Android the answers come
    // as messages instead, so these are never called.
    using WechatShareResponse = std::function<void(eWechatPlugin_RetState state, int platform)>;
    using NativeShareResponse = std::function<void(eWechatPlugin_RetState state)>;
    using WechatAuthResult = std::function<void(bool success, const std::string& openid, const std::string& unionid,
                                                const std::string& accessToken, std::int32_t expire)>;
    using WechatUserInfoResult =
        std::function<void(const std::string& headimgurl, const std::string& nickname, const std::string& openid)>;
    using WechatRefreshTokenInvalid = std::function<void()>;

    // "WechatShare_GetIsWechatInstalled"; false off Android.
    static bool IsWechatInstalled();
    static void SendLinkContent(const std::string& title, const std::string& description, const std::string& link,
                                const std::string& thumbnailPath, eWechatScene scene);
    static void SendImageData(const std::string& imagePath, const std::string& thumbnailPath, eWechatScene scene);
    static void SendAuthRequest();
    static void RenewUserInfo();
    // The callbacks are not kept.
    static void InitCallbacks(WechatShareResponse, NativeShareResponse, WechatAuthResult, WechatUserInfoResult,
                              WechatRefreshTokenInvalid) {}

    // "OnAndroidSendMessageResp": "true" is Successful, "false" Failed; any other text logs
    // "onAndroidSendMessageResp retCode invalid: " with the text and gives nothing.
    static std::optional<eWechatPlugin_RetState> ParseSendMessageResp(std::string_view text);
    // "OnAndroidWechatAuthResult": five ";"-separated fields (success, openid, unionid, access
    // token, expiry). Another field count, or an expiry that is not a 32-bit integer, is a
    // failed sign-in with no ids, no token and expiry -1. The text is never logged.
    static ZelWechatAuthResult ParseAuthResult(std::string_view text);
    // "OnAndroidWechatGetUserInfoResult": exactly three fields, else three empty texts.
    static ZelWechatUserInfoResult ParseUserInfoResult(std::string_view text);
};

}  // namespace zel
