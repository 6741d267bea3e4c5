// Arbitrary bytes as a WAV sound: a clip or a reason, never a crash.
#include <cstdint>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/assets/WavCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    if (auto clip = zel::engine::wav::Decode(zel::fuzz::Text(data, size), "fuzz", &error)) (void)clip->Length();
    return 0;
}
