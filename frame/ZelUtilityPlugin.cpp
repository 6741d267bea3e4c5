/*
 * Forwards queries to the running Android activity by method name and gives fixed answers on other
 * platforms. Each query checks the platform first, then fetches the activity through a cached
 * class handle. A missing native side or activity is thrown as NativeCallError, so callers can
 * tell it from a real answer.
 */
#include "frame/ZelUtilityPlugin.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace zel {

using namespace zel::engine;

namespace {

// The activity class handle, made on first use and kept while the same native side is installed.
const NativeClass& PlayerActivityClass() {
    static std::shared_ptr<INativeSide> side;
    static std::unique_ptr<NativeClass> activityClass;
    std::shared_ptr<INativeSide> current = NativeBridge::Current();
    if (!current) throw NativeCallError("no native side is installed");
    // The handle belongs to the native side it was made from, so a different side needs a new one.
    // Holding the old side keeps its address from being reused, which makes the pointer comparison
    // reliable.
    if (!activityClass || side != current) {
        side = current;
        activityClass = std::make_unique<NativeClass>(current, kPlayerActivityClassName);
    }
    return *activityClass;
}

}  // namespace

bool ZelUtilityPlugin::IsOnAndroid() {
    return Engine::HasCurrent() && Application::IsAndroid();
}

NativeObject ZelUtilityPlugin::GetAndroidPlayerActivity() {
    NativeObject activity = PlayerActivityClass().GetStaticObject(kCurrentActivityField);
    if (!activity) throw NativeCallError("the player activity is not running");
    return activity;
}

bool ZelUtilityPlugin::IsAndroidPad() {
    if (!IsOnAndroid()) return false;
    return GetAndroidPlayerActivity().CallBool("GetIsPad");
}

std::string ZelUtilityPlugin::GetLocalTimeOnAndroidDevice(const std::string& timeZoneId) {
    if (!IsOnAndroid()) return {};
    return GetAndroidPlayerActivity().CallString("GetTimeString", {timeZoneId});
}

bool ZelUtilityPlugin::GetShouldShowRequestPermissionRationale(const std::string& permission) {
    if (!IsOnAndroid()) return true;
    return GetAndroidPlayerActivity().CallBool("shouldShowRequestPermissionRationale", {permission});
}

}  // namespace zel
