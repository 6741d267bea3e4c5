/*
 * Checks two items that belong to the globe: a glow billboard whose size and depth follow the
 * zoom, and a geography place that is set up from a data record. The glow is stepped once to
 * settle and then moved by direct calls with a zoom value. The place item is handed its record,
 * and the tests read back the links between the two, the position, the picture and the answer to
 * whether it draws in a given map mode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ZelGeoPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/testing/HeadlessEngine.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "interaction/ZelNonLatLongSurfaceItems.h"

namespace zel {
namespace {

using engine::GameObject;
using engine::Vec3;

class ZelGlobeItemsTest : public ::testing::Test {
protected:
    engine::testing::HeadlessEngine engine_;
};

TEST_F(ZelGlobeItemsTest, TheGlowShrinksAndComesForwardWithTheZoomAndStaysAtTheEndsOutsideIt) {
    GameObject* object = engine::Objects::Create("EarthGlow");
    auto* glow = object->AddComponent<ZelEarthGlowBillboard>();
    // A tilted start, so that facing world forward after the step can only come from the
    // component.
    object->GetTransform().SetLocalEulerAngles({10, 20, 30});
    engine_.Step();
    EXPECT_NEAR(glm::distance(object->GetTransform().Forward(), engine::math::Forward()), 0.0f, 1e-5f) << "faces world forward";
    EXPECT_EQ(object->GetTransform().LocalScale(), Vec3(1.18f));
    EXPECT_TRUE(glow->IsVisible());

    struct Row {
        float zoom, scale, z;
    };
    // Scale runs from 1.18 down to 1.14 and z from 0 up to 0.05. Zoom 0.5 gives 1.18 - 0.5 * 0.04
    // = 1.16 and 0.5 * 0.05 = 0.025; zooms of -0.5 and 3 are held at the nearer end.
    for (const Row& row : {Row{0.0f, 1.18f, 0.0f}, Row{0.5f, 1.16f, 0.025f}, Row{1.0f, 1.14f, 0.05f}, Row{-0.5f, 1.18f, 0.0f},
                           Row{3.0f, 1.14f, 0.05f}}) {
        SCOPED_TRACE(row.zoom);
        glow->UpdateTransform(row.zoom);
        EXPECT_NEAR(object->GetTransform().LocalScale().x, row.scale, 1e-6f);
        EXPECT_NEAR(object->GetTransform().LocalScale().y, row.scale, 1e-6f);
        EXPECT_NEAR(object->GetTransform().LocalPosition().z, row.z, 1e-6f);
        EXPECT_EQ(object->GetTransform().LocalPosition().x, 0.0f);
    }
}

TEST_F(ZelGlobeItemsTest, AGeographyPlaceTakesItsRecordsPlaceTypePictureAndMapModes) {
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // Each entry is its own object, so comparing pointers later tells which index was picked.
    for (int i = 0; i < 14; ++i) sprites.push_back(std::make_shared<engine::Sprite>());
    GameObject* object = engine::Objects::Create("Everest_GeoPlaceItem");
    object->AddComponent<engine::SpriteRenderer>();
    // The list is filled in through the callback, before SetGeoPlaceData looks up a picture in it.
    auto* item = object->AddComponentWith<ZelGeoPlaceItem>([&](ZelGeoPlaceItem& i) { i.geoPlaceItemSetting.geoTypeSprites = sprites; });
    ZelGeoPlaceData record;
    record.latitude = 27.99f;
    record.longitude = 86.93f;
    record.type = eGeoPlaceType::Mountain;
    // Two flags joined into one condition; the item must answer True for two map modes and False
    // for a third.
    record.drawCondition = static_cast<eIndividualSurfaceItemGeographyEarthModeDrawCondition>(4 | 16);
    item->SetGeoPlaceData(record);
    // The item holds the record's address and the record refers back to the item, so the record
    // has to outlive the item's use of it.
    EXPECT_EQ(item->GeoPlaceData, &record);
    EXPECT_EQ(record.placeItem.Get(), item);
    EXPECT_EQ(item->Latlong(), engine::Vec2(27.99f, 86.93f));
    // Latitude and longitude are turned into a point on a sphere of radius 0.5.
    EXPECT_NEAR(glm::length(item->DefaultSphereLocation()), 0.5f, 1e-5f);
    ASSERT_NE(item->GetRenderer(), nullptr);
    EXPECT_EQ(item->spriteRenderer.Get()->sprite, sprites[3]);
    EXPECT_EQ(item->geoEarthModeDrawCondition, record.drawCondition);
    // Each place decides for itself in which map modes it shows.
    item->themeDrawCondition = eIndividualSurfaceItemThemeDrawCondition::GeographyEarth;
    EXPECT_EQ(item->ShouldDrawForThemeForSelf(eEarthTheme::GeographyEarth, eGeographyEarthMode::SatelliteMapMode), eTriStateBoolean::True);
    EXPECT_EQ(item->ShouldDrawForThemeForSelf(eEarthTheme::GeographyEarth, eGeographyEarthMode::WaterMapMode), eTriStateBoolean::True);
    EXPECT_EQ(item->ShouldDrawForThemeForSelf(eEarthTheme::GeographyEarth, eGeographyEarthMode::PoliticalMapMode), eTriStateBoolean::False);

    // A type without a picture shows none rather than reading past the list.
    record.type = static_cast<eGeoPlaceType>(40);
    // The item already holds this record; the second call makes it read the changed type. Index 40
    // lies beyond the 14 sprites.
    item->SetGeoPlaceData(record);
    EXPECT_EQ(item->spriteRenderer.Get()->sprite, nullptr);

    EXPECT_FALSE(item->IsSelected());
    item->OnSelected();
    EXPECT_TRUE(item->IsSelected());
    item->OnDeselected();
    EXPECT_FALSE(item->IsSelected());
    EXPECT_EQ(item->GetSceneObject(), object);
}

}  // namespace
}  // namespace zel
