#pragma once
// A city shown on the globe.

#include <cstdint>
#include <string>

#include "content/ZelContentEnums.h"
#include "content/ZelLatLonItemData.h"

namespace zel {

class ZelCountryPlaceData;

class ZelCityData final : public ZelLatLonItemData {
public:
    std::string nameCN;
    // English name of its country.
    std::string countryEN;
    std::int32_t population = 0;
    CityType cityType = CityType::normal;
    // Run-time: its country record, resolved by the catalogue when it starts; none when countryEN
    // names no country.
    ZelCountryPlaceData* countryData = nullptr;
};

}  // namespace zel
