/*
 * Owns the provided service structs until Clear, each beside a function that nulls its typed slot;
 * that function's address decides which entry a new struct replaces.
 */
#include "engine/core/Services.h"

#include <vector>

#include "engine/core/Log.h"

namespace zel::engine {

namespace {

struct Kept {
    std::shared_ptr<const void> services;
    void (*forget)();
};

std::vector<Kept>& KeptServices() {
    static std::vector<Kept> kept;
    return kept;
}

}  // namespace

void Services::Checker::Unset(const char* member) const {
    Log::Warning(std::string("services of ") + consumer_ + ": '" + member + "' is not set; it does without");
}

void Services::Keep(std::shared_ptr<const void> services, void (*forget)()) {
    for (Kept& k : KeptServices())
        if (k.forget == forget) {
            k.services = std::move(services);
            return;
        }
    KeptServices().push_back({std::move(services), forget});
}

void Services::Clear() {
    // Moved into a local first, so the structs stay alive until every slot pointing at them is
    // null.
    std::vector<Kept> kept = std::move(KeptServices());
    KeptServices().clear();
    for (const Kept& k : kept) k.forget();
}

}  // namespace zel::engine
