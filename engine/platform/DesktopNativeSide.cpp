#include "engine/platform/DesktopNativeSide.h"

#include <date/date.h>
#include <date/tz.h>

#include <stdexcept>

#include "engine/core/Log.h"

namespace zel::engine {
namespace {

constexpr const char* kActivityClass = "activity";

const std::string& TextArg(const NativeArgs& args, std::size_t index, const std::string& method) {
    if (index >= args.size() || !args[index].IsString()) {
        throw NativeCallError("'" + method + "' expects a text as argument " + std::to_string(index + 1));
    }
    return args[index].AsString();
}

std::string JoinDescriptions(const NativeArgs& args) {
    std::string out;
    for (const NativeValue& arg : args) {
        if (!out.empty()) out += ", ";
        out += arg.Describe();
    }
    return out;
}

}  // namespace

DesktopNativeSide::DesktopNativeSide(DesktopNativeSettings settings) : settings_(std::move(settings)) {}

std::chrono::system_clock::time_point DesktopNativeSide::Now() const {
    return settings_.utcNow ? settings_.utcNow() : std::chrono::system_clock::now();
}

std::string DesktopNativeSide::LocalTimeString(const std::string& timeZoneId,
                                               std::chrono::system_clock::time_point utc) {
    if (timeZoneId.empty()) return {};
    const date::time_zone* zone = nullptr;
    try {
        zone = date::locate_zone(timeZoneId);
    } catch (const std::runtime_error&) {
        return {};
    }
    auto local = zone->to_local(std::chrono::floor<std::chrono::seconds>(utc));
    return date::format("%Y:%m:%d:%H:%M:%S", local);
}

NativeObjectId DesktopNativeSide::NewHandle(std::shared_ptr<Object> object) {
    NativeObjectId id{nextHandle_++};
    handles_.emplace(id.value, std::move(object));
    return id;
}

std::size_t DesktopNativeSide::LiveHandles() const {
    std::lock_guard lock(mutex_);
    return handles_.size();
}

NativeValue DesktopNativeSide::GetStaticField(const std::string& className, const std::string& field) {
    std::lock_guard lock(mutex_);
    if (className == kPlayerActivityClassName && field == kCurrentActivityField) {
        return NewHandle(std::make_shared<Object>(Object{kActivityClass, "the running activity"}));
    }
    throw NativeCallError("desktop native side has no static field " + className + "." + field);
}

NativeValue DesktopNativeSide::CallStatic(const std::string& className, const std::string& method,
                                          const NativeArgs& args) {
    std::lock_guard lock(mutex_);
    if (className == "android.net.Uri" && method == "fromParts") {
        std::string scheme = TextArg(args, 0, method);
        std::string part = TextArg(args, 1, method);
        return NewHandle(std::make_shared<Object>(Object{className, scheme + ":" + part}));
    }
    throw NativeCallError("desktop native side has no static method " + className + "." + method);
}

NativeObjectId DesktopNativeSide::Construct(const std::string& className, const NativeArgs& args) {
    std::lock_guard lock(mutex_);
    if (className == "android.content.Intent") {
        std::string description = args.empty() ? std::string() : TextArg(args, 0, "Intent");
        if (args.size() > 1 && args[1].IsObject()) {
            auto data = handles_.find(args[1].AsObject().value);
            if (data != handles_.end()) description += " " + data->second->description;
        }
        return NewHandle(std::make_shared<Object>(Object{className, description}));
    }
    throw NativeCallError("desktop native side cannot make a " + className);
}

void DesktopNativeSide::Release(NativeObjectId object) {
    std::lock_guard lock(mutex_);
    handles_.erase(object.value);
}

NativeValue DesktopNativeSide::Call(NativeObjectId target, const std::string& method, const NativeArgs& args) {
    std::shared_ptr<Object> object;
    {
        std::lock_guard lock(mutex_);
        auto it = handles_.find(target.value);
        if (it == handles_.end()) throw NativeCallError("native call '" + method + "' on a released object");
        object = it->second;
    }
    if (object->className == kActivityClass) return CallActivity(method, args);
    if (object->className == "android.content.Intent") return CallIntent(target, object, method, args);
    throw NativeCallError("desktop native side has no method " + object->className + "." + method);
}

NativeValue DesktopNativeSide::CallIntent(NativeObjectId, const std::shared_ptr<Object>& intent,
                                          const std::string& method, const NativeArgs& args) {
    if (method == "addCategory" || method == "setFlags") {
        if (args.size() != 1) throw NativeCallError("'" + method + "' expects one argument");
        std::lock_guard lock(mutex_);
        intent->description += " " + method + "(" + args[0].Describe() + ")";
        // Both return the intent itself, as a new reference.
        return NewHandle(intent);
    }
    throw NativeCallError("desktop native side has no method Intent." + method);
}

NativeValue DesktopNativeSide::CallActivity(const std::string& method, const NativeArgs& args) {
    if (method == "GetIsPad") return settings_.isTablet;
    if (method == "GetTimeString") return LocalTimeString(TextArg(args, 0, method), Now());
    if (method == "shouldShowRequestPermissionRationale") {
        TextArg(args, 0, method);
        return true;
    }
    if (method == "WechatShare_GetIsWechatInstalled") return false;
    if (method == "getPackageName") return settings_.packageName;
    if (method == "startActivity") {
        std::string what;
        if (!args.empty() && args[0].IsObject()) {
            std::lock_guard lock(mutex_);
            auto it = handles_.find(args[0].AsObject().value);
            if (it != handles_.end()) what = it->second->description;
        }
        Log::Info("desktop native side: no system settings page here; startActivity (" + what + ") ignored");
        return {};
    }
    // WeChat is not installed here; callers that try anyway get the answers a device
    // without a working WeChat would send.
    if (method == "WechatShare_SendLinkContent" || method == "WechatShare_SendImageData") {
        Log::Info("desktop native side: WeChat share (" + JoinDescriptions(args) + ") not sent, WeChat is not installed");
        NativeMessages::Send(settings_.messageReceiverObject, "OnAndroidSendMessageResp", "false");
        return {};
    }
    if (method == "WechatLogin_SendAuthRequest") {
        Log::Info("desktop native side: WeChat sign-in refused, WeChat is not installed");
        NativeMessages::Send(settings_.messageReceiverObject, "OnAndroidWechatAuthResult", "false;;;;-1");
        return {};
    }
    if (method == "WechatLogin_RenewUserInfo") {
        Log::Info("desktop native side: no WeChat sign-in to renew");
        NativeMessages::Send(settings_.messageReceiverObject, "OnAndroidWechatRefreshTokenInvalidResult", "");
        return {};
    }
    throw NativeCallError("desktop native side has no activity method '" + method + "'");
}

}  // namespace zel::engine
