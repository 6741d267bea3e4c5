#pragma once
// A native side for tests: records every call in order and answers each from a script,
// including failures and answers of the wrong type.

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace zel::engine {

struct NativeCall {
    enum class Kind { GetStaticField, CallStatic, Call, Construct, Release };
    Kind kind = Kind::Call;
    // The class (static fields, static calls, construction) or the target's class (calls).
    std::string className;
    NativeObjectId target;
    // The method, field or (for construction) class name: the key scripts are looked up by.
    std::string name;
    NativeArgs args;
};

// Unscripted behaviour: static fields and constructors give a new object of the class;
// calls answer null. Scripts are keyed by method name (field name for static fields,
// class name for construction) and apply to every target.
class ScriptedNativeSide : public INativeSide {
public:
    using Responder = std::function<NativeValue(const NativeCall&)>;

    void Answer(const std::string& name, NativeValue value);
    void AnswerWith(const std::string& name, Responder responder);
    // The call throws NativeCallError with the message.
    void Fail(const std::string& name, const std::string& message);
    void ClearScript(const std::string& name);

    // A new live object of the class, to answer with.
    NativeObjectId NewObject(const std::string& className);
    std::string ClassOf(NativeObjectId object) const;

    // Sends a message the way the platform does (delivered at the next main-thread pump).
    void SendMessage(std::string objectName, std::string method, std::string text);

    std::vector<NativeCall> Calls() const;
    std::vector<NativeCall> CallsNamed(const std::string& name) const;
    std::size_t CountOf(const std::string& name) const;
    // Handles given out and not released; a released handle released again counts in DoubleReleases.
    std::size_t LiveObjects() const;
    std::size_t DoubleReleases() const;
    void ClearCalls();

    NativeValue GetStaticField(const std::string& className, const std::string& field) override;
    NativeValue CallStatic(const std::string& className, const std::string& method, const NativeArgs& args) override;
    NativeValue Call(NativeObjectId target, const std::string& method, const NativeArgs& args) override;
    NativeObjectId Construct(const std::string& className, const NativeArgs& args) override;
    void Release(NativeObjectId object) override;

private:
    struct Script {
        Responder responder;
        std::string failure;
        bool fails = false;
    };

    // Records the call and runs its script; returns false when none is set.
    bool Run(const NativeCall& call, NativeValue& answer);
    NativeObjectId NewObjectLocked(const std::string& className);

    mutable std::mutex mutex_;
    std::vector<NativeCall> calls_;
    std::map<std::string, Script> scripts_;
    std::map<std::uint64_t, std::string> live_;
    std::map<std::uint64_t, std::string> released_;
    std::uint64_t nextObject_ = 1;
    std::size_t doubleReleases_ = 0;
};

}  // namespace zel::engine
