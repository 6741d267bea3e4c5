/*
 * Checks the frontier asset on its way from records in memory to bytes or a file and back, and
 * then on to country geometry. `SampleAsset` supplies the input, built anew for each call, so a
 * test can damage its bytes without affecting another. Bad bytes give an empty result from `Parse`
 * with a reason in `error`, while `LoadFromFile` gives an empty result and logs an error.
 */
#include "globe/ZelFrontierDataAsset.h"

#include "engine/core/Log.h"
#include "engine/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zel;

namespace {

// One country record serves both lists: it is stored as Testland in high resolution, then renamed
// and stored again as Lowland. `push_back` copies, so the first entry keeps its name.
ZelFrontierDataAsset SampleAsset() {
    ZelFrontierDataAsset asset;
    SerializedCountryGeoData country("Testland", "Europe");
    // The index 3 differs from the region's position, 0, so code that confuses the two fails the
    // tests.
    SerializedRegionGeoData region(3);
    // A square of 10 by 10 degrees, which gives the area of 100 expected from the geometry.
    region.latlon = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    region.latlonCenter = {5, 5};
    region.min = {0, 0};
    region.max = {10, 10};
    country.regions.push_back(region);
    country.latlonCenter = {5, 5};
    country.min = {0, 0};
    country.max = {10, 10};
    asset.hiResCountryGeoData.push_back(country);
    country.name = "Lowland";
    asset.lowResCountryGeoData.push_back(country);
    asset.countryNeighboursData.push_back({"Testland", {"Lowland"}});
    asset.countryNeighboursData.push_back({"Lowland", {"Testland"}});
    // A second entry for Testland, there to show which of two duplicates a lookup returns.
    asset.countryNeighboursData.push_back({"Testland", {"Otherland", "Lowland"}});
    return asset;
}

}  // namespace

TEST(ZelFrontierDataAssetTest, NeighboursByNameWithTheLaterEntryWinning) {
    ZelFrontierDataAsset asset = SampleAsset();
    const auto* testland = asset.GetNeighbours("Testland");
    ASSERT_NE(testland, nullptr);
    EXPECT_EQ(*testland, (std::vector<std::string>{"Otherland", "Lowland"}));
    // An unknown name gives a null pointer, which callers can tell from a country with an empty
    // neighbour list.
    EXPECT_EQ(asset.GetNeighbours("Nowhere"), nullptr);
    EXPECT_EQ(asset.GetNeighbours(""), nullptr);
}

TEST(ZelFrontierDataAssetTest, SerializedFormRoundTrips) {
    const ZelFrontierDataAsset asset = SampleAsset();
    std::string error;
    const auto back = ZelFrontierDataAsset::Parse(asset.Serialize(), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->hiResCountryGeoData.size(), 1u);
    ASSERT_EQ(back->lowResCountryGeoData.size(), 1u);
    // The two lists hold different names, so swapping them while writing or reading would show
    // here.
    EXPECT_EQ(back->lowResCountryGeoData[0].name, "Lowland");
    const auto& region = back->hiResCountryGeoData[0].regions.at(0);
    EXPECT_EQ(region.regionIndex, 3);
    EXPECT_EQ(region.latlon, asset.hiResCountryGeoData[0].regions[0].latlon);
    // Both Testland entries survive the round trip: duplicates are settled on lookup, not when the
    // asset is written.
    EXPECT_EQ(back->countryNeighboursData.size(), 3u);
}

TEST(ZelFrontierDataAssetTest, DamagedFilesAreRejectedWithAReason) {
    const std::vector<uint8_t> good = SampleAsset().Serialize();
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<uint8_t> hugeCount = good;
    // With three bytes at 0xff the count claims far more countries than the file could hold.
    // `Parse` must refuse the count itself, hence a reason other than plain truncation.
    hugeCount[8] = 0xff;  // low-resolution country count
    hugeCount[9] = 0xff;
    hugeCount[10] = 0xff;
    std::vector<uint8_t> badVersion = good;
    badVersion[4] = 9;
    const Row rows[] = {
        {"bad magic", badMagic, "bad magic"},
        {"truncated", truncated, "truncated"},
        {"trailing bytes", trailing, "unexpected bytes"},
        {"count beyond the file", hugeCount, "exceeds the file"},
        {"other version", badVersion, "unsupported version"},
        {"empty", {}, "truncated"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        EXPECT_FALSE(ZelFrontierDataAsset::Parse(row.bytes, &error));
        // Looks for part of the message, so the wording around the reason may change freely.
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
}

TEST(ZelFrontierDataAssetTest, LoadingAMissingOrBrokenFileLogsOnceAndGivesNone) {
    const engine::testing::TempFolder dir("zel-frontier");
    const auto path = dir / "broken.bin";
    {
        // The inner block closes the stream, so the four bytes are on disk before the file is
        // loaded.
        std::ofstream out(path, std::ios::binary);
        out << "ZFDA";
    }
    engine::LogCapture capture;
    EXPECT_FALSE(ZelFrontierDataAsset::LoadFromFile(path));
    EXPECT_FALSE(ZelFrontierDataAsset::LoadFromFile(dir / "missing.bin"));
    // One error for each of the two failed loads, whether the file is broken or missing.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "could not read frontier data"), 2);

    const auto good = dir / "good.bin";
    ASSERT_TRUE(SampleAsset().SaveToFile(good));
    EXPECT_TRUE(ZelFrontierDataAsset::LoadFromFile(good));
}

TEST(ZelFrontierDataAssetTest, CountryGeometryFromARecord) {
    const ZelFrontierDataAsset asset = SampleAsset();
    const auto country = ZelFrontierDataAsset::MakeCountryGeo(asset.hiResCountryGeoData[0]);
    EXPECT_EQ(country->name(), "Testland");
    EXPECT_EQ(country->continent, "Europe");
    EXPECT_FALSE(country->hidden);
    ASSERT_EQ(country->regions().size(), 1u);
    const auto& region = *country->regions()[0];
    // Each region points back to the country that holds it.
    EXPECT_EQ(region.entity, country.get());
    EXPECT_EQ(region.regionIndex, 3);
    EXPECT_FLOAT_EQ(region.rect2DArea, 100.0f);
    EXPECT_EQ(region.spherePoints().size(), 4u);
    EXPECT_TRUE(region.Contains(5.0f, 5.0f));
    // With a single region, the country's total and its main region's area both equal that
    // region's 100.
    EXPECT_FLOAT_EQ(country->regionsRect2DArea(), 100.0f);
    EXPECT_FLOAT_EQ(country->mainRegionArea(), 100.0f);
}
