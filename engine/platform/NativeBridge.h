#pragma once
// The bridge to the platform's native side (the Android activity on a device):
// objects and classes reached by name, method calls with text, integer and boolean
// arguments, and text messages the native side sends back to named scene objects.
//
// The app talks only to the installed INativeSide; which implementation answers
// (the desktop side the app runs with, or a scripted double in tests) is chosen at
// start-up with NativeBridge::Install.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zel::engine {

// The platform class of the engine's player activity and its static field holding the
// running activity.
inline constexpr const char* kPlayerActivityClassName = "org.zel.engine.PlayerActivity";
inline constexpr const char* kCurrentActivityField = "currentActivity";

// Identifies an object living on the native side; 0 is the null object.
struct NativeObjectId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(NativeObjectId, NativeObjectId) = default;
};

// A failure on the native side (an exception there, a missing method, a wrong answer type).
class NativeCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument or result crossing the bridge: null, boolean, 32-bit integer, text or object.
class NativeValue {
public:
    NativeValue() = default;
    NativeValue(std::nullptr_t) {}
    NativeValue(bool value) : value_(value) {}
    NativeValue(std::int32_t value) : value_(value) {}
    NativeValue(std::string value) : value_(std::move(value)) {}
    NativeValue(std::string_view value) : value_(std::string(value)) {}
    NativeValue(const char* value) : value_(std::string(value)) {}
    NativeValue(NativeObjectId value) : value_(value) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsInt() const { return std::holds_alternative<std::int32_t>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsObject() const { return std::holds_alternative<NativeObjectId>(value_); }

    // Typed reads; a value of another type throws NativeCallError naming what was expected.
    bool AsBool() const;
    std::int32_t AsInt() const;
    const std::string& AsString() const;
    // Null reads as the null object.
    NativeObjectId AsObject() const;

    // Short description for logs and test messages ("text 'abc'", "int 3", "null").
    std::string Describe() const;

    friend bool operator==(const NativeValue&, const NativeValue&) = default;

private:
    std::variant<std::monostate, bool, std::int32_t, std::string, NativeObjectId> value_;
};

using NativeArgs = std::vector<NativeValue>;

// The other side of the bridge. Every operation may throw NativeCallError.
class INativeSide {
public:
    virtual ~INativeSide() = default;

    // The value of a static field of a class (the running activity, for instance).
    virtual NativeValue GetStaticField(const std::string& className, const std::string& field) = 0;
    virtual NativeValue CallStatic(const std::string& className, const std::string& method, const NativeArgs& args) = 0;
    virtual NativeValue Call(NativeObjectId target, const std::string& method, const NativeArgs& args) = 0;
    virtual NativeObjectId Construct(const std::string& className, const NativeArgs& args) = 0;
    // Gives back a handle the app no longer uses.
    virtual void Release(NativeObjectId object) = 0;
};

// An owned handle to a native object; released when it goes out of scope, also while a
// failure unwinds.
class NativeObject {
public:
    NativeObject() = default;
    NativeObject(std::shared_ptr<INativeSide> side, NativeObjectId id) : side_(std::move(side)), id_(id) {}
    ~NativeObject() { Reset(); }
    NativeObject(NativeObject&& other) noexcept : side_(std::move(other.side_)), id_(std::exchange(other.id_, {})) {}
    NativeObject& operator=(NativeObject&& other) noexcept;
    NativeObject(const NativeObject&) = delete;
    NativeObject& operator=(const NativeObject&) = delete;

    NativeObjectId Id() const { return id_; }
    explicit operator bool() const { return static_cast<bool>(id_); }

    // Calls a method on the object; a null object throws NativeCallError.
    NativeValue Call(const std::string& method, const NativeArgs& args = {}) const;
    bool CallBool(const std::string& method, const NativeArgs& args = {}) const;
    std::string CallString(const std::string& method, const NativeArgs& args = {}) const;
    // A method answering an object; the answer is owned by the returned handle.
    NativeObject CallObject(const std::string& method, const NativeArgs& args = {}) const;

    void Reset();

private:
    std::shared_ptr<INativeSide> side_;
    NativeObjectId id_;
};

// A native class reached by name: static fields, static methods and construction.
class NativeClass {
public:
    NativeClass(std::shared_ptr<INativeSide> side, std::string className)
        : side_(std::move(side)), className_(std::move(className)) {}

    const std::string& Name() const { return className_; }
    // A static field holding an object; the returned handle owns it.
    NativeObject GetStaticObject(const std::string& field) const;
    NativeValue CallStatic(const std::string& method, const NativeArgs& args = {}) const;
    NativeObject CallStaticObject(const std::string& method, const NativeArgs& args = {}) const;
    NativeObject Construct(const NativeArgs& args = {}) const;

private:
    std::shared_ptr<INativeSide> side_;
    std::string className_;
};

// The installed native side (none until the app or a test installs one).
class NativeBridge {
public:
    static void Install(std::shared_ptr<INativeSide> side);
    static std::shared_ptr<INativeSide> Current();
    static bool IsInstalled() { return Current() != nullptr; }
};

// Installs a native side for the life of a scope and restores the previous one.
class ScopedNativeSide {
public:
    explicit ScopedNativeSide(std::shared_ptr<INativeSide> side);
    ~ScopedNativeSide();
    ScopedNativeSide(const ScopedNativeSide&) = delete;
    ScopedNativeSide& operator=(const ScopedNativeSide&) = delete;

private:
    std::shared_ptr<INativeSide> previous_;
};

class NativeMessageSubscription;

// Text messages from the native side, addressed by method name to a named scene object.
// Send may be called from any thread; delivery happens on the main thread at the next
// pump of the MainThreadQueue, to the first live receiver listening under that name.
// Message texts are never logged: they may carry access tokens.
class NativeMessages {
public:
    using Handler = std::function<void(std::string_view method, std::string_view text)>;

    [[nodiscard]] static NativeMessageSubscription Listen(std::string objectName, Handler handler);
    static void Send(std::string objectName, std::string method, std::string text);
    // Whether a receiver listens under the name now.
    static bool HasReceiver(std::string_view objectName);
};

// Keeps a receiver registered while it lives.
class NativeMessageSubscription {
public:
    NativeMessageSubscription() = default;
    explicit NativeMessageSubscription(std::uint64_t id) : id_(id) {}
    ~NativeMessageSubscription() { Reset(); }
    NativeMessageSubscription(NativeMessageSubscription&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    NativeMessageSubscription& operator=(NativeMessageSubscription&& other) noexcept;
    NativeMessageSubscription(const NativeMessageSubscription&) = delete;
    NativeMessageSubscription& operator=(const NativeMessageSubscription&) = delete;

    bool IsActive() const { return id_ != 0; }
    void Reset();

private:
    std::uint64_t id_ = 0;
};

}  // namespace zel::engine
