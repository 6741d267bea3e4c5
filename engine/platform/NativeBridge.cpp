/*
 * Routes calls from the app to one process-wide INativeSide and hands the native side's text
 * messages to receivers registered by name. NativeClass and NativeObject forward a call to the
 * side they hold, and the answer returns as a NativeValue whose typed reads throw on a mismatch.
 * Messages go the other way: Send queues a task, and Deliver looks up the receiver when the queue
 * runs it. The installed side and the receiver list each sit behind their own mutex, and neither
 * is held while a native call or a handler runs.
 */
#include "engine/platform/NativeBridge.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"

namespace zel::engine {
namespace {

const char* TypeName(const NativeValue& value) {
    if (value.IsNull()) return "null";
    if (value.IsBool()) return "bool";
    if (value.IsInt()) return "int";
    if (value.IsString()) return "text";
    return "object";
}

[[noreturn]] void ThrowWrongType(const NativeValue& value, const char* expected) {
    throw NativeCallError(std::string("native answer is ") + TypeName(value) + " where " + expected + " was expected");
}

struct BridgeState {
    std::mutex mutex;
    std::shared_ptr<INativeSide> side;
};

BridgeState& Bridge() {
    // Built on first use, which C++ makes thread-safe, so code running during static
    // initialisation may already call Install or Current.
    static BridgeState state;
    return state;
}

struct Receiver {
    std::uint64_t id;
    std::string objectName;
    NativeMessages::Handler handler;
};

struct MessageState {
    std::mutex mutex;
    // Starts at 1 because id 0 marks an empty NativeMessageSubscription.
    std::uint64_t nextId = 1;
    std::vector<Receiver> receivers;
};

MessageState& Messages() {
    static MessageState state;
    return state;
}

// Runs as the task queued by Send. Receivers are searched in registration order: if ids 1 and 2
// listen under the same name, 1 gets the message, and 2 takes over once 1 is gone.
void Deliver(const std::string& objectName, const std::string& method, const std::string& text) {
    NativeMessages::Handler handler;
    {
        MessageState& state = Messages();
        std::lock_guard lock(state.mutex);
        auto it = std::find_if(state.receivers.begin(), state.receivers.end(),
                               [&](const Receiver& r) { return r.objectName == objectName; });
        // The copy lets the handler run after the lock is dropped. Called under the lock, a
        // handler that used Listen or reset its own subscription would lock the same mutex again.
        if (it != state.receivers.end()) handler = it->handler;
    }
    if (!handler) {
        // The text stays out of the log on purpose: sign-in answers carry access tokens.
        Log::Warning("native message '" + method + "' for '" + objectName + "' dropped: no receiver listens there");
        return;
    }
    handler(method, text);
}

}  // namespace

bool NativeValue::AsBool() const {
    if (!IsBool()) ThrowWrongType(*this, "bool");
    return std::get<bool>(value_);
}

std::int32_t NativeValue::AsInt() const {
    if (!IsInt()) ThrowWrongType(*this, "int");
    return std::get<std::int32_t>(value_);
}

// The reference points into this value, so it must not outlive it; CallString returns a copy
// because its answer is a local.
const std::string& NativeValue::AsString() const {
    if (!IsString()) ThrowWrongType(*this, "text");
    return std::get<std::string>(value_);
}

NativeObjectId NativeValue::AsObject() const {
    if (IsNull()) return {};
    if (!IsObject()) ThrowWrongType(*this, "object");
    return std::get<NativeObjectId>(value_);
}

std::string NativeValue::Describe() const {
    if (IsNull()) return "null";
    if (IsBool()) return std::get<bool>(value_) ? "bool true" : "bool false";
    if (IsInt()) return "int " + std::to_string(std::get<std::int32_t>(value_));
    if (IsString()) return "text '" + std::get<std::string>(value_) + "'";
    return "object #" + std::to_string(std::get<NativeObjectId>(value_).value);
}

// Releases the object held so far before taking over the other one. Without the self-check,
// assigning a handle to itself would release its own object.
NativeObject& NativeObject::operator=(NativeObject&& other) noexcept {
    if (this != &other) {
        Reset();
        side_ = std::move(other.side_);
        id_ = std::exchange(other.id_, {});
    }
    return *this;
}

// The destructor and the noexcept move assignment both come through here, so a failed release is
// logged instead of passed on. Clearing the id and the side makes a second Reset do nothing.
void NativeObject::Reset() {
    if (side_ && id_) {
        try {
            side_->Release(id_);
        } catch (const NativeCallError& error) {
            Log::Warning(std::string("could not release a native object: ") + error.what());
        }
    }
    id_ = {};
    side_.reset();
}

// An object answer comes back as a bare id with no owning handle; CallObject is the variant that
// wraps it for release.
NativeValue NativeObject::Call(const std::string& method, const NativeArgs& args) const {
    if (!side_ || !id_) throw NativeCallError("native call '" + method + "' on a null object");
    return side_->Call(id_, method, args);
}

bool NativeObject::CallBool(const std::string& method, const NativeArgs& args) const {
    return Call(method, args).AsBool();
}

std::string NativeObject::CallString(const std::string& method, const NativeArgs& args) const {
    NativeValue answer = Call(method, args);
    // A null text (the platform's null string) reads as empty.
    if (answer.IsNull()) return {};
    return answer.AsString();
}

// The new handle shares this one's side and so keeps it alive. A null answer gives a handle with
// id 0, which Reset never passes to Release.
NativeObject NativeObject::CallObject(const std::string& method, const NativeArgs& args) const {
    NativeObject result(side_, Call(method, args).AsObject());
    return result;
}

NativeObject NativeClass::GetStaticObject(const std::string& field) const {
    if (!side_) throw NativeCallError("no native side for class '" + className_ + "'");
    return NativeObject(side_, side_->GetStaticField(className_, field).AsObject());
}

NativeValue NativeClass::CallStatic(const std::string& method, const NativeArgs& args) const {
    if (!side_) throw NativeCallError("no native side for class '" + className_ + "'");
    return side_->CallStatic(className_, method, args);
}

// Needs no side check of its own, since CallStatic throws before a handle is built.
NativeObject NativeClass::CallStaticObject(const std::string& method, const NativeArgs& args) const {
    return NativeObject(side_, CallStatic(method, args).AsObject());
}

NativeObject NativeClass::Construct(const NativeArgs& args) const {
    if (!side_) throw NativeCallError("no native side for class '" + className_ + "'");
    return NativeObject(side_, side_->Construct(className_, args));
}

// Handles created earlier keep their own pointer to the previous side and still release through
// it. Installing null leaves the bridge without a side.
void NativeBridge::Install(std::shared_ptr<INativeSide> side) {
    std::lock_guard lock(Bridge().mutex);
    Bridge().side = std::move(side);
}

std::shared_ptr<INativeSide> NativeBridge::Current() {
    std::lock_guard lock(Bridge().mutex);
    return Bridge().side;
}

// The previous side is read before the new one goes in. Scopes must end in reverse order: with A
// installed, then scopes for B and C, leaving C restores B and leaving B restores A.
ScopedNativeSide::ScopedNativeSide(std::shared_ptr<INativeSide> side) : previous_(NativeBridge::Current()) {
    NativeBridge::Install(std::move(side));
}

ScopedNativeSide::~ScopedNativeSide() { NativeBridge::Install(std::move(previous_)); }

// Names need not be unique, so the id is what ties a subscription to its receiver.
NativeMessageSubscription NativeMessages::Listen(std::string objectName, Handler handler) {
    MessageState& state = Messages();
    std::lock_guard lock(state.mutex);
    std::uint64_t id = state.nextId++;
    state.receivers.push_back(Receiver{id, std::move(objectName), std::move(handler)});
    return NativeMessageSubscription(id);
}

// The task owns its strings because it outlives this call. The receiver is looked up at delivery,
// so one that registers after Send but before the pump still gets the message.
void NativeMessages::Send(std::string objectName, std::string method, std::string text) {
    MainThreadQueue::Get().Post([objectName = std::move(objectName), method = std::move(method),
                                 text = std::move(text)] { Deliver(objectName, method, text); });
}

bool NativeMessages::HasReceiver(std::string_view objectName) {
    MessageState& state = Messages();
    std::lock_guard lock(state.mutex);
    return std::any_of(state.receivers.begin(), state.receivers.end(),
                       [&](const Receiver& r) { return r.objectName == objectName; });
}

NativeMessageSubscription& NativeMessageSubscription::operator=(NativeMessageSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

// Removes by id, leaving other receivers of the same name in their order. It does not wait for a
// handler that is already running, so a handler may end its own subscription.
void NativeMessageSubscription::Reset() {
    if (id_ == 0) return;
    MessageState& state = Messages();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.receivers, [&](const Receiver& r) { return r.id == id_; });
    id_ = 0;
}

}  // namespace zel::engine
