// Arbitrary bytes as the settings file: settings or a reason that never quotes the text.
#include <cstdint>
#include <string>

#include "engine/core/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto settings = zel::engine::Settings::FromJsonText(std::string(zel::fuzz::Text(data, size)), &error);
    for (const auto& key : settings.Keys()) (void)settings.GetBool(key, false);
    return 0;
}
