// The country geometry of the country layer on the sample frontier data: lists, lookup, dense-grid
// regions and the country under known points.
#include "globe/ZelCountryGeoCollection.h"

#include "globe/ZelFrontierDataAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>

#include <glm/common.hpp>

using namespace zel;

namespace {

// Reads the frontier data once for the whole suite, because the tests only query the collection
// and can share it.
class ZelCountryGeoCollectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto asset = ZelFrontierDataAsset::LoadFromFile(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ZelFrontierDataAsset.bin");
        ASSERT_TRUE(asset);
        geo = new ZelCountryGeoCollection();
        geo->Read(*asset);
    }
    // If the asset did not load, `geo` is still null here, and deleting null does nothing.
    static void TearDownTestSuite() { delete geo; }

    // Gives the name of the country under a point, or "none". A `highlighted` of -1 means that no
    // country is highlighted.
    static std::string Under(glm::vec2 latlon, int highlighted = -1) {
        int country = -1, region = -1;
        if (!geo->CountryUnderLatLon(latlon, highlighted, country, region)) return "none";
        // The index may be used on the detailed list because both lists hold the same countries in
        // the same order, which the first test checks.
        return geo->HiRes()[static_cast<size_t>(country)]->name();
    }
    static inline ZelCountryGeoCollection* geo = nullptr;
};

}  // namespace

TEST_F(ZelCountryGeoCollectionTest, TheListInUseTakesTheCoarseOutlineOfTheListedLargeCountries) {
    ASSERT_EQ(geo->Collected().size(), geo->HiRes().size());
    for (size_t i = 0; i < geo->HiRes().size(); ++i) {
        EXPECT_EQ(geo->Collected()[i]->name(), geo->HiRes()[i]->name());
        if (i > 0) {
            // Equal areas are allowed; the list only has to be ascending by main region area.
            EXPECT_LE(geo->HiRes()[i - 1]->mainRegionArea(), geo->HiRes()[i]->mainRegionArea());
        }
    }
    const int usa = geo->GetCountryGeoIndex("United States of America");
    ASSERT_GE(usa, 0);
    // These compare pointers, not contents: the United States entry must be the coarse object
    // itself, while China's must be the detailed one.
    EXPECT_EQ(geo->GetCountryGeo(usa), geo->GetLowResCountryGeo("United States of America"));
    EXPECT_EQ(geo->GetCountryGeo("China"), geo->HiRes()[static_cast<size_t>(geo->GetCountryGeoIndex("China"))].get());
    EXPECT_EQ(geo->GetCountryGeoIndex("Atlantis"), -1);
    EXPECT_EQ(geo->GetCountryGeo("Atlantis"), nullptr);
    EXPECT_EQ(geo->GetCountryGeo(-1), nullptr);
    // The size of the list is the first index past its end, so this checks the upper bound as -1
    // checks the lower one.
    EXPECT_EQ(geo->GetCountryGeo(static_cast<int>(geo->Collected().size())), nullptr);
}

TEST_F(ZelCountryGeoCollectionTest, EachDenseGridNameStandsForTheLargestRegionOfItsCountry) {
    // Three names in the set and three countries each found below leave no room for a surface of
    // another country.
    ASSERT_EQ(geo->DenseGridSurfaceNames().size(), 3u);
    for (const char* name : {"China", "United States of America", "Saudi Arabia"}) {
        SCOPED_TRACE(name);
        const ZelCountryGeo* country = geo->GetCountryGeo(name);
        ASSERT_NE(country, nullptr);
        const ZelRegionGeo* largest = nullptr;
        for (const auto& r : country->regions())
            if (!largest || r->rect2DArea > largest->rect2DArea) largest = r.get();
        // The surface name is built from the region's own `regionIndex`, not from its position in
        // the country's list.
        EXPECT_TRUE(geo->DenseGridSurfaceNames().count(ZelCountryGeoCollection::SurfaceName(name, largest->regionIndex)));
    }
}

TEST_F(ZelCountryGeoCollectionTest, KnownPointsLieInTheirCountries) {
    struct Row {
        const char* place;
        glm::vec2 latlon;
        const char* country;
    };
    // The rows include places that are easy to get wrong: a longitude close to the 180 degree
    // seam, an enclave next to a point of the country around it, open sea, and a latitude close to
    // the pole.
    const Row rows[] = {
        {"Moscow", {55.7558f, 37.6173f}, "Russia"},
        {"Fairbanks", {64.8378f, -147.7164f}, "United States of America"},
        {"Wrangel Island west of 180 degrees", {71.2f, 179.6f}, "Russia"},
        {"Maseru, Lesotho inside South Africa", {-29.31f, 27.48f}, "Lesotho"},
        {"Bloemfontein, South Africa", {-29.12f, 26.21f}, "South Africa"},
        {"Beijing", {39.9f, 116.4f}, "China"},
        {"mid-Atlantic", {30.0f, -40.0f}, "none"},
        {"South Pole", {-89.9f, 0.0f}, "Antarctica"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.place);
        EXPECT_EQ(Under(row.latlon), row.country);
    }
}

TEST_F(ZelCountryGeoCollectionTest, AHighlightedCountryBoundsTheSearchButASmallerOneStillWins) {
    const int southAfrica = geo->GetCountryGeoIndex("South Africa");
    const int lesotho = geo->GetCountryGeoIndex("Lesotho");
    const int russia = geo->GetCountryGeoIndex("Russia");
    ASSERT_GE(southAfrica, 0);
    // Countries between the two in size order have scattered islands whose rectangles are larger than
    // South Africa's; they must not end the search before the enclave.
    EXPECT_EQ(Under({-29.31f, 27.48f}, southAfrica), "Lesotho");
    // With Lesotho itself highlighted, the larger South Africa around it must not take the point.
    EXPECT_EQ(Under({-29.31f, 27.48f}, lesotho), "Lesotho");
    EXPECT_EQ(Under({-29.12f, 26.21f}, southAfrica), "South Africa");
    // Outside the highlighted country the search goes on as usual.
    EXPECT_EQ(Under({55.7558f, 37.6173f}, southAfrica), "Russia");
    // The highlighted answer carries the region's own index.
    int country = -1, region = -1;
    ASSERT_TRUE(geo->CountryUnderLatLon({55.7558f, 37.6173f}, russia, country, region));
    EXPECT_EQ(country, russia);
    EXPECT_GE(region, 0);
}

// The country under a point with a highlighted country, against the rule walked out in full: the
// first region of the highlighted country's outline in use (coarse for the listed large countries)
// that holds the point bounds the walk of the detailed outlines in size order by its rectangle.
TEST_F(ZelCountryGeoCollectionTest, AHighlightedCountryAnswersFromItsOutlineInUseAsTheFullWalkWould) {
    // A plain version of the search, slow but easy to follow, that the collection's answer is
    // compared with. It returns whether a country was found and sets both indices, which stay -1
    // when nothing holds the point.
    auto reference = [](glm::vec2 p, int highlighted, int& country, int& region) {
        country = region = -1;
        // While the highlighted country does not hold the point, this bound lets through
        // rectangles of any usual size, so the walk below is the ordinary search.
        float areaBelow = std::numeric_limits<float>::max();
        const ZelCountryGeo& inUse = *geo->GetCountryGeo(highlighted);
        for (const auto& r : inUse.regions())
            if (r->Contains(p)) {
                country = highlighted;
                region = r->regionIndex;
                // The bound is the rectangle around the whole outline, not the one of the region
                // that was hit.
                areaBelow = inUse.regionsRect2DArea();
                break;
            }
        for (int c : geo->CountriesBySize()) {
            const ZelCountryGeo& detailed = *geo->HiRes()[static_cast<size_t>(c)];
            // A country with too large a rectangle is skipped and does not end the walk, since a
            // later one may still be small enough. The strict comparison also keeps out a
            // highlighted country whose detailed rectangle equals the bound, so its first answer
            // stands.
            if (detailed.hidden || !(detailed.regionsRect2DArea() < areaBelow) || !detailed.regionsRect2D().Contains(p)) continue;
            for (size_t r = 0; r < detailed.regions().size(); ++r)
                if (detailed.regions()[r]->Contains(p)) {
                    country = geo->GetCountryGeoIndex(detailed.name());
                    region = static_cast<int>(r);
                    return true;
                }
        }
        // No smaller country holds the point, so the highlighted country's answer stands if there
        // was one.
        return country >= 0 && region >= 0;
    };
    // The fixed seed gives the generator the same sequence on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> lat(-90.0f, 90.0f), lon(-180.0f, 180.0f);
    for (const char* name : {"Russia", "Canada", "Indonesia", "China", "South Africa", "Lesotho", "Chile"}) {
        SCOPED_TRACE(name);
        const int highlighted = geo->GetCountryGeoIndex(name);
        ASSERT_GE(highlighted, 0);
        // The nearby points spread up to 9 degrees of latitude and 18 of longitude around this
        // centre, a tenth of the full ranges, and are clamped to valid coordinates.
        const glm::vec2 around = geo->GetCountryGeo(highlighted)->regionsRect2D().center();
        int answered = 0;
        for (int i = 0; i < 4000; ++i) {
            // Half the points near the country, half anywhere.
            const glm::vec2 p = i % 2 ? glm::vec2(lat(random), lon(random))
                                      : glm::clamp(around + glm::vec2(lat(random), lon(random)) * 0.1f, glm::vec2(-90, -180), glm::vec2(90, 180));
            int country = -1, region = -1, expectedCountry = -1, expectedRegion = -1;
            const bool found = geo->CountryUnderLatLon(p, highlighted, country, region);
            ASSERT_EQ(found, reference(p, highlighted, expectedCountry, expectedRegion)) << p.x << ", " << p.y;
            EXPECT_EQ(country, expectedCountry) << p.x << ", " << p.y;
            EXPECT_EQ(region, expectedRegion) << p.x << ", " << p.y;
            if (country == highlighted) ++answered;
        }
        // Guards the test itself: if the highlighted country hardly ever won, the comparison would
        // say little about that case. Small countries such as Lesotho get few hits, hence the low
        // limit.
        EXPECT_GT(answered, 5);
    }
}
