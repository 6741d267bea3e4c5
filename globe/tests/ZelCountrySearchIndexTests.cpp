// The country search index answers as walking every country in order would, points on edges included.
#include "globe/ZelCountrySearchIndex.h"

#include "globe/ZelConversion.h"
#include "globe/ZelFrontierDataAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

using namespace zel;

namespace {

using Countries = std::vector<std::shared_ptr<ZelCountryGeo>>;

// Returns an empty list when the asset does not load; the size check in the random point test then
// fails.
Countries ReadDetailedCountries() {
    auto asset = ZelFrontierDataAsset::LoadFromFile(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ZelFrontierDataAsset.bin");
    Countries countries;
    if (!asset) return countries;
    for (const auto& record : asset->hiResCountryGeoData) countries.push_back(ZelFrontierDataAsset::MakeCountryGeo(record));
    // The order decides the answer, since the first country that holds a point wins. Smaller main
    // regions come first, so an enclave is found before the country around it, and the stable sort
    // keeps the file's order for equal areas.
    std::stable_sort(countries.begin(), countries.end(),
                     [](const auto& a, const auto& b) { return a->mainRegionArea() < b->mainRegionArea(); });
    return countries;
}

// The walk the index stands for: every country in order, rectangles first.
ZelCountrySearchIndex::Hit Walk(const Countries& countries, glm::vec2 p) {
    for (int i = 0; i < static_cast<int>(countries.size()); ++i) {
        const ZelCountryGeo& c = *countries[static_cast<size_t>(i)];
        // The rectangle test is part of the rule as well as a shortcut: a point outside it is not
        // tried against the regions.
        if (c.hidden || !c.regionsRect2D().Contains(p)) continue;
        for (size_t r = 0; r < c.regions().size(); ++r)
            if (c.regions()[r]->Contains(p)) return {i, static_cast<int>(r)};
    }
    // An empty hit means no country and converts to false.
    return {};
}

// Makes a country with one square region; its rectangle must be set too, because the search looks
// at it before the regions.
std::shared_ptr<ZelCountryGeo> Square(const char* name, float lat, float lon, float size) {
    auto country = std::make_shared<ZelCountryGeo>(name, "");
    auto region = std::make_shared<ZelRegionGeo>(country.get(), 0);
    region->UpdatePointsAndRect({{lat, lon}, {lat, lon + size}, {lat + size, lon + size}, {lat + size, lon}});
    country->SetRegions({region});
    country->SetRegionsRect2D(region->latlonRect2D());
    return country;
}

// Builds the detailed countries and their index once for the suite; the index is deleted before
// the list it was built from.
class ZelCountrySearchIndexTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        countries = new Countries(ReadDetailedCountries());
        index = new ZelCountrySearchIndex();
        index->Build(*countries);
    }
    static void TearDownTestSuite() {
        delete index;
        delete countries;
    }
    static inline Countries* countries = nullptr;
    static inline ZelCountrySearchIndex* index = nullptr;
};

void ExpectSame(ZelCountrySearchIndex::Hit a, ZelCountrySearchIndex::Hit b, glm::vec2 p) {
    EXPECT_EQ(a.country, b.country) << "at (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(a.region, b.region) << "at (" << p.x << ", " << p.y << ")";
}

}  // namespace

TEST_F(ZelCountrySearchIndexTest, RandomPointsOnTheSphereGetTheWalksAnswer) {
    ASSERT_GT(countries->size(), 200u);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), lon(-180.0f, 180.0f);
    int land = 0;
    for (int i = 0; i < 20000; ++i) {
        // The arcsine of an even value between -1 and 1 spreads the points evenly over the
        // sphere's surface; for example 0.5 becomes 30 degrees. Even latitudes would crowd the
        // points at the poles.
        const glm::vec2 p{std::asin(unit(random)) * ZelConversion::kRad2Deg, lon(random)};
        const auto expected = Walk(*countries, p);
        land += expected ? 1 : 0;
        ExpectSame(index->Find(p), expected, p);
        // Stops at the first mismatch rather than reporting up to 20000 of them.
        if (HasFailure()) return;
    }
    // Makes sure that more than a fifth of the points hit a country, so the test does not pass on
    // empty sea alone.
    EXPECT_GT(land, 4000);
}

TEST_F(ZelCountrySearchIndexTest, PointsOnVerticesEdgesAndCellBordersGetTheWalksAnswer) {
    // The degenerate places of the even-odd test: vertices, edge midpoints and points a hair off them,
    // and points on the grid's cell borders.
    std::mt19937 random(5);
    // Taking one country in three keeps the plain walk's cost down.
    for (size_t c = 0; c < countries->size(); c += 3) {
        for (const auto& region : (*countries)[c]->regions()) {
            const auto& ring = region->latlon();
            // Thins out long rings: 400 points give a stride of 10 and 40 samples, while a ring of
            // 30 divides to 0 and is raised to 1, without which the loop would never advance.
            const size_t stride = std::max<size_t>(1, ring.size() / 40);
            for (size_t i = 0; i < ring.size(); i += stride) {
                // The remainder makes the last point pair up with the first, so the closing edge
                // is tested too.
                const glm::vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
                for (const glm::vec2 p : {a, (a + b) * 0.5f, glm::vec2(std::nextafter(a.x, 90.0f), a.y),
                                          glm::vec2(a.x, std::nextafter(a.y, -180.0f))}) {
                    ExpectSame(index->Find(p), Walk(*countries, p), p);
                }
            }
        }
        if (HasFailure()) return;
    }
    std::uniform_real_distribution<float> along(-180.0f, 180.0f);
    for (int i = 0; i < 5000; ++i) {
        // Gives latitudes in quarter degrees between -22.5 and 22.5: 101 is halved to 50.5,
        // rounded to 51 and becomes 12.75.
        const glm::vec2 onRowBorder{std::round(along(random) / 2.0f) * 0.5f * 0.5f, along(random)};
        // Gives longitudes in half degrees: 10.3 doubles to 20.6, rounds to 21 and becomes 10.5.
        const glm::vec2 onColumnBorder{along(random) / 2.0f, std::round(along(random) * 2.0f) / 2.0f};
        ExpectSame(index->Find(onRowBorder), Walk(*countries, onRowBorder), onRowBorder);
        ExpectSame(index->Find(onColumnBorder), Walk(*countries, onColumnBorder), onColumnBorder);
    }
}

TEST(ZelCountrySearchIndexSmallTest, TheSmallerCountryWinsAndHiddenOnesAreSkipped) {
    // Walk order is list order: the enclave first.
    Countries countries{Square("Enclave", 4, 4, 2), Square("Surrounding", 0, 0, 10)};
    ZelCountrySearchIndex index;
    index.Build(countries);
    EXPECT_EQ(index.Find({5, 5}).country, 0);
    EXPECT_EQ(index.Find({1, 1}).country, 1);
    EXPECT_FALSE(index.Find({20, 20}));
    // Only countries with a smaller rectangle than the bound count.
    EXPECT_FALSE(index.Find({1, 1}, 100.0f));
    // The large square's rectangle measures 10 * 10 = 100, so a bound of 100 shuts it out and
    // 100.5 lets it in.
    EXPECT_EQ(index.Find({1, 1}, 100.5f).country, 1);
    // Hiding takes effect without another `Build`, so the flag has to be read during the search.
    countries[0]->hidden = true;
    EXPECT_EQ(index.Find({5, 5}).country, 1);
    // An explicit walk order puts the large one first; it then wins everywhere.
    const int order[] = {1, 0};
    countries[0]->hidden = false;
    index.Build(countries, order);
    // The result is still the position in `countries`, not the place in the walk order, which
    // would be 0.
    EXPECT_EQ(index.Find({5, 5}).country, 1);
    // Non-finite input finds nothing.
    EXPECT_FALSE(index.Find({NAN, 5}));
}

TEST(ZelCountrySearchIndexSmallTest, RegionOfOneCountry) {
    Countries countries{Square("A", 0, 0, 1), Square("B", 0, 0, 4), Square("C", 20, 20, 3)};
    ZelCountrySearchIndex index;
    index.Build(countries);
    // A also holds this point and comes first, but only the country asked for is looked at.
    EXPECT_EQ(index.FindRegionOf(1, {0.5f, 0.5f}), 0);
    EXPECT_EQ(index.FindRegionOf(2, {0.5f, 0.5f}), -1);
    // An index past the end of the list gives -1, the same as a miss.
    EXPECT_EQ(index.FindRegionOf(7, {0.5f, 0.5f}), -1);
}
