// The political map's colours: reading the setting, neighbours differing, custom and shared colours.
#include "globe/CountryGeoColorSetting.h"

#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace zel;
using engine::Color;

namespace {

const Color kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kGrey(0.5f, 0.5f, 0.5f);
const Color kYellow(1, 1, 0);

CountryGeoColorSetting FourColours() {
    CountryGeoColorSetting s;
    s.colors = {kRed, kGreen, kBlue, kGrey};
    s.customColors = {{"China", Color(0.97f, 0.56f, 0.47f)}, {"China", kYellow}};
    return s;
}

}  // namespace

TEST(CountryGeoColorSettingTest, ReadsTheSampleSettingAndSkipsBrokenEntries) {
    const auto text = engine::files::ReadAll(std::filesystem::path(ZEL_SOURCE_DIR) / "data/CountryGeoColorSetting.json");
    ASSERT_TRUE(text);
    const auto sample = CountryGeoColorSetting::FromJsonText(*text);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->colors.size(), 8u);
    Color china;
    EXPECT_TRUE(sample->FindCustomColor("China", china));
    EXPECT_FLOAT_EQ(china.r, 0.97f);

    std::vector<std::string> warnings;
    const auto mixed = CountryGeoColorSetting::FromJsonText(
        R"({"colors": [[1,0,0,1], "red", [1,0,0,1], [0,1,0]],
            "customColors": [{"countryNameEN": "Chile"}, {"countryNameEN": "Peru", "customColor": [0,0,1,1]}],
            "sharedColors": [{"countryNameEN": "Taiwan", "colorOf": "China"}, {"countryNameEN": 3}]})",
        &warnings);
    ASSERT_TRUE(mixed);
    // A repeated palette colour would count twice among the neighbours' colours.
    EXPECT_EQ(mixed->colors.size(), 2u);
    EXPECT_EQ(mixed->colors[1], Color(0, 1, 0, 1));
    ASSERT_EQ(mixed->customColors.size(), 1u);
    ASSERT_EQ(mixed->sharedColors.size(), 1u);
    ASSERT_NE(mixed->FindSharedColorOf("Taiwan"), nullptr);
    EXPECT_EQ(*mixed->FindSharedColorOf("Taiwan"), "China");
    EXPECT_EQ(mixed->FindSharedColorOf("China"), nullptr);
    EXPECT_EQ(warnings.size(), 4u);

    for (const char* bad : {"", "[1,2]", "{\"colors\": []}", "{\"colors\": \"red\"}", "{not json"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CountryGeoColorSetting::FromJsonText(bad));
    }
}

TEST(CountryGeoColorSettingTest, FindCustomColorTakesTheFirstPairOrGivesWhite) {
    const CountryGeoColorSetting s = FourColours();
    Color c;
    EXPECT_TRUE(s.FindCustomColor("China", c));
    EXPECT_EQ(c, Color(0.97f, 0.56f, 0.47f));
    EXPECT_FALSE(s.FindCustomColor("Japan", c));
    EXPECT_EQ(c, Color(1, 1, 1, 1));
}

TEST(CountryGeoColorSettingTest, NeighboursGetDistinctPaletteColoursUntilThePaletteRunsOut) {
    const CountryGeoColorSetting s = FourColours();
    ZelCountryColorPicker picker(s, 7);
    const std::vector<std::string> none;
    // The palette goes round in order while nothing is taken.
    EXPECT_EQ(picker.Pick("A", nullptr), kRed);
    EXPECT_EQ(picker.Pick("B", &none), kGreen);
    // C touches A and B; after B the next free colour is blue.
    const std::vector<std::string> ab = {"A", "B", "Nowhere"};
    EXPECT_EQ(picker.Pick("C", &ab), kBlue);
    // D touches A, B and C: grey is next and free. E touches A twice and B: two colours taken, so
    // the position wraps past red and green to blue.
    const std::vector<std::string> abc = {"A", "B", "C"};
    EXPECT_EQ(picker.Pick("D", &abc), kGrey);
    const std::vector<std::string> aab = {"A", "A", "B"};
    EXPECT_EQ(picker.Pick("E", &aab), kBlue);
    // F touches all four palette colours: a random light colour.
    const std::vector<std::string> all = {"A", "B", "C", "D"};
    const int before = picker.PalettePosition();
    const Color f = picker.Pick("F", &all);
    EXPECT_EQ(picker.PalettePosition(), before);
    for (const float v : {f.r, f.g, f.b}) {
        EXPECT_GE(v, 0.3f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_EQ(f.a, 1.0f);
    // A random colour is no palette colour, so it takes nothing from the next country.
    const std::vector<std::string> af = {"A", "F"};
    EXPECT_EQ(picker.Pick("G", &af), kGrey);
    ASSERT_NE(picker.Recorded("G"), nullptr);
    EXPECT_EQ(*picker.Recorded("G"), kGrey);
    EXPECT_EQ(picker.Recorded("Nowhere"), nullptr);
}

TEST(CountryGeoColorSettingTest, ACustomColourWinsWhateverTheNeighboursHoldAndStillMovesThePalette) {
    const CountryGeoColorSetting s = FourColours();
    ZelCountryColorPicker picker(s);
    picker.Pick("A", nullptr);  // red
    const std::vector<std::string> a = {"A"};
    EXPECT_EQ(picker.Pick("China", &a), Color(0.97f, 0.56f, 0.47f));
    EXPECT_EQ(picker.PalettePosition(), 1);
    EXPECT_EQ(picker.Pick("B", nullptr), kBlue);
}
