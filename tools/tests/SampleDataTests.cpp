// Checks of the committed sample content: the frontier data set reads, its repairs held, and the
// country records join it by English name.
#include "globe/ZelFrontierDataAsset.h"
#include "tools/geodata/GeoRingRepair.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace zel;
using namespace zel::tools;

namespace {

// The build must define ZEL_SOURCE_DIR; the tests then read the data folder under it, whatever the
// working directory of the run.
const std::filesystem::path kData = std::filesystem::path(ZEL_SOURCE_DIR) / "data";

// One loaded asset serves the whole suite, so a test must only read it: a change made through
// asset_ would be seen by the tests that run after it.
class SampleDataTest : public ::testing::Test {
protected:
    // The ASSERT leaves the function before the dereference below, so a file that does not load
    // reports the loader's reason and nothing is moved out of an empty result.
    static void SetUpTestSuite() {
        std::string error;
        auto loaded = ZelFrontierDataAsset::LoadFromFile(kData / "ZelFrontierDataAsset.bin", &error);
        ASSERT_TRUE(loaded) << error;
        asset_ = new ZelFrontierDataAsset(std::move(*loaded));
    }
    // Clearing the pointer keeps a repeated run of the suite from meeting a dangling one;
    // SetUpTestSuite allocates a new asset each time.
    static void TearDownTestSuite() {
        delete asset_;
        asset_ = nullptr;
    }

    // Exact, case-sensitive search that stops at the first match. The result points into the given
    // list, so it holds only while asset_ lives and the list is unchanged; a missing name gives
    // nullptr.
    static const SerializedCountryGeoData* Find(const std::vector<SerializedCountryGeoData>& list, const std::string& name) {
        for (const auto& c : list) {
            if (c.name == name) {
                return &c;
            }
        }
        return nullptr;
    }
    // Looks in the high-resolution set alone and gives null for a missing name, which is why the
    // tests assert the result before calling Contains. Checks of the coarse set have to go through
    // Find.
    static std::shared_ptr<ZelCountryGeo> Country(const std::string& name) {
        const auto* record = Find(asset_->hiResCountryGeoData, name);
        return record ? ZelFrontierDataAsset::MakeCountryGeo(*record) : nullptr;
    }

    static ZelFrontierDataAsset* asset_;
};

ZelFrontierDataAsset* SampleDataTest::asset_ = nullptr;

}  // namespace

TEST_F(SampleDataTest, EveryRegionOfBothSetsIsASimplePolygonOfPositiveArea) {
    // Lower bounds, not exact counts: a set may gain countries without breaking the test, but may
    // not fall below these sizes.
    EXPECT_GE(asset_->hiResCountryGeoData.size(), 237u);
    EXPECT_GE(asset_->lowResCountryGeoData.size(), 170u);
    for (const auto* list : {&asset_->hiResCountryGeoData, &asset_->lowResCountryGeoData}) {
        // Declared inside the loop over the two sets, so a country may stand once in each of them,
        // while a second entry of the same name within one set fails.
        std::set<std::string> names;
        for (const auto& country : *list) {
            EXPECT_TRUE(names.insert(country.name).second) << country.name;
            ASSERT_FALSE(country.regions.empty()) << country.name;
            // The sign is checked first, so the cast in the next check never turns a negative
            // index into a huge one.
            ASSERT_GE(country.mainRegionIndex, 0);
            ASSERT_LT(static_cast<size_t>(country.mainRegionIndex), country.regions.size());
            for (const auto& region : country.regions) {
                // An empty optional means that no problem was found; otherwise the failure message
                // carries the country and the region index.
                EXPECT_EQ(GeoRingRepair::ProblemOfRegion(region.latlon), std::nullopt) << country.name << " " << region.regionIndex;
                for (const auto p : region.latlon) {
                    // Points hold latitude in x and longitude in y. ASSERT ends the test at the
                    // first bad longitude instead of printing a failure for each point of a broken
                    // ring.
                    ASSERT_LE(std::abs(p.y), 180.0f) << country.name;
                }
            }
        }
    }
}

TEST_F(SampleDataTest, RussiaNoLongerClaimsTheBandAcrossTheMapAndKeepsChukotka) {
    // A ring that runs from +180 to -180 degrees as if the two were far apart covers a strip of
    // the whole map at its latitudes. The first two points lie in such a strip but outside the
    // country, the others inside the country.
    const auto russia = Country("Russia");
    ASSERT_TRUE(russia);
    EXPECT_FALSE(russia->Contains({67.0f, 0.0f}));     // the Norwegian Sea
    EXPECT_FALSE(russia->Contains({66.0f, -100.0f}));  // northern Canada
    EXPECT_TRUE(russia->Contains({66.0f, -172.0f}));   // Chukotka east of the antimeridian
    EXPECT_TRUE(russia->Contains({60.0f, 100.0f}));
    // Wrangel Island lies on both sides of the seam.
    EXPECT_TRUE(russia->Contains({71.2f, -179.5f}));
    // Longitudes 179.5 and -179.5 are one degree apart on the globe but 359 apart as numbers, so
    // each side needs its own check.
    EXPECT_TRUE(russia->Contains({71.2f, 179.5f}));
}

TEST_F(SampleDataTest, AntarcticaIsClosedThroughThePoleInBothSets) {
    const auto antarctica = Country("Antarctica");
    ASSERT_TRUE(antarctica);
    // Half a degree from the pole is inside only if the outline is carried down to the pole rather
    // than closed along the coast. The second point repeats this close to the seam, and the one at
    // -55 shows that the shape does not spill over the ocean.
    EXPECT_TRUE(antarctica->Contains({-89.5f, 0.0f}));
    EXPECT_TRUE(antarctica->Contains({-89.5f, 179.9f}));
    EXPECT_TRUE(antarctica->Contains({-80.0f, -120.0f}));
    EXPECT_FALSE(antarctica->Contains({-55.0f, 0.0f}));
    const auto* coarse = Find(asset_->lowResCountryGeoData, "Antarctica");
    ASSERT_TRUE(coarse);
    EXPECT_TRUE(ZelFrontierDataAsset::MakeCountryGeo(*coarse)->Contains({-89.5f, 0.0f}));
}

TEST_F(SampleDataTest, FijiAcrossTheAntimeridianIsFoundOnBothSides) {
    const auto fiji = Country("Fiji");
    ASSERT_TRUE(fiji);
    EXPECT_TRUE(fiji->Contains({-16.5f, 179.0f}));   // Vanua Levu, west of the seam
    EXPECT_TRUE(fiji->Contains({-16.77f, -179.96f}));  // its eastern tip, beyond the seam
    // Same latitude, opposite side of the globe: this point would fall inside if the two parts
    // were joined the long way round.
    EXPECT_FALSE(fiji->Contains({-16.5f, 0.0f}));
}

// Null and empty mean different things here: Japan must have an entry, and that entry must hold no
// neighbours.
TEST_F(SampleDataTest, NeighboursComeFromSharedBorders) {
    const auto* china = asset_->GetNeighbours("China");
    ASSERT_NE(china, nullptr);
    // Copied into a set so that the checks do not depend on the order of the neighbours.
    const std::set<std::string> chinaSet(china->begin(), china->end());
    EXPECT_TRUE(chinaSet.count("Mongolia"));
    EXPECT_TRUE(chinaSet.count("Russia"));
    EXPECT_FALSE(chinaSet.count("Japan"));
    const auto* japan = asset_->GetNeighbours("Japan");
    ASSERT_NE(japan, nullptr);
    EXPECT_TRUE(japan->empty());
}

TEST_F(SampleDataTest, EveryCountryGeometryHasItsRecordFlagAndMiniMap) {
    std::ifstream in(kData / "MaroviCountryDataAsset.json");
    ASSERT_TRUE(in);
    // A missing key or malformed JSON throws, which fails the test. The list is copied out of the
    // parsed document, so it outlives that temporary.
    const auto records = nlohmann::json::parse(in).at("Countries");
    std::set<std::string> names;
    for (const auto& r : records) {
        names.insert(r.at("nameEN").get<std::string>());
        EXPECT_TRUE(std::filesystem::exists(kData / r.at("ItemMenuThumbnail").get<std::string>())) << r.at("nameEN");
        EXPECT_TRUE(std::filesystem::exists(kData / "MiniCountryMaps" / (r.at("itemID").get<std::string>() + ".png")));
    }
    // Goes one way only: a geometry without a record fails, while a record without a geometry
    // passes unless it is among the names listed below.
    for (const auto& country : asset_->hiResCountryGeoData) {
        EXPECT_TRUE(names.count(country.name)) << country.name;
    }
    for (const char* listed : {"Russia", "United States of America", "Democratic Republic of the Congo", "Israel", "India",
                               "Pakistan", "Saudi Arabia", "Greenland"}) {
        EXPECT_TRUE(names.count(listed)) << listed;
        EXPECT_TRUE(Find(asset_->hiResCountryGeoData, listed)) << listed;
    }
}

TEST(SampleDataFilesTest, EveryDataSetParsesAndEveryPictureItNamesExists) {
    const std::pair<const char*, const char*> placeSets[] = {
        {"MaroviAnimalDataAsset.json", "Animals"},       {"MaroviWonderDataAsset.json", "Wonders"},
        {"MaroviCultureDataAsset.json", "Cultures"},     {"MaroviSceneryDataAsset.json", "Sceneries"},
        {"MaroviTransportDataAsset.json", "Transports"}, {"MaroviPeopleDataAsset.json", "PeopleList"}};
    // A lambda that returns a value cannot use ASSERT, so a file that does not open is noted by
    // EXPECT and the parser then throws on the empty input.
    auto read = [](const char* file) {
        std::ifstream in(kData / file);
        EXPECT_TRUE(in) << file;
        return nlohmann::json::parse(in);
    };
    auto exists = [](const std::string& relative) { return std::filesystem::exists(kData / relative); };
    for (const auto& [file, field] : placeSets) {
        // Kept in a named variable because a range-for directly over read(file).at(field) would
        // walk a reference into a destroyed temporary.
        const auto set = read(file);
        for (const auto& place : set.at(field)) {
            const std::string id = place.at("itemID");
            EXPECT_TRUE(exists("Pictures/knowplace_" + id + "_image.png")) << id;
            // The marker's path comes from the record itself, unlike the picture's, which is built
            // from the id.
            EXPECT_TRUE(exists(place.at("StillMarkerSprite").get<std::string>())) << id;
        }
    }
    const auto geoPlaces = read("MaroviGeoPlaceDataAsset.json");
    for (const auto& place : geoPlaces.at("GeoPlaces")) {
        EXPECT_TRUE(exists("Pictures/geoplace_" + place.at("itemID").get<std::string>() + "_image.png"));
    }
    const auto historical = read("MaroviHistoricalPlaceDataAsset.json");
    for (const auto& place : historical.at("HistoricalPlaces")) {
        EXPECT_TRUE(exists("Pictures/historicalplace_" + place.at("itemID").get<std::string>() + "_image.png"));
        // The key is required in each record, since at() throws without it, but an empty list
        // passes.
        for (const auto& part : place.at("videoContentImages")) {
            EXPECT_TRUE(exists(part.get<std::string>()));
        }
    }
    const auto dinosaurs = read("ZelDinosaurPlaceDataAsset.json");
    for (const auto& dino : dinosaurs.at("dinosaurPlaces")) {
        const std::string id = dino.at("itemID");
        EXPECT_TRUE(exists("Pictures/dinoplace_" + id + "_image.png")) << id;
        EXPECT_TRUE(exists("Pictures/dinoplace_" + id + "_marker.png")) << id;
    }
    const auto events = read("ZelPrimordialMapEventDataAsset.json");
    for (const auto& event : events.at("events")) {
        EXPECT_TRUE(exists("Pictures/mapEvent_" + event.at("id").get<std::string>() + "_image.png"));
    }
    EXPECT_EQ(read("ZelGeochronologicUnitsDataAsset.json").at("allEpochs").size(), 8u);
    EXPECT_FALSE(read("MaroviCityDataAsset.json").at("MajorCities").empty());
    EXPECT_TRUE(read("EditorSettings.json").is_object());
    // Both language tables must keep the same number of entries, so an item added to one alone
    // fails here.
    for (const char* table : {"Localization/localizedText_zhCN.json", "Localization/localizedText_en.json"}) {
        EXPECT_EQ(read(table).at("items").size(), 5u) << table;
    }
    for (const char* skin : {"Skins/earthKnowledgeMapMaterial_L.jpg", "Skins/earthNightMapMaterial_R.jpg",
                             "Skins/twelveMonthsMapMaterials_R_11.jpg", "Skins/LateCretaceousMapMaterial_L.jpg"}) {
        EXPECT_TRUE(exists(skin)) << skin;
    }
}
