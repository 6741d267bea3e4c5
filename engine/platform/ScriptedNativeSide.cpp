/*
 * Answers native calls from scripts keyed by name and records them in order, so that tests can
 * check what the app asked for. Field reads, method calls and constructions go through Run, which
 * logs the call and then throws, answers or reports that no script exists. Unscripted fields and
 * constructions yield a new live object, unscripted methods null. Release moves an object from the
 * live to the released table, which is what the leak and double-release counts rest on.
 */
#include "engine/platform/ScriptedNativeSide.h"

#include <algorithm>

namespace zel::engine {

// Every call gets the same value. If that is an object and two CallObject handles take it, the
// second release counts as a double one; use AnswerWith and NewObject for a fresh object per call.
void ScriptedNativeSide::Answer(const std::string& name, NativeValue value) {
    AnswerWith(name, [value = std::move(value)](const NativeCall&) { return value; });
}

// The key is the bare method, field or class name, so methods of the same name on different
// classes share a script. A new script replaces the old one, including one set by Fail.
void ScriptedNativeSide::AnswerWith(const std::string& name, Responder responder) {
    std::lock_guard lock(mutex_);
    scripts_[name] = Script{std::move(responder), {}, false};
}

void ScriptedNativeSide::Fail(const std::string& name, const std::string& message) {
    std::lock_guard lock(mutex_);
    scripts_[name] = Script{{}, message, true};
}

void ScriptedNativeSide::ClearScript(const std::string& name) {
    std::lock_guard lock(mutex_);
    scripts_.erase(name);
}

// The caller must hold mutex_.
NativeObjectId ScriptedNativeSide::NewObjectLocked(const std::string& className) {
    NativeObjectId id{nextObject_++};
    live_.emplace(id.value, className);
    return id;
}

NativeObjectId ScriptedNativeSide::NewObject(const std::string& className) {
    std::lock_guard lock(mutex_);
    return NewObjectLocked(className);
}

// Released objects are still found, so a call on one is recorded with its class name. An unknown
// id gives an empty name.
std::string ScriptedNativeSide::ClassOf(NativeObjectId object) const {
    std::lock_guard lock(mutex_);
    if (auto it = live_.find(object.value); it != live_.end()) return it->second;
    if (auto it = released_.find(object.value); it != released_.end()) return it->second;
    return {};
}

void ScriptedNativeSide::SendMessage(std::string objectName, std::string method, std::string text) {
    NativeMessages::Send(std::move(objectName), std::move(method), std::move(text));
}

std::vector<NativeCall> ScriptedNativeSide::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<NativeCall> ScriptedNativeSide::CallsNamed(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<NativeCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [&](const NativeCall& c) { return c.name == name && c.kind != NativeCall::Kind::Release; });
    return out;
}

std::size_t ScriptedNativeSide::CountOf(const std::string& name) const { return CallsNamed(name).size(); }

std::size_t ScriptedNativeSide::LiveObjects() const {
    std::lock_guard lock(mutex_);
    return live_.size();
}

std::size_t ScriptedNativeSide::DoubleReleases() const {
    std::lock_guard lock(mutex_);
    return doubleReleases_;
}

// Scripts, live objects and the double-release count stay as they are.
void ScriptedNativeSide::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

// The call is recorded before the script is looked up, so failing and unscripted calls are counted
// too. On false the answer is left untouched.
bool ScriptedNativeSide::Run(const NativeCall& call, NativeValue& answer) {
    Script script;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        auto it = scripts_.find(call.name);
        if (it == scripts_.end()) return false;
        // Copied so that a responder may replace or clear its own script while it runs.
        script = it->second;
    }
    // The responder runs unlocked so that it may use the double itself (NewObject, SendMessage).
    if (script.fails) throw NativeCallError(script.failure);
    answer = script.responder(call);
    return true;
}

NativeValue ScriptedNativeSide::GetStaticField(const std::string& className, const std::string& field) {
    NativeValue answer;
    if (Run(NativeCall{NativeCall::Kind::GetStaticField, className, {}, field, {}}, answer)) return answer;
    std::lock_guard lock(mutex_);
    // Each unscripted read makes another object, so each one must be released before LiveObjects
    // falls back.
    return NewObjectLocked(className + "." + field);
}

NativeValue ScriptedNativeSide::CallStatic(const std::string& className, const std::string& method,
                                           const NativeArgs& args) {
    NativeValue answer;
    // The result is ignored because an unscripted answer simply stays null. CallString reads that
    // as empty text and CallObject as a null object, while CallBool throws.
    Run(NativeCall{NativeCall::Kind::CallStatic, className, {}, method, args}, answer);
    return answer;
}

NativeValue ScriptedNativeSide::Call(NativeObjectId target, const std::string& method, const NativeArgs& args) {
    NativeValue answer;
    // ClassOf takes and drops the lock before Run takes it again.
    Run(NativeCall{NativeCall::Kind::Call, ClassOf(target), target, method, args}, answer);
    return answer;
}

NativeObjectId ScriptedNativeSide::Construct(const std::string& className, const NativeArgs& args) {
    NativeValue answer;
    // A scripted null gives the null object; a scripted text, integer or boolean throws in
    // AsObject.
    if (Run(NativeCall{NativeCall::Kind::Construct, className, {}, className, args}, answer)) return answer.AsObject();
    std::lock_guard lock(mutex_);
    return NewObjectLocked(className);
}

void ScriptedNativeSide::Release(NativeObjectId object) {
    std::lock_guard lock(mutex_);
    calls_.push_back(NativeCall{NativeCall::Kind::Release, {}, object, {}, {}});
    auto it = live_.find(object.value);
    if (it == live_.end()) {
        // An id that was never handed out is counted here as well.
        ++doubleReleases_;
        return;
    }
    // Must come before the erase, which invalidates the iterator.
    released_.insert(*it);
    live_.erase(it);
}

}  // namespace zel::engine
