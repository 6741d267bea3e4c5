// Arbitrary bytes as a data set of each kind (the first byte picks the kind): records or a
// reason, bad records skipped, never a crash.
#include <cstdint>
#include <string>

#include "content/MaroviDataAssets.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelGeochronologicUnit.h"
#include "fuzz/FuzzSupport.h"

using namespace zel;

namespace {

// T alone selects the record type to parse. The result and the error text are dropped, because the
// target looks only for crashes.
template <class T>
void Read(std::string_view text) {
    std::string error;
    (void)ZelContentDataSets::FromJsonText<T>(text, "fuzz.json", &error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    // Without a first byte there is no kind to pick, and size - 1 would wrap to a huge length.
    if (size == 0) return 0;
    const std::string_view text = zel::fuzz::Text(data + 1, size - 1);
    // Thirteen kinds: byte 14 gives 1, the animals, and only remainder 12 reaches default. A new
    // kind needs a larger modulus, which changes the kind that saved inputs with larger first
    // bytes select.
    switch (data[0] % 13) {
        case 0: Read<MaroviCountryDataAsset>(text); break;
        case 1: Read<MaroviAnimalDataAsset>(text); break;
        case 2: Read<MaroviWonderDataAsset>(text); break;
        case 3: Read<MaroviCultureDataAsset>(text); break;
        case 4: Read<MaroviSceneryDataAsset>(text); break;
        case 5: Read<MaroviTransportDataAsset>(text); break;
        case 6: Read<MaroviPeopleDataAsset>(text); break;
        case 7: Read<MaroviCityDataAsset>(text); break;
        case 8: Read<MaroviGeoPlaceDataAsset>(text); break;
        case 9: Read<MaroviHistoricalPlaceDataAsset>(text); break;
        case 10: Read<ZelDinosaurPlaceDataAsset>(text); break;
        case 11: Read<ZelPrimordialMapEventDataAsset>(text); break;
        default: Read<ZelGeochronologicUnitsDataAsset>(text); break;
    }
    return 0;
}
