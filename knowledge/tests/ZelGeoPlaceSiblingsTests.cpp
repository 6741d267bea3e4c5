/*
 * Checks the search for the next or previous geographic place on the globe. Place makes a record
 * and, unless told otherwise, a globe item for it, and adds the record to the list that Next walks
 * in a circle. A place counts only while its item exists and is drawn in the given theme and map
 * mode. The search makes one pass at most and gives null when nothing in the list qualifies.
 */
#include "knowledge/ZelGeoPlaceSiblings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/ZelGeoPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "interaction/ZelGeoPlaceItem.h"

using namespace zel;
using Modes = eIndividualSurfaceItemGeographyEarthModeDrawCondition;

namespace {

class GeoPlaceSiblings : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.persistPreferences = false;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    // A place with a globe item drawn in the given map modes, as the globe scene makes them.
    ZelGeoPlaceData* Place(const char* id, Modes modes, bool withItem = true) {
        auto record = std::make_unique<ZelGeoPlaceData>();
        record->itemID = id;
        record->drawCondition = modes;
        if (withItem) {
            auto* item = engine::Objects::Create(id)->AddComponentWith<ZelGeoPlaceItem>([](ZelGeoPlaceItem& i) {
                i.themeDrawCondition = eIndividualSurfaceItemThemeDrawCondition::GeographyEarth;
            });
            // Ties the item to its record; the tests below reach the item through the record's
            // placeItem.
            item->SetGeoPlaceData(*record);
        }
        // The raw pointer is taken before the move, which leaves record empty. It stays valid
        // while owned grows, since only the unique_ptr is moved and not the record.
        places.push_back(record.get());
        owned.push_back(std::move(record));
        return places.back();
    }
    // Fixes the theme to GeographyEarth, the one the items are made for, so the rows vary only in
    // start, direction and map mode.
    ZelGeoPlaceData* Next(const ZelGeoPlaceData* from, bool forward, eGeographyEarthMode mode) {
        return ZelGeoPlaceSiblings::Next(places, from, forward, eEarthTheme::GeographyEarth, mode);
    }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::unique_ptr<ZelGeoPlaceData>> owned;
    std::vector<ZelGeoPlaceData*> places;
};

}  // namespace

// In satellite mode only Everest and Amazon are drawn. Forward from Everest the search passes
// Sahara and Nile and stops at Amazon; from there it passes NoItem and wraps to Everest. The start
// is itself the last candidate, so Sahara finds itself in political mode.
TEST_F(GeoPlaceSiblings, NextSkipsPlacesTheMapModeDoesNotDrawAndWraps) {
    ZelGeoPlaceData* everest = Place("Everest", Modes::SatelliteMapMode | Modes::WaterMapMode);
    ZelGeoPlaceData* sahara = Place("Sahara", Modes::PoliticalMapMode);
    ZelGeoPlaceData* nile = Place("Nile", Modes::WaterMapMode);
    ZelGeoPlaceData* amazon = Place("Amazon", Modes::SatelliteMapMode | Modes::WaterMapMode);
    // Its modes would qualify, so only the lack of an item can keep it out.
    Place("NoItem", Modes::SatelliteMapMode, false);
    using M = eGeographyEarthMode;
    struct Row {
        const char* name;
        const ZelGeoPlaceData* from;
        bool forward;
        M mode;
        const ZelGeoPlaceData* expected;
    } rows[] = {
        {"satellite: the next drawn", everest, true, M::SatelliteMapMode, amazon},
        {"satellite: from the last drawn to the first", amazon, true, M::SatelliteMapMode, everest},
        {"satellite: backward wraps", everest, false, M::SatelliteMapMode, amazon},
        {"water: the neighbour", everest, true, M::WaterMapMode, nile},
        {"water: backward", amazon, false, M::WaterMapMode, nile},
        {"political: the only drawn place is the current one", sahara, true, M::PoliticalMapMode, sahara},
        {"political: from an undrawn place", nile, false, M::PoliticalMapMode, sahara},
        {"a place without globe item never counts", amazon, true, M::SatelliteMapMode, everest},
        {"a place not in the list starts before the first", nullptr, true, M::WaterMapMode, everest},
    };
    for (const Row& row : rows) EXPECT_EQ(Next(row.from, row.forward, row.mode), row.expected) << row.name;
}

TEST_F(GeoPlaceSiblings, NothingDrawnKeepsTheCurrentPlaceAfterOnePass) {
    ZelGeoPlaceData* everest = Place("Everest", Modes::SatelliteMapMode);
    Place("Nile", Modes::WaterMapMode);
    // Null tells the caller that there is nowhere to go, so the current place can stay.
    EXPECT_EQ(Next(everest, true, eGeographyEarthMode::NightMapMode), nullptr) << "no endless search";
    EXPECT_EQ(Next(everest, false, eGeographyEarthMode::NightMapMode), nullptr);
    // An item that leaves the choice to its group is not drawn by itself.
    everest->placeItem.Get()->themeDrawCondition = eIndividualSurfaceItemThemeDrawCondition::UseMasterSetting;
    // The record's satellite mode still fits; changing the item's theme condition alone is enough
    // to make the place undrawn.
    EXPECT_FALSE(ZelGeoPlaceSiblings::IsDrawn(*everest, eEarthTheme::GeographyEarth, eGeographyEarthMode::SatelliteMapMode));
    // Only the list is emptied. The record lives on in owned, so everest may still be passed as
    // the start.
    places.clear();
    EXPECT_EQ(Next(everest, true, eGeographyEarthMode::SatelliteMapMode), nullptr) << "an empty list";
}

TEST_F(GeoPlaceSiblings, APlaceWhoseItemIsGoneIsSkipped) {
    ZelGeoPlaceData* everest = Place("Everest", Modes::SatelliteMapMode);
    ZelGeoPlaceData* amazon = Place("Amazon", Modes::SatelliteMapMode);
    ZelGeoPlaceData* alps = Place("Alps", Modes::SatelliteMapMode);
    // The record stays in the list and only its globe object goes, so the search has to notice the
    // missing item itself.
    engine::Objects::Destroy(&amazon->placeItem.Get()->GetGameObject());
    // A frame passes so that the destruction has taken effect before the search.
    engine_->StepFrame();
    EXPECT_EQ(Next(everest, true, eGeographyEarthMode::SatelliteMapMode), alps);
}
