#pragma once
// The native side the app runs with on a desktop: it stands in for the app's Android
// activity, answering its methods from settings and the system's time-zone database.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/NativeBridge.h"

namespace zel::engine {

struct DesktopNativeSettings {
    // The tablet query's answer.
    bool isTablet = false;
    // What "getPackageName" answers.
    std::string packageName = "org.zel.globe";
    // The scene object that hears the WeChat answers.
    std::string messageReceiverObject = "SocialMediaManager";
    // The wall clock "GetTimeString" reads (the system clock when empty).
    std::function<std::chrono::system_clock::time_point()> utcNow;
};

// Desktop stand-in for the activity: "GetIsPad" from the settings, "GetTimeString" from the
// tz database in the form "yyyy:MM:dd:HH:mm:ss" (empty for an unknown zone), the permission
// rationale true, WeChat not installed, and the settings page a logged no-op. WeChat calls
// made anyway are answered with failure messages through NativeMessages.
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

    // The local time of a zone as "yyyy:MM:dd:HH:mm:ss"; empty for an unknown or empty zone id.
    static std::string LocalTimeString(const std::string& timeZoneId, std::chrono::system_clock::time_point utc);

private:
    struct Object {
        std::string className;
        std::string description;
    };

    NativeObjectId NewHandle(std::shared_ptr<Object> object);
    NativeValue CallActivity(const std::string& method, const NativeArgs& args);
    NativeValue CallIntent(NativeObjectId target, const std::shared_ptr<Object>& intent, const std::string& method,
                           const NativeArgs& args);
    std::chrono::system_clock::time_point Now() const;

    DesktopNativeSettings settings_;
    mutable std::mutex mutex_;
    std::uint64_t nextHandle_ = 1;
    std::map<std::uint64_t, std::shared_ptr<Object>> handles_;
};

}  // namespace zel::engine
