#include "engine/core/Signal.h"

#include <string>
#include <vector>

#include "engine/core/Failure.h"

namespace zel::engine {

namespace detail {

void ReportHandlerFailure(const std::type_info& source, const EngineObject* target) noexcept {
    try {
        ReportFailure("a handler of " + TypeName(source), target);
    } catch (...) {
        // Out of memory while naming it: nothing more can be said.
    }
}

}  // namespace detail

namespace {

std::vector<SignalBase*>& Registry() {
    // Outlives every user: signals are never destroyed, neither is their list.
    static auto* const registry = new std::vector<SignalBase*>();
    return *registry;
}

}  // namespace

void Signals::Register(SignalBase* signal) { Registry().push_back(signal); }

void Signals::RemoveAllListeners() {
    for (SignalBase* signal : Registry()) signal->RemoveAllListeners();
}

std::size_t Signals::Count() { return Registry().size(); }

}  // namespace zel::engine
