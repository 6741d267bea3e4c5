/*
 * Forwards local notification requests to methods of the Android activity. The public functions
 * only choose a method name and pack arguments; they all go through CallNotifications, which holds
 * the platform test and the error handling.
 */
#include "frame/ZelNotificationsPlugin.h"

#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"
#include "frame/ZelUtilityPlugin.h"

namespace zel {

using namespace zel::engine;

namespace {

// The platform test comes before the activity is fetched, so elsewhere the call ends without
// touching the native bridge. Only NativeCallError is caught; other exceptions reach the caller.
void CallNotifications(const std::string& method, const NativeArgs& args = {}) {
    if (!ZelUtilityPlugin::IsOnAndroid()) return;
    try {
        ZelUtilityPlugin::GetAndroidPlayerActivity().Call(method, args);
    } catch (const NativeCallError& e) {
        Log::Warning("[ZelNotificationsPlugin] " + method + " failed: " + e.what());
    }
}

}  // namespace

void ZelNotificationsPlugin::SendLocalNotification(const std::string& categoryPattern, const std::string& title,
                                                   const std::string& body, int days, int hours, int minutes, int seconds) {
    // Arguments go by position, and the delay stays in four separate numbers: 90 minutes may be
    // passed as 0, 1, 30, 0.
    CallNotifications("Notifications_Send", {categoryPattern, title, body, days, hours, minutes, seconds});
}

void ZelNotificationsPlugin::CancelAllLocalNotifications(const std::string& categoryPattern) {
    CallNotifications("Notifications_CancelByCategory", {categoryPattern});
}

void ZelNotificationsPlugin::GetNotificationAuthorizationSetting() { CallNotifications("Notifications_GetAuthorization"); }

void ZelNotificationsPlugin::ResetNotificationBadgeNumber() { CallNotifications("Notifications_ResetBadge"); }

}  // namespace zel
