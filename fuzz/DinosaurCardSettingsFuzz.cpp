// Arbitrary bytes as the dinosaur card's editor values (Editor/DinosaurCard.json): rows are used or
// refused with a reason, never a crash, and what is kept can be searched.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "knowledge/ZelDinosaurCardFacts.h"
#include "knowledge/ZelDinosaurCardSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> warnings;
    const auto settings = zel::ZelDinosaurCardSettings::FromJsonText(zel::fuzz::Text(data, size), &warnings);
    for (const std::string& w : warnings)
        if (w.empty()) __builtin_trap();
    const auto table = zel::ZelDinosaurCardFacts::BuildTable(zel::ZelDinosaurCardSettings::ValuesOf(settings.weightRepresentatives));
    (void)zel::ZelDinosaurCardFacts::FindEquivalent(table, 1234.0f);
    return 0;
}
