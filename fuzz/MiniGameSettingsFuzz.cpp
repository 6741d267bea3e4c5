// Arbitrary bytes as the mini-games' editor data (Editor/MiniGames.json): every value is read or
// kept at its default with a named warning, never a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "minigames/ZelMiniGameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> warnings;
    const zel::ZelMiniGameSettings s = zel::ZelMiniGameSettings::FromJsonText(std::string(zel::fuzz::Text(data, size)), &warnings);
    for (const std::string& w : warnings)
        if (w.empty()) __builtin_trap();
    // Curves read back evaluate anywhere.
    (void)s.guessPicture.config.roundNumberScoreMultiplerCurve.curve.Evaluate(3.5f);
    return 0;
}
