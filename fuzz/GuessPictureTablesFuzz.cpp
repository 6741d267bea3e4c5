// Arbitrary bytes as the three guess-the-picture tables: lines are read or skipped, and the rounds
// allocated from whatever was read neither hang nor crash, and never repeat an answer in a round.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "minigames/ZelGuessPictureManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    const std::string_view text = zel::fuzz::Text(data, size);
    static zel::ZelGuessPictureManager manager;
    manager.countryFlagsDifficulty = zel::ZelGuessPictureManager::ParseCountryFlagDifficulty(text);
    manager.placesAnswers = zel::ZelGuessPictureManager::ParsePlacesAnswers(text);
    manager.cityDifficulty = zel::ZelGuessPictureManager::ParseCityDifficulty(text);
    const std::size_t rows[] = {manager.countryFlagsDifficulty.size(), manager.placesAnswers.size(), manager.cityDifficulty.size()};
    for (int kind = 1; kind <= 3; ++kind) {
        manager.AllocateGameRounds(static_cast<zel::GuessPictureGameType>(kind));
        if (manager.gameRounds.size() > rows[kind - 1]) __builtin_trap();
        for (const auto& round : manager.gameRounds) {
            const auto& w = round->WrongAnswers;
            if (w[0] == round->CorrectAnswer || w[1] == round->CorrectAnswer || w[0] == w[1]) __builtin_trap();
        }
    }
    return 0;
}
