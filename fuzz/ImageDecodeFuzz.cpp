// Arbitrary bytes as a picture: a texture of a real size or a reason, never a crash. Built twice,
// as PngFuzz and JpegFuzz, each with a corpus of its format.
#include <cstdint>
#include <string>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Texture.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    if (auto t = zel::engine::image::Decode(zel::fuzz::Text(data, size), true, &error))
        if (t->Width() <= 0 || t->Height() <= 0) __builtin_trap();
    return 0;
}
