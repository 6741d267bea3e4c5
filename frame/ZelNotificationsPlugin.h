#pragma once
// Bridge for local notifications. There is no native implementation on Android: every call
// returns at once, on every platform, without effect, and no answer ever comes.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace zel {

class ZelNotificationsPlugin : public zel::engine::Component {
public:
    using NotificationAuthorizationResponse = std::function<void(int authorised)>;

    static void SendLocalNotification(const std::string& /*categoryPattern*/, const std::string& /*title*/,
                                      const std::string& /*body*/, int /*days*/, int /*hours*/, int /*minutes*/,
                                      int /*seconds*/) {}
    static void CancelAllLocalNotifications(const std::string& /*categoryPattern*/) {}
    static void GetNotificationAuthorizationSetting() {}
    static void ResetNotificationBadgeNumber() {}
    static void RequestPushNotificationPermissions() {}
    static void GoToSettingToEnableNotifications() {}
    // The callback is not kept.
    static void InitRequestNotificationAuthorizationSettingResponseCallback(NotificationAuthorizationResponse) {}
};

}  // namespace zel
