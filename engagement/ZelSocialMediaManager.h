#pragma once
// Between the app and the WeChat side of the native app: the share results and the sign-in
// answers arrive as text messages and become typed records or events on the next frame.

#include <functional>
#include <string>

#include "engine/platform/NativeBridge.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

enum class ZelSocialMediaManagerTypes::eWechatSharePurpose : int { JustShare = 0, ChallengeQuizHelp = 1, WeeklyShareTask = 2 };

class ZelWechatAuthResponseData {
public:
    std::string openid;
    std::string unionid;
    std::string accessToken;
    int expire = -1;
    bool IsValid() const { return !unionid.empty(); }
};

class ZelWechatUserInfoResponseData {
public:
    std::string headimgurl;
    std::string nickname;
    std::string unionid;
    bool IsValid() const { return !unionid.empty(); }
};

class ZelSocialMediaManager : public ZelSingletonManager<ZelSocialMediaManager> {
public:
    using eWechatSharePurpose = ZelSocialMediaManagerTypes::eWechatSharePurpose;

    static inline OnWechatShareSuccessed wechatShareSuccessedEvent;
    static inline OnWechatShareFailed wechatShareFailedEvent;
    static inline eWechatSharePurpose lastWechatSharePurpose = eWechatSharePurpose::JustShare;
    bool isWechatAvailable = false;

    // The scene object the native side addresses its answers to.
    static constexpr const char* kReceiverObjectName = "SocialMediaManagerGO";
    static inline const std::string kNoWechatInstalledMessage = "需要安装微信才可以分享。";
    // The packaged share pictures, copied into the data folder: "SharedScreenShots/share0N.jpg".
    static constexpr const char* kSharedPicturesFolder = "SharedScreenShots";
    // Which of the three packaged pictures a share sends (1 to 3); random unless replaced (tests).
    static inline std::function<int()> pickPackagedPicture;

    void OnCreated() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;
    bool IsWechatAvailable() const { return isWechatAvailable; }

    // Share requests: with WeChat the share, without it the not-installed dialog.
    void OnRequestWechatSendRandomPackagedScreenShot(eWechatScene scene, eWechatSharePurpose purpose);
    void OnRequestWechatSendCapturedScreenShot(eWechatScene scene, eWechatSharePurpose purpose);
    // One of the three packaged pictures; nothing when the drawn one is missing from the data folder.
    static void WechatSendRandomPackagedScreenShot(eWechatScene scene, eWechatSharePurpose purpose);
    // The last screenshot (by its name in the data folder).
    static void WechatSendCapturedImage(eWechatScene scene, eWechatSharePurpose purpose);
    static void WechatSendLink(eWechatSharePurpose purpose);

    // Native callbacks, called by method name with one text argument.
    void OnAndroidSendMessageResp(const std::string& text);
    void OnAndroidWechatAuthResult(const std::string& text);
    void OnAndroidWechatGetUserInfoResult(const std::string& text);
    void OnAndroidWechatRefreshTokenInvalidResult(const std::string& text);

private:
    static void ShowNoWechatInstalledDialog();
    void OnNativeMessage(std::string_view method, std::string_view text);
    zel::engine::NativeMessageSubscription nativeMessages_;
};

}  // namespace zel
