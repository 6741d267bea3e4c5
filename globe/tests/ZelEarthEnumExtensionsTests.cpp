/*
 * Checks the enum helpers of the globe on fixed values. The display names are compared with
 * literal texts for values inside the three tables and with "Error" for values beyond them, and
 * the map type test is run as a bit set question over a table of rows. The two tests share no
 * state and need no engine.
 */
#include "globe/ZelEarthEnumExtensions.h"

#include <gtest/gtest.h>

using namespace zel;
using eEarthMapType = ZelEarthGeoManagerTypes::eEarthMapType;

TEST(ZelEarthEnumExtensionsTest, DisplayNamesAndErrorOutsideTheTables) {
    EXPECT_EQ(EarthThemeExtensions::GetDisplayName(eEarthTheme::KnowledgeEarth), "知识");
    EXPECT_EQ(EarthThemeExtensions::GetDisplayName(eEarthTheme::PrimordialEarth), "恐龙");
    EXPECT_EQ(EarthThemeExtensions::GetDisplayName(eEarthTheme::Count), "Error");
    EXPECT_EQ(EarthThemeExtensions::GetDisplayName(eEarthTheme::None), "Error");
    EXPECT_EQ(GeographyEarthModeExtensions::GetDisplayName(eGeographyEarthMode::PoliticalMapMode), "行政地图");
    EXPECT_EQ(GeographyEarthModeExtensions::GetDisplayName(eGeographyEarthMode::TwelveMonthsMapMode), "季节地貌");
    EXPECT_EQ(GeographyEarthModeExtensions::GetDisplayName(eGeographyEarthMode::Count), "Error");
    EXPECT_EQ(PlaceCategoryExtensions::GetDisplayName(eZelPlaceCategory::Country), "国家");
    EXPECT_EQ(PlaceCategoryExtensions::GetDisplayName(eZelPlaceCategory::People), "名人");
    EXPECT_EQ(PlaceCategoryExtensions::GetDisplayName(static_cast<eZelPlaceCategory>(7)), "Error");
    // A negative value needs a bound of its own: a lookup that compared just with the upper end
    // would accept it.
    EXPECT_EQ(PlaceCategoryExtensions::GetDisplayName(static_cast<eZelPlaceCategory>(-1)), "Error");
}

TEST(ZelEarthEnumExtensionsTest, HasMapTypeNeedsEveryBitOfTheTypeInANonEmptySet) {
    struct Row {
        const char* name;
        eEarthMapType set;
        eEarthMapType type;
        bool has;
    };
    // The rows separate near misses. Asking for two types where one is set must fail, so a test
    // for a shared bit is not enough. With both sides None, (set & type) == type would hold as 0
    // == 0, hence the separate rule for the empty set.
    const Row rows[] = {
        {"one of two", eEarthMapType::PoliticalMap | eEarthMapType::SatelliteMap, eEarthMapType::SatelliteMap, true},
        {"two in one", eEarthMapType::PoliticalMap, eEarthMapType::PoliticalMap | eEarthMapType::SatelliteMap, false},
        {"empty set holds nothing", eEarthMapType::None, eEarthMapType::KnowledgeMap, false},
        {"empty set does not hold None", eEarthMapType::None, eEarthMapType::None, false},
        {"any set holds None", eEarthMapType::WaterMap, eEarthMapType::None, true},
        {"another bit", eEarthMapType::WaterMap, eEarthMapType::NightViewMap, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EarthMapTypeFlagExtension::HasMapType(row.set, row.type), row.has);
    }
}
