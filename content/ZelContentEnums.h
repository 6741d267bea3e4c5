#pragma once
// Enumerations of the content records. The globe items of the higher folders read them from
// here (the geography draw condition of a globe item, for one), so they live with the records.

#include <string_view>

namespace zel {

// Kind of a city; the catalogue compares it for equality.
enum class CityType : int {
    normal = 1,
    regional_capital = 2,
    country_capital = 4,
};

enum class eGeoPlaceType : int {
    Landform = 0,
    Grid = 1,
    Ocean = 2,
    Mountain = 3,
    Station = 4,
    River = 5,
    Lake = 6,
    Gorge = 7,
    Dam = 8,
    Desert = 9,
    Fossil = 10,
    Night_scenery = 11,
    Night_creature = 12,
    Night_culture = 13,
};

// Flags: in which geography map modes a globe item is drawn.
enum class eIndividualSurfaceItemGeographyEarthModeDrawCondition : int {
    None = 0,
    UseMasterSetting = 1,
    PoliticalMapMode = 2,
    SatelliteMapMode = 4,
    NightMapMode = 8,
    WaterMapMode = 16,
    TwelveMonthsMapMode = 32,
};

constexpr eIndividualSurfaceItemGeographyEarthModeDrawCondition operator|(eIndividualSurfaceItemGeographyEarthModeDrawCondition a,
                                                                          eIndividualSurfaceItemGeographyEarthModeDrawCondition b) {
    return static_cast<eIndividualSurfaceItemGeographyEarthModeDrawCondition>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr eIndividualSurfaceItemGeographyEarthModeDrawCondition operator&(eIndividualSurfaceItemGeographyEarthModeDrawCondition a,
                                                                          eIndividualSurfaceItemGeographyEarthModeDrawCondition b) {
    return static_cast<eIndividualSurfaceItemGeographyEarthModeDrawCondition>(static_cast<int>(a) & static_cast<int>(b));
}

enum class eHistoricalPlaceType : int {
    Construction = 0,
    Culture = 1,
    Diplomacy = 2,
    Disaster = 3,
    Economy = 4,
    Independence = 5,
    Nation = 6,
    Pandemic = 7,
    Politics = 8,
    Religion = 9,
    Voyage = 10,
    War = 11,
    Wonder = 12,
    Science = 13,
    Shipwreck = 14,
    Space = 15,
    Sport = 16,
    Surrender = 17,
    Technology = 18,
    Label = 19,
};

enum class eDinosaurDiet : int {
    invalid = 0,
    omnivorous = 1,
    piscivorous = 2,
    carnivorous = 3,
    herbivorous = 4,
};

// Units of geologic time, each list in order from the oldest.
enum class ZelGeochronologicEnum_Eons : int { Hadean = 0, Archean = 1, Proterozoic = 2, Phanerozoic = 3 };

enum class ZelGeochronologicEnum_Eras : int {
    Eoarchean = 0,
    Paleoarchean = 1,
    Mesoarchean = 2,
    Neoarchean = 3,
    Paleoproterozoic = 4,
    Mesoproterozoic = 5,
    Neoproterozoic = 6,
    Paleozoic = 7,
    Mesozoic = 8,
    Cenozoic = 9,
};

enum class ZelGeochronologicEnum_Periods : int {
    Siderian = 0,
    Rhyacian = 1,
    Orosirian = 2,
    Statherian = 3,
    Calymmian = 4,
    Ectasian = 5,
    Stenian = 6,
    Tonian = 7,
    Cryogenian = 8,
    Ediacaran = 9,
    Cambrian = 10,
    Ordovician = 11,
    Silurian = 12,
    Devonian = 13,
    Carboniferous = 14,
    Permian = 15,
    Triassic = 16,
    Jurassic = 17,
    Cretaceous = 18,
    Paleogene = 19,
    Neogene = 20,
    Quaternary = 21,
};

// The six primordial maps (ePrimordialEarthGeochronologicMapType) are LateTriassic to
// LateCretaceous: a map's epoch is the map value + 2.
enum class ZelGeochronologicEnum_Epochs : int {
    EarlyTriassic = 0,
    MiddleTriassic = 1,
    LateTriassic = 2,
    EarlyJurassic = 3,
    MiddleJurassic = 4,
    LateJurassic = 5,
    EarlyCretaceous = 6,
    LateCretaceous = 7,
};

// The enum value's name as the data sets write it ("Permian", "LateTriassic"); empty for a value
// outside the enumeration.
std::string_view ZelGeochronologicEnumName(ZelGeochronologicEnum_Periods period);
std::string_view ZelGeochronologicEnumName(ZelGeochronologicEnum_Epochs epoch);

}  // namespace zel
