// Arbitrary bytes as a UI settings asset: a settings record or a reason, never a crash.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "ui/frame/UIFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto settings = zel::UISettings::FromJson(std::string(zel::fuzz::Text(data, size)), "fuzz.json", &error);
    if (settings)
        for (const auto& name : settings->screensToRegister) (void)name.size();
    return 0;
}
