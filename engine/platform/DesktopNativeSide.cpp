/*
 * Plays the part of the app's Android activity on a desktop. The app obtains a numbered handle to
 * an object, then calls methods on it by name; the call is routed by the object's class and, for
 * the activity, by the method's prefix. Results come back directly or as messages to a named scene
 * object. One mutex guards the handle table and the recorded notifications and pictures; it is not
 * recursive, so it is never held while a call is routed onward or a message is sent.
 */
#include "engine/platform/DesktopNativeSide.h"

#include <date/date.h>
#include <date/tz.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

namespace zel::engine {
namespace {

// An internal tag, compared in Call to recognise handles to the activity.
constexpr const char* kActivityClass = "activity";

// Returns a reference into args, so it is valid as long as they are. The index counts from 0, the
// error text from 1. Some callers ignore the result and use this purely to reject a missing or
// non-text argument.
const std::string& TextArg(const NativeArgs& args, std::size_t index, const std::string& method) {
    if (index >= args.size() || !args[index].IsString()) {
        throw NativeCallError("'" + method + "' expects a text as argument " + std::to_string(index + 1));
    }
    return args[index].AsString();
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
        // The lookup throws for a name the database doesn't have; callers get an empty text
        // instead of an exception.
        zone = date::locate_zone(timeZoneId);
    } catch (const std::runtime_error&) {
        return {};
    }
    // Rounding down to whole seconds matters for the format: %S would print a finer time with its
    // fraction, so 12:30:05.750 must become 05 here.
    auto local = zone->to_local(std::chrono::floor<std::chrono::seconds>(utc));
    return date::format("%Y:%m:%d:%H:%M:%S", local);
}

// The caller must hold the mutex. Ids start at 1 and are not reused, so a released id can't come
// to mean a newer object. Several handles may share one object.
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
        // Every read of the field gives a new handle, which has to be released separately.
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
        // The two texts are joined with a colon: "package" and "org.zel.globe" give
        // "package:org.zel.globe".
        return NewHandle(std::make_shared<Object>(Object{className, scheme + ":" + part}));
    }
    throw NativeCallError("desktop native side has no static method " + className + "." + method);
}

NativeObjectId DesktopNativeSide::Construct(const std::string& className, const NativeArgs& args) {
    std::lock_guard lock(mutex_);
    if (className == "android.content.Intent") {
        std::string description = args.empty() ? std::string() : TextArg(args, 0, "Intent");
        if (args.size() > 1 && args[1].IsObject()) {
            // The second argument may be a handle, such as a Uri; its description is added to the
            // intent's. A handle that is no longer in the table adds nothing and raises no error.
            auto data = handles_.find(args[1].AsObject().value);
            if (data != handles_.end()) description += " " + data->second->description;
        }
        return NewHandle(std::make_shared<Object>(Object{className, description}));
    }
    throw NativeCallError("desktop native side cannot make a " + className);
}

void DesktopNativeSide::Release(NativeObjectId object) {
    std::lock_guard lock(mutex_);
    // Drops this handle's share of the object, which lives on while another handle or a running
    // call holds it. An unknown id is ignored.
    handles_.erase(object.value);
}

NativeValue DesktopNativeSide::Call(NativeObjectId target, const std::string& method, const NativeArgs& args) {
    // The shared pointer keeps the object alive if another thread releases the handle during the
    // call. The lock ends with the block because the methods called below take it themselves.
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
        // The change is made to the shared object, so it shows through every handle to this
        // intent, and startActivity later logs the whole collected description.
        intent->description += " " + method + "(" + args[0].Describe() + ")";
        // Both return the intent itself, as a new reference.
        return NewHandle(intent);
    }
    throw NativeCallError("desktop native side has no method Intent." + method);
}

NativeValue DesktopNativeSide::CallActivity(const std::string& method, const NativeArgs& args) {
    if (method == "GetIsPad") return settings_.isTablet.value_or(Screen::Width() > Screen::Height());
    if (method == "GetTimeString") return LocalTimeString(TextArg(args, 0, method), Now());
    if (method == "shouldShowRequestPermissionRationale") {
        // Checks the argument and discards it; the answer doesn't depend on which permission is
        // asked about.
        TextArg(args, 0, method);
        return true;
    }
    if (method == "getPackageName") return settings_.packageName;
    if (method == "startActivity") {
        // Stays empty when no intent is passed or its handle was released; the call is then still
        // logged and ignored, not refused.
        std::string what;
        if (!args.empty() && args[0].IsObject()) {
            std::lock_guard lock(mutex_);
            auto it = handles_.find(args[0].AsObject().value);
            if (it != handles_.end()) what = it->second->description;
        }
        Log::Info("desktop native side: no system settings page here; startActivity (" + what + ") ignored");
        return {};
    }
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    if (method.rfind("Wechat", 0) == 0) return CallWechat(method, args);
    if (method.rfind("Notifications_", 0) == 0) return CallNotifications(method, args);
    throw NativeCallError("desktop native side has no activity method '" + method + "'");
}

// Handles the installed and not-installed cases apart. A method that neither branch recognises
// falls through to the throw at the end, so a misspelt name fails under both settings.
NativeValue DesktopNativeSide::CallWechat(const std::string& method, const NativeArgs& args) {
    if (method == "WechatShare_GetIsWechatInstalled") return settings_.wechatInstalled;
    const bool share = method == "WechatShare_SendLinkContent" || method == "WechatShare_SendImageData";
    if (!settings_.wechatInstalled) {
        // Callers that try anyway get the answers a device without a working WeChat would send.
        if (share) {
            Log::Info("desktop native side: WeChat share not sent, WeChat is not installed");
            NativeMessages::Send(settings_.messageReceiverObject, "OnAndroidSendMessageResp", "false");
            return {};
        }
        if (method == "WechatLogin_SendAuthRequest") {
            Log::Info("desktop native side: WeChat sign-in refused, WeChat is not installed");
            // Keeps the five fields of the successful answer, with the three texts in the middle
            // empty, so a receiver can split both the same way.
            NativeMessages::Send(settings_.messageReceiverObject, "OnAndroidWechatAuthResult", "false;;;;-1");
            return {};
        }
        if (method == "WechatLogin_RenewUserInfo") {
            Log::Info("desktop native side: no WeChat sign-in to renew");
            NativeMessages::Send(settings_.messageReceiverObject, "OnAndroidWechatRefreshTokenInvalidResult", "");
            return {};
        }
    } else if (method == "WechatShare_SendImageData") {
        const std::string& image = TextArg(args, 0, method);
        TextArg(args, 1, method);
        // The scene is optional: a missing or non-integer third argument counts as 0.
        const int scene = args.size() > 2 && args[2].IsInt() ? args[2].AsInt() : 0;
        bool ok = settings_.wechatShareSucceeds;
        // Joining with an absolute path discards the data folder entirely, so the check below
        // looks at the resolved result and not at the text passed in.
        std::filesystem::path source = settings_.dataPath / image;
        std::error_code ec;
        // The picture path comes from the app: it must stay inside the data folder.
        const auto base = std::filesystem::weakly_canonical(settings_.dataPath, ec);
        const auto resolved = std::filesystem::weakly_canonical(source, ec);
        // With a base of /data, "../x.png" resolves to /x.png, whose relative form starts with
        // ".." and is refused. "pics/a.png" stays below the base and passes if it is a regular
        // file; a folder does not pass.
        const auto rel = resolved.lexically_relative(base);
        if (ec || rel.empty() || *rel.begin() == ".." || !std::filesystem::is_regular_file(resolved, ec)) {
            Log::Warning("desktop native side: WeChat share of a picture that is not in the data folder ('" + image + "') fails");
            ok = false;
        } else if (ok) {
            // Reached when the picture was accepted and the settings let shares succeed. With the
            // settings set to fail, nothing is copied and the answer is still false.
            std::filesystem::path target;
            {
                std::lock_guard lock(mutex_);
                // The number is one more than the pictures recorded so far, so a first PNG sent to
                // scene 1 becomes "share1-scene1.png". A failed copy is not recorded, so its
                // number is used again.
                target = settings_.dataPath / "WechatShares" /
                         ("share" + std::to_string(shared_.size() + 1) + "-scene" + std::to_string(scene) + resolved.extension().string());
            }
            std::filesystem::create_directories(target.parent_path(), ec);
            // Replaces a file of the same name, since numbering starts at 1 again with each new
            // object and the folder may hold earlier shares.
            std::filesystem::copy_file(resolved, target, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) {
                ok = false;
            } else {
                std::lock_guard lock(mutex_);
                shared_.push_back(target);
            }
            Log::Info("desktop native side: WeChat share of '" + image + "' to scene " + std::to_string(scene) +
                      (ok ? " written to " + target.string() : " failed"));
        }
        // Every image share that gets past the argument checks sends exactly one answer, whether
        // it was refused, failed or written.
        NativeMessages::Send(settings_.messageReceiverObject, "OnAndroidSendMessageResp", ok ? "true" : "false");
        return {};
    } else if (method == "WechatShare_SendLinkContent") {
        // Checks all four texts before anything is logged or sent; the log line below relies on it
        // when it reads the third directly.
        for (std::size_t i = 0; i < 4; ++i) TextArg(args, i, method);
        Log::Info("desktop native side: WeChat link share of '" + args[2].AsString() + "'");
        NativeMessages::Send(settings_.messageReceiverObject, "OnAndroidSendMessageResp", settings_.wechatShareSucceeds ? "true" : "false");
        return {};
    } else if (method == "WechatLogin_SendAuthRequest" || method == "WechatLogin_RenewUserInfo") {
        AnswerSignIn();
        return {};
    }
    throw NativeCallError("desktop native side has no activity method '" + method + "'");
}

// Sends two messages in order, the sign-in result and then the user's details. Renewal uses the
// same pair, so the app hears the same answers for both requests.
void DesktopNativeSide::AnswerSignIn() {
    // The texts carry the access token: they are never logged.
    Log::Info("desktop native side: WeChat sign-in answered with the test identity");
    NativeMessages::Send(settings_.messageReceiverObject, "OnAndroidWechatAuthResult",
                         "true;" + settings_.wechatOpenId + ";" + settings_.wechatUnionId + ";" + settings_.wechatAccessToken + ";7200");
    NativeMessages::Send(settings_.messageReceiverObject, "OnAndroidWechatGetUserInfoResult",
                         settings_.wechatHeadImageUrl + ";" + settings_.wechatNickname + ";" + settings_.wechatUnionId);
}

NativeValue DesktopNativeSide::CallNotifications(const std::string& method, const NativeArgs& args) {
    if (method == "Notifications_GetAuthorization") {
        NativeMessages::Send(settings_.notificationReceiverObject, "OnNotificationAuthorization",
                             settings_.notificationsAuthorised ? "true" : "false");
        return {};
    }
    if (method == "Notifications_ResetBadge") return {};
    if (method == "Notifications_Send") {
        // Filled completely before it is stored, so a call with a bad argument throws and records
        // nothing.
        DesktopNotification n;
        n.category = TextArg(args, 0, method);
        n.title = TextArg(args, 1, method);
        n.body = TextArg(args, 2, method);
        long long seconds = 0;
        // Arguments 4 to 7 are days, hours, minutes and seconds: 0, 1, 30, 0 gives 3600 + 30 * 60
        // = 5400. The factors are long long so that a large count of days doesn't overflow an int.
        const long long unit[] = {86400, 3600, 60, 1};
        for (std::size_t i = 0; i < 4; ++i) {
            if (args.size() <= 3 + i || !args[3 + i].IsInt()) throw NativeCallError("'" + method + "' expects four whole numbers of delay");
            seconds += unit[i] * args[3 + i].AsInt();
        }
        n.delay = std::chrono::seconds(seconds);
        // The clock may be a function from the settings, so it is read before the mutex is taken.
        n.scheduledAt = Now();
        Log::Info("desktop native side: notification '" + n.category + "' in " + std::to_string(seconds) + " s: " + n.title);
        std::lock_guard lock(mutex_);
        // Copies first and moves second; the other way round, the pending entry would be left with
        // emptied texts.
        pending_.push_back(n);
        sent_.push_back(std::move(n));
        return {};
    }
    if (method == "Notifications_CancelByCategory") {
        const std::string category = TextArg(args, 0, method);
        std::lock_guard lock(mutex_);
        const auto before = pending_.size();
        // Removes every pending entry of the category and leaves the sent list alone. The
        // difference in size is the number cancelled, which may be 0.
        std::erase_if(pending_, [&](const DesktopNotification& n) { return n.category == category; });
        Log::Info("desktop native side: " + std::to_string(before - pending_.size()) + " notifications '" + category + "' cancelled");
        return {};
    }
    throw NativeCallError("desktop native side has no activity method '" + method + "'");
}

// This and the two getters below copy their list under the lock, so the caller's result doesn't
// change with later calls.
std::vector<DesktopNotification> DesktopNativeSide::Notifications() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

std::vector<DesktopNotification> DesktopNativeSide::Sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::vector<std::filesystem::path> DesktopNativeSide::SharedPictures() const {
    std::lock_guard lock(mutex_);
    return shared_;
}

}  // namespace zel::engine
