#pragma once
// Bridge for local notifications, through the app's native side ("Notifications_Send",
// "Notifications_CancelByCategory", "Notifications_GetAuthorization", "Notifications_ResetBadge"
// on the activity). The authorisation answer comes back as the text message
// "OnNotificationAuthorization" ("true" or "false") to the scene object kReceiverObjectName.
// Off Android nothing is called. A failure of the native side is logged and goes no further.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace zel {

class ZelNotificationsPlugin : public zel::engine::Component {
public:
    using NotificationAuthorizationResponse = std::function<void(int authorised)>;

    static constexpr const char* kReceiverObjectName = "NotificationManagerGO";

    static void SendLocalNotification(const std::string& categoryPattern, const std::string& title, const std::string& body,
                                      int days, int hours, int minutes, int seconds);
    static void CancelAllLocalNotifications(const std::string& categoryPattern);
    static void GetNotificationAuthorizationSetting();
    static void ResetNotificationBadgeNumber();
    static void RequestPushNotificationPermissions() {}
    static void GoToSettingToEnableNotifications() {}
    // The callback is not kept: the answer arrives as a message.
    static void InitRequestNotificationAuthorizationSettingResponseCallback(NotificationAuthorizationResponse) {}
};

}  // namespace zel
