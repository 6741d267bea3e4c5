#include "engine/text/TextService.h"

#include <mutex>

#include "engine/text/FontTextService.h"

namespace zel::engine::text {
namespace {

std::mutex gMutex;
std::shared_ptr<TextService> gOverride;

}  // namespace

TextService& TextService::Get() {
    std::lock_guard lock(gMutex);
    if (gOverride) return *gOverride;
    // Made on first use, so the settings that name the font folder are in place by then.
    static FontTextService service;
    return service;
}

void TextService::SetForTesting(std::shared_ptr<TextService> service) {
    std::lock_guard lock(gMutex);
    gOverride = std::move(service);
}

}  // namespace zel::engine::text
