#pragma once
// The native side the app runs with on a desktop: it stands in for the app's Android
// activity, answering its methods from settings and the system's time-zone database.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace zel::engine {

struct DesktopNativeSettings {
    // The tablet query's answer when the settings force one; unset, the screen's shape answers
    // as a device of that shape would: a tablet for a screen wider than tall (tablets are held
    // landscape), a phone otherwise.
    std::optional<bool> isTablet;
    // What "getPackageName" answers.
    std::string packageName = "org.zel.globe";
    // The scene object that hears the WeChat answers.
    std::string messageReceiverObject = "SocialMediaManager";
    // The wall clock "GetTimeString" reads (the system clock when empty).
    std::function<std::chrono::system_clock::time_point()> utcNow;

    // WeChat: whether it counts as installed, and the identity its sign-in answers with (one the
    // stand-in web service knows). The access token is a secret: never logged.
    bool wechatInstalled = false;
    std::string wechatOpenId = "ozel-test-open-0001";
    std::string wechatUnionId = "ozel-test-union-0001";
    std::string wechatAccessToken;
    std::string wechatNickname = "测试同学";
    std::string wechatHeadImageUrl;
    // Whether a share answers success; a share copies its picture into "WechatShares/" of the data
    // folder first.
    bool wechatShareSucceeds = true;
    std::filesystem::path dataPath;

    // Local notifications: whether they are allowed, and the scene object that hears the answer.
    bool notificationsAuthorised = true;
    std::string notificationReceiverObject = "NotificationManagerGO";
};

// A local notification handed to the desktop side, as tests read it back.
struct DesktopNotification {
    std::string category;
    std::string title;
    std::string body;
    // The delay it was scheduled with.
    std::chrono::seconds delay{0};
    // The desktop side's clock when it was scheduled.
    std::chrono::system_clock::time_point scheduledAt;
};

// Desktop stand-in for the activity: "GetIsPad" from the settings or the screen's shape,
// "GetTimeString" from the tz database in the form "yyyy:MM:dd:HH:mm:ss" (empty for an unknown
// zone), the permission rationale true, and the settings page a logged no-op.
//
// WeChat is installed or not by the settings. Installed, the sign-in and the user-info renewal
// answer with the settings' identity, and a share copies its picture (a path relative to the data
// folder) into "WechatShares/" of the data folder and answers success (or failure, by setting).
// Not installed, calls made anyway are answered with failure messages. Answers travel through
// NativeMessages, as the device's do.
//
// Local notifications ("Notifications_*") are recorded (Notifications(), Sent()), logged and
// cancelled by category; the authorisation query answers the settings' flag.
class DesktopNativeSide : public INativeSide {
public:
    explicit DesktopNativeSide(DesktopNativeSettings settings = {});

    NativeValue GetStaticField(const std::string& className, const std::string& field) override;
    NativeValue CallStatic(const std::string& className, const std::string& method, const NativeArgs& args) override;
    NativeValue Call(NativeObjectId target, const std::string& method, const NativeArgs& args) override;
    NativeObjectId Construct(const std::string& className, const NativeArgs& args) override;
    void Release(NativeObjectId object) override;

    // Handles given out and not yet released.
    std::size_t LiveHandles() const;

    // The notifications scheduled and not cancelled, in order; every one ever scheduled.
    std::vector<DesktopNotification> Notifications() const;
    std::vector<DesktopNotification> Sent() const;
    // The pictures shared so far (files in the data folder's "WechatShares/").
    std::vector<std::filesystem::path> SharedPictures() const;

    // The local time of a zone as "yyyy:MM:dd:HH:mm:ss"; empty for an unknown or empty zone id.
    static std::string LocalTimeString(const std::string& timeZoneId, std::chrono::system_clock::time_point utc);

private:
    struct Object {
        std::string className;
        std::string description;
    };

    NativeObjectId NewHandle(std::shared_ptr<Object> object);
    NativeValue CallActivity(const std::string& method, const NativeArgs& args);
    NativeValue CallWechat(const std::string& method, const NativeArgs& args);
    NativeValue CallNotifications(const std::string& method, const NativeArgs& args);
    void AnswerSignIn();
    NativeValue CallIntent(NativeObjectId target, const std::shared_ptr<Object>& intent, const std::string& method,
                           const NativeArgs& args);
    std::chrono::system_clock::time_point Now() const;

    DesktopNativeSettings settings_;
    mutable std::mutex mutex_;
    std::uint64_t nextHandle_ = 1;
    std::map<std::uint64_t, std::shared_ptr<Object>> handles_;
    std::vector<DesktopNotification> pending_;
    std::vector<DesktopNotification> sent_;
    std::vector<std::filesystem::path> shared_;
};

}  // namespace zel::engine
