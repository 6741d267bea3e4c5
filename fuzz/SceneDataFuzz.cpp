// Arbitrary bytes as the scene data (Editor/Scenes.json): usable or refused with a reason.
#include <cstdint>
#include <string>

#include "app/ZelAppScenes.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    if (!zel::app::CheckSceneData(zel::fuzz::Text(data, size), "Scenes.json", &error) && error.empty()) __builtin_trap();
    return 0;
}
