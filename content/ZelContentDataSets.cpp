/*
 * Turns the JSON text of a content data set into typed records and reports what cannot be read.
 * LoadPackaged fetches a packaged file and hands its text to FromJsonText, which parses it and
 * lets ReadDataSet fill the set's lists through ReadList. For each record, ReadFields names the
 * members to read and FieldReader converts them by the C++ type of the target field. Trouble has
 * two levels: a bad record is logged and left out, while unreadable text or a missing list fails
 * the whole set with a null result. The enumeration tables serve the reading of names and numbers
 * and the public name lookups.
 */
#include "content/ZelContentDataSets.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/MaroviDataAssets.h"
#include "content/ZelCityData.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPackagedFiles.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace zel {

using nlohmann::json;

namespace {

// ---- Enumeration names ----

template <class E>
struct EnumNames;

// The rows are variadic because each {"name", value} pair contains a comma, which the preprocessor
// would otherwise take as the end of a macro argument.
#define ZEL_ENUM_NAMES(E, ...)                                                       \
    template <>                                                                      \
    struct EnumNames<E> {                                                            \
        static constexpr std::pair<std::string_view, E> kNames[] = {__VA_ARGS__};     \
    };

// An enumerator must have a row in its table to be readable from JSON, whether it is written as a
// name or as a number. A value without a row makes its record fail and be skipped.
ZEL_ENUM_NAMES(CityType, {"normal", CityType::normal}, {"regional_capital", CityType::regional_capital},
               {"country_capital", CityType::country_capital})
ZEL_ENUM_NAMES(eGeoPlaceType, {"Landform", eGeoPlaceType::Landform}, {"Grid", eGeoPlaceType::Grid}, {"Ocean", eGeoPlaceType::Ocean},
               {"Mountain", eGeoPlaceType::Mountain}, {"Station", eGeoPlaceType::Station}, {"River", eGeoPlaceType::River},
               {"Lake", eGeoPlaceType::Lake}, {"Gorge", eGeoPlaceType::Gorge}, {"Dam", eGeoPlaceType::Dam},
               {"Desert", eGeoPlaceType::Desert}, {"Fossil", eGeoPlaceType::Fossil}, {"Night_scenery", eGeoPlaceType::Night_scenery},
               {"Night_creature", eGeoPlaceType::Night_creature}, {"Night_culture", eGeoPlaceType::Night_culture})
using DrawCondition = eIndividualSurfaceItemGeographyEarthModeDrawCondition;
// These rows also define which bits a numeric draw condition may hold: Convert ORs all their
// values into a mask, so a new flag is refused until it is listed here.
ZEL_ENUM_NAMES(DrawCondition, {"None", DrawCondition::None}, {"UseMasterSetting", DrawCondition::UseMasterSetting},
               {"PoliticalMapMode", DrawCondition::PoliticalMapMode}, {"SatelliteMapMode", DrawCondition::SatelliteMapMode},
               {"NightMapMode", DrawCondition::NightMapMode}, {"WaterMapMode", DrawCondition::WaterMapMode},
               {"TwelveMonthsMapMode", DrawCondition::TwelveMonthsMapMode})
ZEL_ENUM_NAMES(eHistoricalPlaceType, {"Construction", eHistoricalPlaceType::Construction}, {"Culture", eHistoricalPlaceType::Culture},
               {"Diplomacy", eHistoricalPlaceType::Diplomacy}, {"Disaster", eHistoricalPlaceType::Disaster},
               {"Economy", eHistoricalPlaceType::Economy}, {"Independence", eHistoricalPlaceType::Independence},
               {"Nation", eHistoricalPlaceType::Nation}, {"Pandemic", eHistoricalPlaceType::Pandemic},
               {"Politics", eHistoricalPlaceType::Politics}, {"Religion", eHistoricalPlaceType::Religion},
               {"Voyage", eHistoricalPlaceType::Voyage}, {"War", eHistoricalPlaceType::War}, {"Wonder", eHistoricalPlaceType::Wonder},
               {"Science", eHistoricalPlaceType::Science}, {"Shipwreck", eHistoricalPlaceType::Shipwreck},
               {"Space", eHistoricalPlaceType::Space}, {"Sport", eHistoricalPlaceType::Sport},
               {"Surrender", eHistoricalPlaceType::Surrender}, {"Technology", eHistoricalPlaceType::Technology},
               {"Label", eHistoricalPlaceType::Label})
ZEL_ENUM_NAMES(eDinosaurDiet, {"invalid", eDinosaurDiet::invalid}, {"omnivorous", eDinosaurDiet::omnivorous},
               {"piscivorous", eDinosaurDiet::piscivorous}, {"carnivorous", eDinosaurDiet::carnivorous},
               {"herbivorous", eDinosaurDiet::herbivorous})
ZEL_ENUM_NAMES(ZelGeochronologicEnum_Eons, {"Hadean", ZelGeochronologicEnum_Eons::Hadean}, {"Archean", ZelGeochronologicEnum_Eons::Archean},
               {"Proterozoic", ZelGeochronologicEnum_Eons::Proterozoic}, {"Phanerozoic", ZelGeochronologicEnum_Eons::Phanerozoic})
ZEL_ENUM_NAMES(ZelGeochronologicEnum_Eras, {"Eoarchean", ZelGeochronologicEnum_Eras::Eoarchean},
               {"Paleoarchean", ZelGeochronologicEnum_Eras::Paleoarchean}, {"Mesoarchean", ZelGeochronologicEnum_Eras::Mesoarchean},
               {"Neoarchean", ZelGeochronologicEnum_Eras::Neoarchean}, {"Paleoproterozoic", ZelGeochronologicEnum_Eras::Paleoproterozoic},
               {"Mesoproterozoic", ZelGeochronologicEnum_Eras::Mesoproterozoic},
               {"Neoproterozoic", ZelGeochronologicEnum_Eras::Neoproterozoic}, {"Paleozoic", ZelGeochronologicEnum_Eras::Paleozoic},
               {"Mesozoic", ZelGeochronologicEnum_Eras::Mesozoic}, {"Cenozoic", ZelGeochronologicEnum_Eras::Cenozoic})
using Periods = ZelGeochronologicEnum_Periods;
// Besides reading, this table and the epoch table feed ZelGeochronologicEnumName, so changing a
// text here changes both the accepted JSON spelling and the name handed to callers.
ZEL_ENUM_NAMES(Periods, {"Siderian", Periods::Siderian}, {"Rhyacian", Periods::Rhyacian}, {"Orosirian", Periods::Orosirian},
               {"Statherian", Periods::Statherian}, {"Calymmian", Periods::Calymmian}, {"Ectasian", Periods::Ectasian},
               {"Stenian", Periods::Stenian}, {"Tonian", Periods::Tonian}, {"Cryogenian", Periods::Cryogenian},
               {"Ediacaran", Periods::Ediacaran}, {"Cambrian", Periods::Cambrian}, {"Ordovician", Periods::Ordovician},
               {"Silurian", Periods::Silurian}, {"Devonian", Periods::Devonian}, {"Carboniferous", Periods::Carboniferous},
               {"Permian", Periods::Permian}, {"Triassic", Periods::Triassic}, {"Jurassic", Periods::Jurassic},
               {"Cretaceous", Periods::Cretaceous}, {"Paleogene", Periods::Paleogene}, {"Neogene", Periods::Neogene},
               {"Quaternary", Periods::Quaternary})
using Epochs = ZelGeochronologicEnum_Epochs;
// Only epochs of the Triassic, Jurassic and Cretaceous have rows. A record that gives "Paleocene"
// as its epoch, for instance, fails with "names no known value" and is skipped.
ZEL_ENUM_NAMES(Epochs, {"EarlyTriassic", Epochs::EarlyTriassic}, {"MiddleTriassic", Epochs::MiddleTriassic},
               {"LateTriassic", Epochs::LateTriassic}, {"EarlyJurassic", Epochs::EarlyJurassic},
               {"MiddleJurassic", Epochs::MiddleJurassic}, {"LateJurassic", Epochs::LateJurassic},
               {"EarlyCretaceous", Epochs::EarlyCretaceous}, {"LateCretaceous", Epochs::LateCretaceous})
using MapType = ePrimordialEarthGeochronologicMapType;
ZEL_ENUM_NAMES(MapType, {"LateTriassicMap", MapType::LateTriassicMap}, {"EarlyJurassicMap", MapType::EarlyJurassicMap},
               {"MiddleJurassicMap", MapType::MiddleJurassicMap}, {"LateJurassicMap", MapType::LateJurassicMap},
               {"EarlyCretaceousMap", MapType::EarlyCretaceousMap}, {"LateCretaceousMap", MapType::LateCretaceousMap})
#undef ZEL_ENUM_NAMES

template <class E>
std::string_view NameOfEnum(E value) {
    // A linear search in which the first row with the value wins. The returned view points at a
    // string literal, so it stays valid for the whole run of the program.
    for (const auto& [n, e] : EnumNames<E>::kNames)
        if (e == value) return n;
    // A value without a row gives an empty view rather than an error, so callers must be ready for
    // an empty name.
    return {};
}

}  // namespace

// These two overloads stand outside the unnamed namespace so that other source files can link to
// them. The tables themselves stay private to this one.
std::string_view ZelGeochronologicEnumName(ZelGeochronologicEnum_Periods period) { return NameOfEnum(period); }
std::string_view ZelGeochronologicEnumName(ZelGeochronologicEnum_Epochs epoch) { return NameOfEnum(epoch); }

namespace {

// Flag sets take any combination of their bits.
template <class E>
constexpr bool kIsFlagSet = std::is_same_v<E, DrawCondition>;

// ---- Field reading ----

// Reads the members of one JSON object into a record, remembering the first problem.
class FieldReader {
public:
    // Only a reference to the object is kept, so the JSON value must outlive the reader. Every use
    // here passes a part of a parsed document that is still held further up the call chain.
    explicit FieldReader(const json& object) : object_(object) {}

    // An empty problem text means success. This works because the text Get stores always begins
    // with "field '" and so can never be empty, even if a conversion gave no reason.
    bool Ok() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

    // Reads one member if it is there. The type of the target selects the Convert overload at
    // compile time, so a field type that no overload accepts does not compile. JSON members that
    // are never asked for are ignored.
    template <class T>
    void Get(const char* name, T& out) {
        // After the first problem the remaining calls do nothing, which lets the ReadFields
        // functions list their fields without checking each one. It also keeps the first message
        // from being overwritten.
        if (!Ok()) return;
        auto it = object_.find(name);
        // A missing or null member is no problem: the target keeps the default that its record
        // type gave it.
        if (it == object_.end() || it->is_null()) return;
        std::string why;
        // The reasons are phrased to follow the field name. A population of 3000000000 read into a
        // 32-bit integer gives "field 'population' is out of range".
        if (!Convert(*it, out, why)) problem_ = std::string("field '") + name + "' " + why;
    }

private:
    // Texts, flags and numbers are read as every JSON reader reads them.
    static bool Convert(const json& v, std::string& out, std::string& why) { return engine::JsonReader::Convert(v, out, why); }
    // bool is an integral type too, so without this exact overload flags would fall into the
    // integer template below and be read as numbers.
    static bool Convert(const json& v, bool& out, std::string& why) { return engine::JsonReader::Convert(v, out, why); }
    static bool Convert(const json& v, float& out, std::string& why) { return engine::JsonReader::Convert(v, out, why); }
    // Handles every integer width by reading into 64 bits first and then checking the range of the
    // target. A value that does not fit is refused instead of being wrapped by the cast.
    template <class I>
        requires std::is_integral_v<I>
    static bool Convert(const json& v, I& out, std::string& why) {
        std::int64_t wide = 0;
        // The qualified call matters: an unqualified Convert with a 64-bit target would select
        // this same template again and never end.
        if (!engine::JsonReader::Convert(v, wide, why)) return false;
        if constexpr (std::is_unsigned_v<I>) {
            // The negative test comes first, because casting -1 to an unsigned 64-bit value would
            // make it huge. With an 8-bit target, 255 passes while -1 and 256 are refused.
            if (wide < 0 || static_cast<std::uint64_t>(wide) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
                return (why = "is out of range", false);
        } else {
            if (wide < static_cast<std::int64_t>(std::numeric_limits<I>::min()) || wide > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                return (why = "is out of range", false);
        }
        out = static_cast<I>(wide);
        return true;
    }
    // Accepts an enumerator either by its table name, compared exactly and with case, or by its
    // integer value. On failure the target is left as it was.
    template <class E>
        requires std::is_enum_v<E>
    static bool Convert(const json& v, E& out, std::string& why) {
        // A text names exactly one row, also for flag sets, so a combination of flags has to be
        // written as a number.
        if (v.is_string()) {
            const std::string name = v.get<std::string>();
            for (const auto& [n, e] : EnumNames<E>::kNames)
                if (n == name) return (out = e, true);
            return (why = "names no known value (\"" + name + "\")", false);
        }
        // Floating-point numbers do not pass this test, so 2.0 is refused with the last message
        // below even where 2 would be accepted.
        if (v.is_number_integer()) {
            int value = 0;
            // The integer overload does this read, so a number too large for int is reported as
            // out of range before it is compared with the table.
            if (!Convert(v, value, why)) return false;
            if constexpr (kIsFlagSet<E>) {
                int all = 0;
                for (const auto& [n, e] : EnumNames<E>::kNames) all |= static_cast<int>(e);
                // Any bit outside the known ones spoils the value. If the rows covered the bits 1,
                // 2 and 4, the mask would be 7: then 5 passes, and 8 leaves 8 after masking and is
                // refused. Zero passes with any mask.
                if ((value & ~all) != 0) return (why = "holds unknown flags (" + std::to_string(value) + ")", false);
                return (out = static_cast<E>(value), true);
            } else {
                // The number must equal a listed value. A bare cast would let values without an
                // enumerator into the records, where later switches and name lookups do not expect
                // them.
                for (const auto& [n, e] : EnumNames<E>::kNames)
                    if (static_cast<int>(e) == value) return (out = e, true);
                return (why = "is no known value (" + std::to_string(value) + ")", false);
            }
        }
        return (why = "should be a value name or number", false);
    }
    // A sprite asset is written in the JSON as its key alone, so only that member is filled.
    static bool Convert(const json& v, ZelSpriteAsset& out, std::string& why) { return Convert(v, out.key, why); }
    template <class R>
        requires std::is_base_of_v<AssetReference, R>
    static bool Convert(const json& v, R& out, std::string& why) {
        // A reference is its asset identifier, as a text or as {"AssetGUID": text}.
        if (v.is_object()) {
            auto it = v.find("AssetGUID");
            // An object without an identifier, or with a null one, is a valid way to write "no
            // asset". The target is reset to an empty reference and the record is kept.
            if (it == v.end() || it->is_null()) return (out = R(), true);
            return ConvertReference(*it, out, why);
        }
        return ConvertReference(v, out, why);
    }
    // Builds the reference from the identifier text alone. Nothing is loaded or looked up here, so
    // an identifier that matches no asset is not noticed while the data set is read.
    template <class R>
    static bool ConvertReference(const json& v, R& out, std::string& why) {
        std::string guid;
        if (!Convert(v, guid, why)) return false;
        out = R(std::move(guid));
        return true;
    }
    // A date is either a text, which sets the year through the date's own parser, or an object
    // with separate members. A bare number is refused.
    static bool Convert(const json& v, HistoryDateTime& out, std::string& why) {
        if (v.is_string()) {
            try {
                out.SetYearFromString(v.get<std::string>());
                return true;
            } catch (const std::exception& e) {
                // The parser reports a bad text by throwing. Catching it here turns the exception
                // into an ordinary field problem, so one bad year costs one record and not the
                // whole data set.
                return (why = std::string("is not a year: ") + e.what(), false);
            }
        }
        if (!v.is_object()) return (why = "should be a date object", false);
        // A nested reader applies the same rules to the date's members: missing ones keep their
        // defaults and the first problem stops the rest. Its message is embedded in the outer one,
        // as in "field 'startTime' has a field 'year' ...".
        FieldReader date(v);
        date.Get("year", out.year);
        date.Get("yearIsApproximate", out.yearIsApproximate);
        date.Get("optionalMonth", out.optionalMonth);
        date.Get("optionalDay", out.optionalDay);
        if (!date.Ok()) return (why = "has a " + date.Problem(), false);
        return true;
    }
    // Reads a list of any type that has a Convert overload, calling that overload for each entry.
    // An empty JSON list is valid and replaces a non-empty default.
    template <class T>
    static bool Convert(const json& v, std::vector<T>& out, std::string& why) {
        if (!v.is_array()) return (why = "should be a list", false);
        // The entries are collected aside and moved over only when all of them have converted, so
        // a failure cannot leave the target half filled.
        std::vector<T> values;
        values.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            T value{};
            // One bad entry fails the whole list. Reading ["LateJurassicMap", "Foo"] as map types
            // gives the reason: entry 1 names no known value ("Foo"). Entries are counted from 0.
            if (!Convert(v[i], value, why)) return (why = "entry " + std::to_string(i) + " " + why, false);
            values.push_back(std::move(value));
        }
        out = std::move(values);
        return true;
    }

    const json& object_;
    std::string problem_;
};

// ---- Records ----

void ReadFields(FieldReader& r, ZelLatLonItemData& d) {
    // Member names are matched with case, and the record types differ in spelling: places use
    // "NameCN" where cities use "nameCN". Each name must follow the data, not the style of its
    // neighbours.
    r.Get("itemID", d.itemID);
    r.Get("nameEN", d.nameEN);
    r.Get("latitude", d.latitude);
    r.Get("longitude", d.longitude);
}

void ReadFields(FieldReader& r, ZelPlaceData& d) {
    // The cast selects the overload of the base class. Without it the call would resolve to this
    // same function and recurse without end. The other derived records do the same.
    ReadFields(r, static_cast<ZelLatLonItemData&>(d));
    r.Get("NameCN", d.NameCN);
    r.Get("DescriptionCN", d.DescriptionCN);
    r.Get("DescriptionEN", d.DescriptionEN);
    r.Get("Order", d.Order);
    r.Get("TurnTableModelName", d.TurnTableModelName);
    r.Get("TurnTableThumbnail", d.TurnTableThumbnail);
    r.Get("StillMarkerSprite", d.StillMarkerSprite);
    r.Get("AnimatedMarkerSprites", d.AnimatedMarkerSprites);
    r.Get("AnimatedMarkerIntervalSprite", d.AnimatedMarkerIntervalSprite);
    r.Get("AnimatedMarkerAnimationSpeed", d.AnimatedMarkerAnimationSpeed);
    r.Get("AnimatedMarkerMinInterval", d.AnimatedMarkerMinInterval);
    r.Get("AnimatedMarkerMaxInterval", d.AnimatedMarkerMaxInterval);
    r.Get("SpriteFlipX", d.SpriteFlipX);
    r.Get("MarkerScale", d.MarkerScale);
    r.Get("MarkerOffset", d.MarkerOffset);
    r.Get("AlwaysUpdateMarker", d.AlwaysUpdateMarker);
    r.Get("HeadingWindowScale", d.HeadingWindowScale);
    r.Get("HeadingWindowOffsetY", d.HeadingWindowOffsetY);
    r.Get("HeadingWindowOffsetX", d.HeadingWindowOffsetX);
    r.Get("ItemMenuThumbnail", d.ItemMenuThumbnail);
    r.Get("selectedSfxClip", d.selectedSfxClip);
    r.Get("bgmClip", d.bgmClip);
    r.Get("IsOceanic", d.IsOceanic);
    r.Get("SttKeywordsCn", d.SttKeywordsCn);
    r.Get("SttKeywordsEn", d.SttKeywordsEn);
    r.Get("isRemoteContent", d.isRemoteContent);
}

void ReadFields(FieldReader& r, ZelCountryPlaceData& d) {
    ReadFields(r, static_cast<ZelPlaceData&>(d));
    r.Get("NameEnAliases", d.NameEnAliases);
    r.Get("Abbreviation", d.Abbreviation);
    r.Get("Population", d.Population);
    r.Get("Area", d.Area);
    r.Get("Continent", d.Continent);
    r.Get("CapitalNameCN", d.CapitalNameCN);
    r.Get("CapitalNameEN", d.CapitalNameEN);
    r.Get("CapitalLatitude", d.CapitalLatitude);
    r.Get("CapitalLongitude", d.CapitalLongitude);
    r.Get("CapitalTimeZone", d.CapitalTimeZone);
    r.Get("Currency", d.Currency);
    r.Get("FunFacts", d.FunFacts);
    r.Get("PhrasePronunciation", d.PhrasePronunciation);
    r.Get("PhraseExplanation", d.PhraseExplanation);
    r.Get("PhraseClip", d.PhraseClip);
    r.Get("OnlyForGeoPoliticalMap", d.OnlyForGeoPoliticalMap);
}

void ReadFields(FieldReader& r, ZelCityData& d) {
    // Cities build on the plain position record, not on ZelPlaceData, so marker, sound and keyword
    // members in a city's JSON are not read. The link to the country record is not read either;
    // only countryEN comes from the data.
    ReadFields(r, static_cast<ZelLatLonItemData&>(d));
    r.Get("nameCN", d.nameCN);
    r.Get("countryEN", d.countryEN);
    r.Get("population", d.population);
    r.Get("cityType", d.cityType);
}

void ReadFields(FieldReader& r, ZelGeoPlaceData& d) {
    ReadFields(r, static_cast<ZelLatLonItemData&>(d));
    r.Get("nameCN", d.nameCN);
    r.Get("descriptionCN", d.descriptionCN);
    r.Get("type", d.type);
    r.Get("drawCondition", d.drawCondition);
}

void ReadFields(FieldReader& r, ZelHistoricalPlaceData& d) {
    ReadFields(r, static_cast<ZelLatLonItemData&>(d));
    r.Get("nameCN", d.nameCN);
    r.Get("subtitleCN", d.subtitleCN);
    r.Get("mainDescCN", d.mainDescCN);
    r.Get("videoDescCNs", d.videoDescCNs);
    r.Get("type", d.type);
    r.Get("location", d.location);
    r.Get("startTime", d.startTime);
    r.Get("endTime", d.endTime);
    r.Get("videoContentImages", d.videoContentImages);
}

void ReadFields(FieldReader& r, ZelPrimordialPlaceData& d) {
    ReadFields(r, static_cast<ZelLatLonItemData&>(d));
    r.Get("nameCN", d.nameCN);
    r.Get("DescriptionCN", d.DescriptionCN);
    r.Get("MarkerScale", d.MarkerScale);
    r.Get("MarkerOffset", d.MarkerOffset);
    r.Get("AlwaysUpdateMarker", d.AlwaysUpdateMarker);
    r.Get("HeadingWindowScale", d.HeadingWindowScale);
    r.Get("HeadingWindowOffsetY", d.HeadingWindowOffsetY);
    r.Get("HeadingWindowOffsetX", d.HeadingWindowOffsetX);
    r.Get("selectedSfxClip", d.selectedSfxClip);
    r.Get("bgmClip", d.bgmClip);
}

void ReadFields(FieldReader& r, ZelDinosaurPlaceData& d) {
    // Base fields are read first, so when a dinosaur record has several faults, one in a shared
    // field is the one reported.
    ReadFields(r, static_cast<ZelPrimordialPlaceData&>(d));
    r.Get("weightInKilograms", d.weightInKilograms);
    r.Get("lengthInMeters", d.lengthInMeters);
    r.Get("appearInEpochEnum", d.appearInEpochEnum);
    r.Get("foundInCountryText", d.foundInCountryText);
    r.Get("appearInMilYearsText", d.appearInMilYearsText);
    r.Get("biologicalOrderText", d.biologicalOrderText);
    r.Get("diet", d.diet);
    r.Get("customizedColliderX", d.customizedColliderX);
    r.Get("customizedColliderY", d.customizedColliderY);
    r.Get("cardImageScale", d.cardImageScale);
    r.Get("cardImageOffsetY", d.cardImageOffsetY);
    r.Get("isRemoteContent", d.isRemoteContent);
}

void ReadFields(FieldReader& r, ZelPrimordialMapEventData& d) {
    // Map events have no base record to read. They are identified by "id" instead of "itemID", and
    // their positions are lists instead of a single latitude and longitude.
    r.Get("id", d.id);
    r.Get("nameEn", d.nameEn);
    r.Get("nameCn", d.nameCn);
    r.Get("appearInMaps", d.appearInMaps);
    r.Get("latitudes", d.latitudes);
    r.Get("longitudes", d.longitudes);
    r.Get("descCn", d.descCn);
    r.Get("sprite", d.sprite);
    r.Get("contentImageExplanation", d.contentImageExplanation);
}

// The part shared by the four unit types has its own name, so the overloads below can pass their
// derived object without a cast and without the risk of calling themselves.
void ReadUnitFields(FieldReader& r, ZelGeochronologicUnit& d) {
    r.Get("nameEn", d.nameEn);
    r.Get("nameCn", d.nameCn);
    r.Get("startMillionYears", d.startMillionYears);
    r.Get("endMillionYears", d.endMillionYears);
    r.Get("descCn", d.descCn);
}
void ReadFields(FieldReader& r, ZelGeochronologicUnit_Eon& d) {
    ReadUnitFields(r, d);
    r.Get("eonEnum", d.eonEnum);
}
void ReadFields(FieldReader& r, ZelGeochronologicUnit_Era& d) {
    ReadUnitFields(r, d);
    r.Get("eraEnum", d.eraEnum);
}
void ReadFields(FieldReader& r, ZelGeochronologicUnit_Period& d) {
    ReadUnitFields(r, d);
    r.Get("periodEnum", d.periodEnum);
}
void ReadFields(FieldReader& r, ZelGeochronologicUnit_Epoch& d) {
    ReadUnitFields(r, d);
    r.Get("epochEnum", d.epochEnum);
}

// What a record can be named by in a message.
std::string RecordLabel(const json& record, std::size_t index) {
    std::string label = "record " + std::to_string(index);
    // The first of these members holding a non-empty text is used, and both spellings of the
    // English name are tried because the record types differ. A record at index 3 with an empty
    // itemID and nameEN "Paris" becomes "record 3 ('Paris')".
    for (const char* key : {"itemID", "id", "nameEn", "nameEN"}) {
        auto it = record.find(key);
        if (it != record.end() && it->is_string() && !it->get<std::string>().empty()) return label + " ('" + it->get<std::string>() + "')";
    }
    return label;
}

// Reports the bad records of one data set: the first few one by one, then how many more.
class RecordReport {
public:
    explicit RecordReport(std::string name) : name_(std::move(name)) {}
    // The remainder is logged on destruction, so it appears however the reading ends, including
    // after a missing list. With 12 bad records, 5 are logged singly and this line adds "7 more
    // records skipped"; with exactly 5 it stays silent.
    ~RecordReport() {
        if (skipped_ > kShown)
            zel::engine::Log::Error("[ZelContentDataSets] data set '" + name_ + "': " + std::to_string(skipped_ - kShown) +
                                    " more records skipped");
    }
    void Skip(const std::string& list, const std::string& record, const std::string& problem) {
        // Every skip is counted, also the ones not logged, because the destructor needs the full
        // number.
        if (++skipped_ <= kShown)
            zel::engine::Log::Error("[ZelContentDataSets] data set '" + name_ + "': " + list + " " + record + ": " + problem +
                                    "; the record is skipped");
    }

private:
    // The limit holds for a whole data set, not for each list: the four lists of the
    // geochronologic units share one report and so one count.
    static constexpr int kShown = 5;
    std::string name_;
    int skipped_ = 0;
};

// Fills a list from the named array. It returns false only when the array itself is missing or of
// another type; an empty array, or one whose records were all skipped, still counts as read. The
// order of the data is kept, and records with equal identifiers are all kept.
template <class Record>
bool ReadList(const json& doc, const char* field, std::vector<std::unique_ptr<Record>>& out, RecordReport& report, std::string* error) {
    auto it = doc.find(field);
    if (it == doc.end() || !it->is_array()) {
        // The caller may pass no error text, so the pointer is tested before it is written.
        if (error) *error = std::string("the list '") + field + "' is missing or not a list";
        return false;
    }
    out.clear();
    out.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& item = (*it)[i];
        if (!item.is_object()) {
            report.Skip(field, "record " + std::to_string(i), "is not an object");
            continue;
        }
        // Each item gets a fresh record, so members absent from the JSON have the type's defaults
        // and not values from the item before. Holding records by pointer keeps their addresses
        // stable when the vector grows or is moved.
        auto record = std::make_unique<Record>();
        FieldReader reader(item);
        ReadFields(reader, *record);
        // A record with any problem is dropped whole, since the fields after the fault were never
        // read. From there on, positions in the result no longer match the indexes given in the
        // log, which count the JSON entries.
        if (!reader.Ok()) {
            report.Skip(field, RecordLabel(item, i), reader.Problem());
            continue;
        }
        out.push_back(std::move(record));
    }
    return true;
}

// The settings are optional: a missing object, or a CSVFile that is not a text, leaves the default
// in place without any message.
void ReadSetting(const json& doc, const char* field, ImportExportSetting& out) {
    auto it = doc.find(field);
    if (it != doc.end() && it->is_object()) {
        auto csv = it->find("CSVFile");
        if (csv != it->end() && csv->is_string()) out.CSVFile = csv->get<std::string>();
    }
}

// The list field of each data set.
template <class T>
bool ReadDataSet(const json& doc, T& set, RecordReport& report, std::string* error);

// Field serves twice, as the member of the set and, through #Field, as the list's name in the
// JSON. Renaming the member therefore changes which list the data must contain.
#define ZEL_SIMPLE_DATA_SET(T, Field)                                                                  \
    template <>                                                                                         \
    bool ReadDataSet<T>(const json& doc, T& set, RecordReport& report, std::string* error) {            \
        ReadSetting(doc, "importExportSetting", set.importExportSetting);                               \
        return ReadList(doc, #Field, set.Field, report, error);                                         \
    }
ZEL_SIMPLE_DATA_SET(MaroviCountryDataAsset, Countries)
ZEL_SIMPLE_DATA_SET(MaroviAnimalDataAsset, Animals)
ZEL_SIMPLE_DATA_SET(MaroviWonderDataAsset, Wonders)
ZEL_SIMPLE_DATA_SET(MaroviCultureDataAsset, Cultures)
ZEL_SIMPLE_DATA_SET(MaroviSceneryDataAsset, Sceneries)
ZEL_SIMPLE_DATA_SET(MaroviTransportDataAsset, Transports)
ZEL_SIMPLE_DATA_SET(MaroviPeopleDataAsset, PeopleList)
ZEL_SIMPLE_DATA_SET(MaroviCityDataAsset, MajorCities)
ZEL_SIMPLE_DATA_SET(MaroviGeoPlaceDataAsset, GeoPlaces)
ZEL_SIMPLE_DATA_SET(MaroviHistoricalPlaceDataAsset, HistoricalPlaces)
ZEL_SIMPLE_DATA_SET(ZelDinosaurPlaceDataAsset, dinosaurPlaces)
ZEL_SIMPLE_DATA_SET(ZelPrimordialMapEventDataAsset, events)
#undef ZEL_SIMPLE_DATA_SET

template <>
bool ReadDataSet<ZelGeochronologicUnitsDataAsset>(const json& doc, ZelGeochronologicUnitsDataAsset& set, RecordReport& report,
                                                  std::string* error) {
    ReadSetting(doc, "EonsSetting", set.EonsSetting);
    ReadSetting(doc, "ErasSetting", set.ErasSetting);
    ReadSetting(doc, "PeriodsSetting", set.PeriodsSetting);
    ReadSetting(doc, "EpochsSetting", set.EpochsSetting);
    // All four lists are required. The && chain stops at the first one that fails, so the error
    // text names that list and is not replaced by a later one.
    return ReadList(doc, "allEons", set.allEons, report, error) && ReadList(doc, "allEras", set.allEras, report, error) &&
           ReadList(doc, "allPeriods", set.allPeriods, report, error) && ReadList(doc, "allEpochs", set.allEpochs, report, error);
}

}  // namespace

// Returns the filled set, or null when the text is no usable JSON object or a required list is
// missing. Skipped records do not cause a null; they show up only in the log, under the given
// name.
template <class T>
std::shared_ptr<T> ZelContentDataSets::FromJsonText(std::string_view text, const std::string& name, std::string* error) {
    // Nesting is capped before the records' readers recurse into it.
    auto parsed = engine::ParseJsonObject(text, name, error);
    if (!parsed) return nullptr;
    const json& doc = *parsed;
    auto set = std::make_shared<T>();
    // The report lives until this function returns, so its closing line is logged before
    // LoadPackaged can log a failure of the whole set.
    RecordReport report(name);
    if (!ReadDataSet<T>(doc, *set, report, error)) return nullptr;
    return set;
}

// Reads a data set from a packaged file and logs the reason when that fails, so callers need only
// test for null. A missing file and unreadable contents give different messages.
template <class T>
std::shared_ptr<T> ZelContentDataSets::LoadPackaged(const std::string& relativePath) {
    auto text = ZelPackagedFiles::ReadAll(relativePath);
    if (!text) {
        zel::engine::Log::Error("[ZelContentDataSets] could not read data set '" + relativePath + "': no such packaged file");
        return nullptr;
    }
    std::string error;
    // The path doubles as the data set's name, so messages about skipped records show which file
    // they came from.
    auto set = FromJsonText<T>(*text, relativePath, &error);
    if (!set) zel::engine::Log::Error("[ZelContentDataSets] could not read data set '" + relativePath + "': " + error);
    return set;
}

// The template bodies exist only in this source file, so each data set type must be instantiated
// here or callers elsewhere will not link. A new type needs a row here, a ReadDataSet
// specialization and a ReadFields overload for its record.
#define ZEL_DATA_SET(T)                                                                                                  \
    template std::shared_ptr<T> ZelContentDataSets::FromJsonText<T>(std::string_view, const std::string&, std::string*); \
    template std::shared_ptr<T> ZelContentDataSets::LoadPackaged<T>(const std::string&);
ZEL_DATA_SET(MaroviCountryDataAsset)
ZEL_DATA_SET(MaroviAnimalDataAsset)
ZEL_DATA_SET(MaroviWonderDataAsset)
ZEL_DATA_SET(MaroviCultureDataAsset)
ZEL_DATA_SET(MaroviSceneryDataAsset)
ZEL_DATA_SET(MaroviTransportDataAsset)
ZEL_DATA_SET(MaroviPeopleDataAsset)
ZEL_DATA_SET(MaroviCityDataAsset)
ZEL_DATA_SET(MaroviGeoPlaceDataAsset)
ZEL_DATA_SET(MaroviHistoricalPlaceDataAsset)
ZEL_DATA_SET(ZelDinosaurPlaceDataAsset)
ZEL_DATA_SET(ZelPrimordialMapEventDataAsset)
ZEL_DATA_SET(ZelGeochronologicUnitsDataAsset)
#undef ZEL_DATA_SET

}  // namespace zel
