/*
 * Checks how a map event answers for one map of prehistoric Earth. The event holds three parallel
 * lists, so a position in appearInMaps picks the latitude and longitude at the same position, and
 * sphere points come from those pairs. The other cases cover lists that do not line up, maps the
 * event is not on, and the keys of its picture and narration.
 */
#include "ContentFixture.h"

#include "content/ZelPrimordialMapEventData.h"
#include "frame/ZelConstants.h"

using namespace zel;
using zel::testing::ContentTest;
using Map = ePrimordialEarthGeochronologicMapType;

TEST_F(ContentTest, MapEventPositionsPerMapWithTheFirstOccurrenceWinning) {
    ZelPrimordialMapEventData e;
    e.id = "Pangaea";
    e.appearInMaps = {Map::LateTriassicMap, Map::LateJurassicMap, Map::LateTriassicMap};
    e.latitudes = {10.0f, 20.0f, 30.0f};
    e.longitudes = {-10.0f, -20.0f, -30.0f};
    EXPECT_FLOAT_EQ(e.GetEventLatitudeInThisMap(Map::LateTriassicMap), 10.0f);
    EXPECT_FLOAT_EQ(e.GetEventLongitudeInThisMap(Map::LateTriassicMap), -10.0f);
    EXPECT_EQ(e.GetSpherePoint(Map::LateJurassicMap), glm::vec3(20.0f, -20.0f, 0.5f));
    EXPECT_TRUE(e.AppearsInMap(Map::LateJurassicMap));
    // The table is built once.
    e.GetSpherePoint(Map::LateJurassicMap);
    // Three entries name two different maps, so two conversions are expected: the repeated
    // LateTriassicMap adds none, and neither does the second GetSpherePoint call.
    EXPECT_EQ(sphereConversions, 2);
}

TEST_F(ContentTest, AMapTheEventIsNotOnGivesTheInvalidPositionAndOneWarning) {
    ZelPrimordialMapEventData e;
    e.id = "Chicxulub";
    e.appearInMaps = {Map::LateCretaceousMap, Map::EarlyJurassicMap};
    e.latitudes = {21.0f};  // shorter than the maps: the second map has no coordinates
    e.longitudes = {-89.0f};
    zel::engine::LogCapture log;
    EXPECT_FLOAT_EQ(e.GetEventLatitudeInThisMap(Map::MiddleJurassicMap), ZelConstants::kInvalidLatLon);
    EXPECT_FLOAT_EQ(e.GetEventLongitudeInThisMap(Map::MiddleJurassicMap), ZelConstants::kInvalidLatLon);
    EXPECT_EQ(e.GetSpherePoint(Map::MiddleJurassicMap), glm::vec3(0.0f));
    // Three lookups for the same absent map come before this, yet only one warning is expected.
    // The message gives the map by its number.
    EXPECT_EQ(log.Count(zel::engine::LogLevel::Warning, "'Chicxulub' has no position on map 2"), 1);
    // The event lists this map, but at index 1 both coordinate lists have ended. Index 0 still
    // answers.
    EXPECT_FLOAT_EQ(e.GetEventLatitudeInThisMap(Map::EarlyJurassicMap), ZelConstants::kInvalidLatLon);
    EXPECT_FLOAT_EQ(e.GetEventLatitudeInThisMap(Map::LateCretaceousMap), 21.0f);
}

TEST_F(ContentTest, MapEventKeysAndNarration) {
    ZelPrimordialMapEventData e;
    e.id = "Chicxulub";
    EXPECT_EQ(e.ContentImageAddressableKey(), "mapEvent_Chicxulub_image");
    EXPECT_EQ(IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_DescCN(e), "prmdmapevt_Chicxulub_DescriptionCN");
    EXPECT_EQ(e.AudioClipRemotePackageName(), "恐龙包");
    EXPECT_EQ(e.PlayBackNameEN()->clipKey, "prmdmapevt_Chicxulub_NameEN");
    EXPECT_EQ(e.PlayBackDescEN(), nullptr);
}
