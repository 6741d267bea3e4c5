// Arbitrary bytes as the turntable's models (Editor/TurnTableModels.json): entries are used or
// refused with a reason, never a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "app/ZelAppScenes.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> problems;
    zel::app::CheckTurnTableModels(zel::fuzz::Text(data, size), &problems);
    for (const std::string& p : problems)
        if (p.empty()) __builtin_trap();
    return 0;
}
