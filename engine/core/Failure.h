#pragma once
// How the engine reports an exception that escapes app code it calls (a component callback, a
// signal handler, a routine step, a main-thread task): one error line naming the exception's
// type and message and the object and component it came from; the caller then carries on.

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace zel::engine {

class EngineObject;

// The readable name of a type ("zel::ZelSoundManager" rather than its mangled form).
std::string TypeName(const std::type_info& type);

// Logs the exception being handled. Call it only from inside a catch block. `what` says what
// threw ("OnFrame", "a routine step"); `where` is the object it ran for, when known.
void ReportFailure(std::string_view what, const EngineObject* where) noexcept;

// Runs `call`; an exception it throws is reported for `where` and goes no further.
// Returns whether the call ended normally.
template <class F>
bool RunGuarded(std::string_view what, const EngineObject* where, F&& call) noexcept {
    try {
        std::forward<F>(call)();
        return true;
    } catch (...) {
        ReportFailure(what, where);
        return false;
    }
}

}  // namespace zel::engine
