// Arbitrary bytes as the remote catalogue and as the packaged one: a catalogue or an error, never
// a crash, and nothing a catalogue holds leaves the folders or packs it names.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ContentCatalog.h"
#include "engine/assets/ContentPack.h"
#include "fuzz/FuzzSupport.h"

using namespace zel::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(zel::fuzz::Text(data, size));
    std::vector<std::string> warnings;
    std::string error;
    if (auto remote = ContentCatalog::ParseRemote(text, &warnings, &error)) {
        for (const auto& [name, pack] : remote->Packs())
            if (!IsSafePackName(name) || !IsSafeRelativePath(pack.file) || pack.size < 0) __builtin_trap();
        for (const auto& a : remote->Assets())
            if (!remote->FindPack(a.pack) || !IsSafeRelativePath(a.path)) __builtin_trap();
    }
    if (auto packaged = ContentCatalog::ParsePackaged(text, {zel::fuzz::Scratch().Path()}, &warnings, &error)) {
        for (const auto& a : packaged->Assets())
            if (a.IsRemote() || !IsSafeRelativePath(a.path)) __builtin_trap();
    }
    return 0;
}
