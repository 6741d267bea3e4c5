#include "engine/core/Signal.h"

#include <vector>

namespace zel::engine {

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
