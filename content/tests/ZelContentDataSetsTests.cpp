/*
 * Loads JSON assets into typed data sets and checks what arrives: the authored fields, the
 * defaults, the enumerations and the errors in the log. The fixture first puts files into the
 * packaged folder, and LoadPackaged then finds them by name, so the copy has to come before the
 * load. Two levels of failure are kept apart: a bad record is dropped while the rest of its list
 * survives, but a file that is unusable as a whole gives null.
 */
#include "ContentFixture.h"

#include "content/ZelCityData.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Files.h"

using namespace zel;
using zel::engine::LogCapture;
using zel::engine::LogLevel;
using zel::testing::ContentTest;

TEST_F(ContentTest, ARecordCarriesItsAuthoredFieldsAndKeepsDefaultsForTheOthers) {
    CopyFixtureToPackaged("MaroviAnimalDataAsset.json");
    auto set = ZelContentDataSets::LoadPackaged<MaroviAnimalDataAsset>("MaroviAnimalDataAsset.json");
    ASSERT_NE(set, nullptr);
    // The ASSERT forms end the test on failure, so the indexing below, up to Animals[3], cannot
    // run past a shorter list.
    ASSERT_EQ(set->Animals.size(), 4u);
    const ZelAnimalPlaceData& panda = *set->Animals[1];
    EXPECT_EQ(panda.itemID, "GiantPanda");
    EXPECT_FLOAT_EQ(panda.latitude, 30.73f);
    EXPECT_EQ(panda.NameCN, "大熊猫");
    EXPECT_EQ(panda.StillMarkerSprite.key, "Markers/panda.png");
    ASSERT_EQ(panda.AnimatedMarkerSprites.size(), 2u);
    EXPECT_EQ(panda.AnimatedMarkerSprites[1].key, "b.png");
    // A reference reads from its identifier text or from {"AssetGUID": ...}.
    EXPECT_EQ(panda.selectedSfxClip.AssetGUID(), "sfx-panda");
    EXPECT_EQ(panda.bgmClip.AssetGUID(), "bgm-bamboo");
    EXPECT_EQ(panda.SttKeywordsCn, std::vector<std::string>{"熊猫"});
    // Fields the file does not carry keep the record's defaults.
    const ZelAnimalPlaceData& okapi = *set->Animals[3];
    EXPECT_EQ(okapi.Order, 99999);
    EXPECT_FLOAT_EQ(okapi.MarkerOffset, 0.02f);
    EXPECT_TRUE(okapi.isRemoteContent);
}

TEST_F(ContentTest, EnumerationsReadFromNumbersAndNames) {
    CopyFixtureToPackaged("MaroviCityDataAsset.json");
    CopyFixtureToPackaged("MaroviHistoricalPlaceDataAsset.json");
    CopyFixtureToPackaged("ZelGeochronologicUnitsDataAsset.json");
    auto cities = ZelContentDataSets::LoadPackaged<MaroviCityDataAsset>("MaroviCityDataAsset.json");
    ASSERT_NE(cities, nullptr);
    EXPECT_EQ(cities->MajorCities[0]->cityType, CityType::country_capital);
    EXPECT_EQ(cities->MajorCities[1]->cityType, CityType::regional_capital);
    EXPECT_EQ(cities->MajorCities[0]->population, 21540000);

    auto history = ZelContentDataSets::LoadPackaged<MaroviHistoricalPlaceDataAsset>("MaroviHistoricalPlaceDataAsset.json");
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->HistoricalPlaces.size(), 5u);
    const auto& moon = *history->HistoricalPlaces[0];
    EXPECT_EQ(moon.type, eHistoricalPlaceType::Space);
    EXPECT_EQ(moon.startTime.year, 1969);
    EXPECT_EQ(moon.startTime.optionalMonth, 7);
    EXPECT_FALSE(moon.endTime.IsValid());
    EXPECT_EQ(history->HistoricalPlaces[1]->type, eHistoricalPlaceType::Nation);
    // A date may also be written as a year text.
    EXPECT_EQ(history->HistoricalPlaces[3]->startTime.year, -2560);
    // The year text can also mark its year as approximate; that is kept in a flag of its own,
    // beside the plain number -2560.
    EXPECT_TRUE(history->HistoricalPlaces[3]->startTime.yearIsApproximate);
    EXPECT_EQ(history->HistoricalPlaces[4]->videoContentImages[1].AssetGUID(), "Pictures/m2.png");

    auto units = ZelContentDataSets::LoadPackaged<ZelGeochronologicUnitsDataAsset>("ZelGeochronologicUnitsDataAsset.json");
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->EonsSetting.CSVFile, "eons.csv");
    EXPECT_EQ(units->allEras[0]->eraEnum, ZelGeochronologicEnum_Eras::Mesozoic);
    EXPECT_EQ(units->allEpochs[2]->epochEnum, ZelGeochronologicEnum_Epochs::LateCretaceous);
    EXPECT_EQ(units->allPeriods[1]->periodEnum, ZelGeochronologicEnum_Periods::Jurassic);
}

TEST_F(ContentTest, RecordsWithFieldsOfTheWrongTypeAreSkippedAndReported) {
    CopyFixtureToPackaged("BadRecords.json");
    // The capture has to exist before the load, because the skipped records are reported while the
    // file is read.
    LogCapture log;
    auto set = ZelContentDataSets::LoadPackaged<MaroviAnimalDataAsset>("BadRecords.json");
    ASSERT_NE(set, nullptr);
    // Good records close up: Animals[1] is "Good2", while the log calls 'WrongOrder' record 1. An
    // index into the list is therefore not the record number of the log.
    ASSERT_EQ(set->Animals.size(), 2u);
    EXPECT_EQ(set->Animals[0]->itemID, "Good1");
    EXPECT_EQ(set->Animals[1]->itemID, "Good2");
    // A null value keeps the default.
    EXPECT_FLOAT_EQ(set->Animals[1]->latitude, 0.0f);
    // The first five bad records one by one, then the count of the others.
    EXPECT_EQ(log.Count(LogLevel::Error, "the record is skipped"), 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "record 1 ('WrongOrder'): field 'Order' should be a whole number"), 1);
    // A record that is not an object has no identifier to quote, so its message carries the number
    // alone.
    EXPECT_EQ(log.Count(LogLevel::Error, "record 2: is not an object"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "field 'AnimatedMarkerSprites' entry 1 should be a text"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'TooBig'): field 'Order' is out of range"), 1);
    // Six records are bad: five get a line each and 6 - 5 = 1 is left for this count. Its wording
    // does not contain "the record is skipped", so it does not add to the five counted above.
    EXPECT_EQ(log.Count(LogLevel::Error, "1 more records skipped"), 1);
}

TEST_F(ContentTest, ABrokenOrMissingFileGivesNoDataSetAndOneErrorLine) {
    CopyFixtureToPackaged("Broken.json");
    WritePackaged("NotAnObject.json", "[1, 2]");
    // The list that is there has another name. A missing list is an error of the whole file, not
    // an empty data set.
    WritePackaged("NoList.json", R"({"Wonders": []})");
    // The reason is only a part of the expected message. A path that climbs out of the packaged
    // folder is reported just like a file that does not exist.
    struct Row {
        const char* file;
        const char* reason;
    } rows[] = {
        {"Broken.json", "not valid JSON"},
        {"NotAnObject.json", "not a JSON object"},
        {"NoList.json", "the list 'Animals' is missing or not a list"},
        {"Missing.json", "no such packaged file"},
        {"../outside.json", "no such packaged file"},
    };
    for (const Row& row : rows) {
        // A new capture for each row keeps the errors of one file out of the counts of the next.
        LogCapture log;
        EXPECT_EQ(ZelContentDataSets::LoadPackaged<MaroviAnimalDataAsset>(row.file), nullptr) << row.file;
        // Taken together, the two counts say that exactly one error was logged and that it is the
        // one with the expected reason.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << row.file;
        EXPECT_EQ(log.Count(LogLevel::Error, row.reason), 1) << row.file;
    }
}

TEST_F(ContentTest, UnknownEnumerationValuesAndFlagsAreBadRecords) {
    std::string error;
    // The type number 14, the flag 64 and the name "Volcano" each spoil one record; only "d" is
    // left.
    auto set = ZelContentDataSets::FromJsonText<MaroviGeoPlaceDataAsset>(
        R"({"GeoPlaces": [{"itemID": "a", "type": 14}, {"itemID": "b", "drawCondition": 64}, {"itemID": "c", "type": "Volcano"},
                          {"itemID": "d", "type": "River", "drawCondition": 30}]})",
        "geo", &error);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GeoPlaces.size(), 1u);
    EXPECT_EQ(set->GeoPlaces[0]->type, eGeoPlaceType::River);
    // 30 is 2 + 4 + 8 + 16, a combination of flags in one number, and it comes through unchanged.
    EXPECT_EQ(static_cast<int>(set->GeoPlaces[0]->drawCondition), 30);
}
