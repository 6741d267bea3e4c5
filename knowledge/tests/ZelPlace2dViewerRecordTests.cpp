/*
 * Checks how a record is turned into the viewer's kind, picture key and subtitle display type
 * without building a window. Of reads kind and key from the record; DisplayTypeOf then maps the
 * kind to the display type, which IsViewerLine must accept as one of the viewer's own.
 */
#include "knowledge/ZelPlace2dViewerRecord.h"

#include <gtest/gtest.h>

#include "audio/ZelVocalTextDisplayManager.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"

using namespace zel;
using Kind = ZelPlace2dViewerRecord::ePlaceType;
using Display = ZelPlace2dViewerRecord::DisplayUiType;

// The key's prefix follows the kind and not the concrete class: the wonder and the country both
// become KnowledgePlace and take the prefix knowplace, as in knowplace_China_image.
TEST(ZelPlace2dViewerRecord, EachOpeningReadsItsKindAndKeyFromItsRecord) {
    ZelWonderPlaceData wall;
    wall.itemID = "GreatWall";
    ZelCountryPlaceData china;
    china.itemID = "China";
    ZelGeoPlaceData everest;
    everest.itemID = "Everest";
    ZelDinosaurPlaceData rex;
    rex.itemID = "Tyrannosaurus";
    ZelPrimordialMapEventData pangaea;
    // Map events are named by id, where the places use itemID.
    pangaea.id = "Pangaea";
    struct Row {
        ZelPlace2dViewerRecord::Record record;
        Kind kind;
        const char* key;
        Display display;
    } rows[] = {
        {&wall, Kind::KnowledgePlace, "knowplace_GreatWall_image", Display::KnowledgePlace2dFullScreen},
        {static_cast<ZelPlaceData*>(&china), Kind::KnowledgePlace, "knowplace_China_image", Display::KnowledgePlace2dFullScreen},
        {&everest, Kind::GeoPlace, "geoplace_Everest_image", Display::GeoPlace2dFullScreen},
        {&rex, Kind::DinosaurPlace, "dinoplace_Tyrannosaurus_image", Display::DinosaurPlace2dFullScreen},
        {&pangaea, Kind::PrimordialMapEvent, "mapEvent_Pangaea_image", Display::PrimordialMapEvent2dFullScreen},
    };
    for (const Row& row : rows) {
        const auto found = ZelPlace2dViewerRecord::Of(row.record);
        EXPECT_EQ(found.kind, row.kind) << row.key;
        EXPECT_EQ(found.pictureKey, row.key);
        Display display{};
        // The return value says whether the display type was filled in, so it is asserted before
        // display is compared.
        ASSERT_TRUE(ZelPlace2dViewerRecord::DisplayTypeOf(found.kind, display));
        EXPECT_EQ(display, row.display);
        EXPECT_TRUE(ZelPlace2dViewerRecord::IsViewerLine(display));
    }
    // A record pointing at nothing is Invalid: nothing of an earlier opening is kept.
    const auto none = ZelPlace2dViewerRecord::Of(static_cast<ZelGeoPlaceData*>(nullptr));
    EXPECT_EQ(none.kind, Kind::Invalid);
    EXPECT_EQ(none.pictureKey, "");
    Display display{};
    // Invalid has no display type. Callers have to heed the false result, as nothing here promises
    // a value in display.
    EXPECT_FALSE(ZelPlace2dViewerRecord::DisplayTypeOf(Kind::Invalid, display));
    EXPECT_FALSE(ZelPlace2dViewerRecord::IsViewerLine(Display::KnowledgePlaceDetails)) << "the details window's lines are not the viewer's";
    EXPECT_FALSE(ZelPlace2dViewerRecord::IsViewerLine(Display::KnowledgeTurnTableFullScreen));
}
