#pragma once
// Bridge to the utility methods of the app's Android activity: the tablet query, the local
// time of a time zone and the permission rationale. Off Android every call answers at once
// without touching the native side. A failure on the native side reaches the caller as
// zel::engine::NativeCallError, after the activity handle was released.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/NativeBridge.h"

namespace zel {

class ZelUtilityPlugin : public zel::engine::Component {
public:
    using CameraAuthorizationResponse = std::function<void(int authorised)>;

    // The running activity, read anew at every call; the handle releases it when dropped.
    static zel::engine::NativeObject GetAndroidPlayerActivity();

    // "GetIsPad"; false off Android.
    static bool IsAndroidPad();
    // "GetTimeString": the zone's local time as "yyyy:MM:dd:HH:mm:ss"; empty off Android.
    static std::string GetLocalTimeOnAndroidDevice(const std::string& timeZoneId);
    // "shouldShowRequestPermissionRationale"; true off Android.
    static bool GetShouldShowRequestPermissionRationale(const std::string& permission);

    // No native implementation: these return at once and no answer ever comes.
    static void TrySendInAppReview() {}
    static void InitRequestCameraAuthorizationSettingResponseCallback(CameraAuthorizationResponse) {}
    static void GetCameraAuthorizationSetting() {}

    // Whether calls go to the native side at all (the app runs on Android).
    static bool IsOnAndroid();
};

}  // namespace zel
