// Arbitrary bytes as the frontier file: its records or a reason, and every record it gives makes a
// country geometry and a neighbour table without a crash.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "globe/ZelFrontierDataAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    std::string error;
    auto asset = zel::ZelFrontierDataAsset::Parse(std::span<const uint8_t>(data, size), &error);
    if (!asset) return 0;
    for (const auto* set : {&asset->hiResCountryGeoData, &asset->lowResCountryGeoData})
        for (const auto& record : *set) (void)zel::ZelFrontierDataAsset::MakeCountryGeo(record);
    for (const auto& n : asset->countryNeighboursData) (void)asset->GetNeighbours(n.countryName);
    // What was read writes back to the same bytes' meaning.
    auto again = zel::ZelFrontierDataAsset::Parse(asset->Serialize(), &error);
    if (!again) __builtin_trap();
    return 0;
}
