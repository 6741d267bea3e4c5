// Arbitrary bytes as the history atlas database file: it opens or is refused with a reason, and an
// atlas that opens gives its years and, for each, its labels and border rows (every row either read
// or reported) without a crash.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "history/ZelHistoryAtlasDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    const auto& scratch = zel::fuzz::Scratch();
    scratch.Write("atlas.sqlite", zel::fuzz::Text(data, size));
    std::string error;
    auto atlas = zel::ZelHistoryAtlasDatabase::Open(scratch / "atlas.sqlite", &error);
    if (!atlas) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    int n = 0;
    for (const auto& year : atlas->ReadYears()) {
        if (year.DisplayYear.empty()) __builtin_trap();
        (void)year.GetParsedHistoricalPlaceIds();
        for (const auto& label : atlas->ReadLabels(year.DisplayYear)) (void)label.GetChineseName();
        for (const auto& row : atlas->ReadBorders(year.DisplayYear)) (void)row.GetCountryColor();
        if (++n > 64) break;
    }
    return 0;
}
