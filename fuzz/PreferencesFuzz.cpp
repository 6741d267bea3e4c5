// Arbitrary bytes as the stored preferences file: the values it holds or defaults, never a crash.
#include <cstdint>
#include <string>

#include "engine/core/Preferences.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    const auto& scratch = zel::fuzz::Scratch();
    std::error_code ec;
    std::filesystem::remove_all(scratch / "prefs", ec);
    scratch.Write("prefs/preferences.json", zel::fuzz::Text(data, size));
    zel::engine::PreferenceStore store(scratch / "prefs/preferences.json");
    (void)store.GetInt("LanguageSetting");
    (void)store.GetFloat("MusicVolume");
    (void)store.GetString("LastVersionCheckDate");
    return 0;
}
