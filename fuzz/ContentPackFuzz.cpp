// Arbitrary bytes as a content pack (a remote host controls them until their digest is checked,
// and a cached pack may be damaged on the disk): the entry table or a reason, and every entry it
// names reads as its bytes or as none, never past the file and never a crash.
#include <cstdint>
#include <string>

#include "engine/assets/ContentPack.h"
#include "fuzz/FuzzSupport.h"

using namespace zel::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& scratch = zel::fuzz::Scratch();
    scratch.Write("fuzz.pack", zel::fuzz::Text(data, size));
    std::string error;
    auto pack = ContentPack::Open(scratch / "fuzz.pack", &error);
    if (!pack) return 0;
    for (const std::string& name : pack->EntryNames()) {
        if (!IsSafeRelativePath(name)) __builtin_trap();
        if (auto bytes = pack->Read(name); bytes && bytes->size() > size) __builtin_trap();
    }
    return 0;
}
