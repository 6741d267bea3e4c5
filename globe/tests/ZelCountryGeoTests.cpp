/*
 * Checks how a country answers from its list of regions: the main region and areas, containment
 * and overlap, and what a clone carries over. The regions are small squares in degrees, so the
 * expected areas can be worked out by hand.
 */
#include "globe/ZelCountryGeo.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

// Builds a square region from its lowest corner; the ring does not repeat the first point. The
// owner may be null for a region that belongs to no country.
std::shared_ptr<ZelRegionGeo> Square(IZelAdminEntity* owner, float lat0, float lon0, float size, int index) {
    auto region = std::make_shared<ZelRegionGeo>(owner, index);
    region->UpdatePointsAndRect({{lat0, lon0}, {lat0, lon0 + size}, {lat0 + size, lon0 + size}, {lat0 + size, lon0}});
    return region;
}

}  // namespace

TEST(ZelCountryGeoTest, MainRegionAndAreasFollowTheIndex) {
    ZelCountryGeo country("Testland", "Europe");
    // The regions' own indices, 7 and 8, differ from their positions, which shows that the main
    // region index is a position: 1 picks the region numbered 8.
    country.SetRegions({Square(&country, 0, 0, 2, 7), Square(&country, 10, 10, 5, 8)});
    country.SetRegionsRect2D(Rect{0, 0, 15, 15});
    country.SetMainRegionIndex(1);
    ASSERT_NE(country.mainRegion(), nullptr);
    EXPECT_EQ(country.mainRegion()->regionIndex, 8);
    EXPECT_FLOAT_EQ(country.mainRegionArea(), 25.0f);
    EXPECT_FLOAT_EQ(country.regionsRect2DArea(), 225.0f);
    // An index past the end leaves no main region and an area of zero.
    country.SetMainRegionIndex(2);
    EXPECT_EQ(country.mainRegion(), nullptr);
    EXPECT_FLOAT_EQ(country.mainRegionArea(), 0.0f);
    country.SetMainRegionIndex(-1);
    EXPECT_EQ(country.mainRegion(), nullptr);
}

TEST(ZelCountryGeoTest, ContainsAndOverlapsLookAtEveryRegion) {
    ZelCountryGeo country("Testland", "Asia");
    country.SetRegions({Square(&country, 0, 0, 2, 0), Square(&country, 10, 10, 5, 1)});
    EXPECT_TRUE(country.Contains({12.0f, 12.0f}));
    EXPECT_TRUE(country.Contains({1.0f, 1.0f}));
    // This point lies between the two squares, so a test against their common bounds would wrongly
    // accept it.
    EXPECT_FALSE(country.Contains({5.0f, 5.0f}));
    const auto probe = Square(nullptr, 14, 14, 3, 0);
    EXPECT_TRUE(country.Overlaps(*probe));
}

TEST(ZelCountryGeoTest, SettingTheCentreSetsTheSpherePointAndCloneSharesRegions) {
    ZelCountryGeo country("Testland", "Africa");
    country.SetLatlonCenter({0.0f, 90.0f});
    EXPECT_NEAR(country.sphereCenter().x, -0.5f, 1e-6f);
    country.hidden = true;
    country.SetRegions({Square(&country, 0, 0, 2, 0)});
    const auto copy = country.Clone();
    EXPECT_EQ(copy->name(), "Testland");
    EXPECT_EQ(copy->continent, "Africa");
    EXPECT_TRUE(copy->hidden);
    EXPECT_EQ(copy->latlonCenter(), country.latlonCenter());
    // The same pointers are expected, so a change to a region shows in both countries.
    EXPECT_EQ(copy->regions()[0].get(), country.regions()[0].get());
}
