// The atlas database's records and statements on an SQL text fixture, and the border file format.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/SqliteDatabase.h"
#include "engine/testing/TempFolder.h"
#include "history/ZelDbRecordHistoryAtlas.h"
#include "history/ZelHistoryAtlasBorderFile.h"
#include "history/ZelHistoryAtlasDatabase.h"

using namespace zel;
using Border = ZelDbRecordHistoryAtlasRegionBorder;

namespace {

std::string FixtureSql() {
    std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/history/tests/data/history-atlas-fixture.sql");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the fixture through a plain connection and reopens the file through the class under test.
// The checks are EXPECT because ASSERT needs a function that returns void; the result can
// therefore be null, and the caller has to test it.
std::unique_ptr<ZelHistoryAtlasDatabase> OpenFixture(const engine::testing::TempFolder& folder) {
    std::string error;
    auto db = engine::SqliteDatabase::Open(folder / "atlas.sqlite", engine::SqliteDatabase::Mode::CreateReadWrite, &error);
    EXPECT_TRUE(db && db->Exec(FixtureSql(), &error)) << error;
    // The file has to be complete and closed before the atlas opens it.
    db.reset();
    auto atlas = ZelHistoryAtlasDatabase::Open(folder / "atlas.sqlite", &error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

}  // namespace

TEST(ZelDbRecordHistoryAtlasRegionBorder, ColourTexts) {
    // Having a colour and naming a border file are separate answers: "c04020" can be painted but
    // leads to no file. C0, 40 and 20 are 192, 64 and 32, hence the fractions of 255.
    struct Case {
        const char* text;
        bool hasColor;
        float r, g, b;
        bool namesFile;
    } cases[] = {
        {"#C04020", true, 192 / 255.f, 64 / 255.f, 32 / 255.f, true},
        {"c04020", true, 192 / 255.f, 64 / 255.f, 32 / 255.f, false},  // either letter case, "#" optional for the colour
        {"#0A0B0C", true, 10 / 255.f, 11 / 255.f, 12 / 255.f, true},
        {"", true, 1, 0, 1, false},                                    // empty: magenta
        {"#A1B2C3FF", true, 0xA1 / 255.f, 0xB2 / 255.f, 0xC3 / 255.f, false},  // characters after the sixth ignored
        {"##A1B2C3", true, 0xA1 / 255.f, 0xB2 / 255.f, 0xC3 / 255.f, false},   // every "#" removed
        {"#12345", false, 0, 0, 0, false},                             // too short
        {"#ZZZZZZ", false, 0, 0, 0, false},                            // not hexadecimal
        {"#../../x", false, 0, 0, 0, false},                           // never a path
    };
    for (const Case& c : cases) {
        Border row;
        row.GeacronCountryColor = c.text;
        const auto color = row.GetCountryColor();
        ASSERT_EQ(color.has_value(), c.hasColor) << c.text;
        // In the rows without a colour the three zeros are placeholders and are not compared.
        if (color) {
            EXPECT_FLOAT_EQ(color->r, c.r) << c.text;
            EXPECT_FLOAT_EQ(color->g, c.g) << c.text;
            EXPECT_FLOAT_EQ(color->b, c.b) << c.text;
            EXPECT_FLOAT_EQ(color->a, 1.0f) << c.text;
        }
        EXPECT_EQ(Border::IsBorderFileColorText(c.text), c.namesFile) << c.text;
    }
    // The "#" goes and the suffix is added, which gives the name of the packaged file.
    EXPECT_EQ(Border::BorderFileKey("#C04020"), "C04020_borders");
}

TEST(ZelDbRecordHistoryAtlasYear, PlaceIdsSplitAtEveryCommaUntrimmed) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"A,B", {"A", "B"}},
        {"A, B", {"A", " B"}},  // the blank stays: " B" matches no place
        {"A,,B", {"A", "", "B"}},
        {"", {""}},
    };
    // Splitting keeps whatever lies between commas, so two commas in a row give an empty id, and
    // an empty text gives one empty id and not an empty list.
    for (const auto& [text, ids] : cases) {
        ZelDbRecordHistoryAtlasYear year;
        year.HistoricalPlaceIds = text;
        EXPECT_EQ(year.GetParsedHistoricalPlaceIds(), ids) << text;
    }
}

TEST(ZelHistoryAtlasBorderFile, ReadsRegionsAndReportsBadLinesByNumber) {
    ZelHistoryAtlasBorderFile::Regions regions;
    // An outline from an earlier file. Parse adds to the map it is given, and region 2 in the text
    // below must replace this single point, not extend it.
    regions[2] = {{1, 1}};
    const std::string text =
        "  #C04020  \n"
        "1:30,100,30,110,38.5,110,38,100.25\n"
        "\n"
        " 2 : 20 , 100, 20,104,24,104,99 \r\n"  // trimmed, spaces around numbers, an odd last number ignored
        "no colon here\n"
        "x:1,2\n"
        "3:1,2,abc\n"
        "4:1,inf,2,3\n"
        "1:0,0,0,1,1,1";  // a repeated id replaces the outline; no final line feed
    const auto result = ZelHistoryAtlasBorderFile::Parse(text, "C04020_borders", regions);
    EXPECT_EQ(result.colorText, "#C04020");
    // Regions 3 and 4 each have a number that cannot be used, and neither gets an entry: a bad
    // line is dropped whole, not kept up to the fault.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[1], (std::vector<glm::vec2>{{0, 0}, {0, 1}, {1, 1}}));
    // Seven numbers make three pairs; the 99 left over is dropped and is not reported as a
    // problem.
    EXPECT_EQ(regions[2], (std::vector<glm::vec2>{{20, 100}, {20, 104}, {24, 104}}));
    // Lines count from 1 and the blank third line counts as well, so the bad ones are 5 to 8. The
    // blank line, the carriage return and the repeated region 1 raise no problem.
    ASSERT_EQ(result.problems.size(), 4u);
    EXPECT_EQ(result.problems[0], "C04020_borders: line 5: has no ':' after the region id");
    EXPECT_NE(result.problems[1].find("line 6"), std::string::npos);
    EXPECT_NE(result.problems[2].find("line 7"), std::string::npos);
    EXPECT_NE(result.problems[3].find("line 8"), std::string::npos);

    ZelHistoryAtlasBorderFile::Regions none;
    EXPECT_EQ(ZelHistoryAtlasBorderFile::Parse("", "empty", none).colorText, "");
    EXPECT_TRUE(none.empty());
}

TEST(ZelHistoryAtlasDatabase, StatementsOnTheFixture) {
    engine::testing::TempFolder folder("atlas");
    auto atlas = OpenFixture(folder);
    ASSERT_TRUE(atlas);

    // Row order, not year order; a row whose key reads as no year is reported and skipped.
    const auto years = atlas->ReadYears();
    ASSERT_EQ(years.size(), 3u);
    EXPECT_EQ(years[0].DisplayYear, "-221");
    EXPECT_EQ(years[1].DisplayYear, "700");
    EXPECT_EQ(years[2].DisplayYear, "c.1000");
    // The number is taken out of "c.1000", while the key itself stays as written, since labels and
    // borders are looked up by that text.
    EXPECT_EQ(years[2].TargetYear, 1000);
    EXPECT_EQ(years[2].RealYear, 1000);
    EXPECT_EQ(years[0].Title, "公元前221年 · 秦");
    // The skipped row is the third in the table, so "c.1000" comes third in the result although it
    // stands later in the file.
    ASSERT_EQ(atlas->Problems().size(), 1u);
    EXPECT_NE(atlas->Problems()[0].find("atlas.sqlite: Years row 3"), std::string::npos);

    // Show 0 never comes back; NULL, empty and given aliases arrive as they are.
    const auto qin = atlas->ReadLabels("-221");
    ASSERT_EQ(qin.size(), 1u);
    EXPECT_FLOAT_EQ(qin[0].Latitude, 34.3f);
    EXPECT_FLOAT_EQ(qin[0].Longitude, 108.7f);
    EXPECT_EQ(qin[0].GetChineseName(), "秦");
    // A NULL alias arrives as no value, and GetChineseName then falls back to the name itself.
    EXPECT_FALSE(qin[0].ChineseNameAlias.has_value());
    const auto tang = atlas->ReadLabels("700");
    ASSERT_EQ(tang.size(), 1u);
    EXPECT_EQ(tang[0].ChineseNameAlias, std::optional<std::string>(""));
    // An alias that is present but empty still wins over the name, so the label has no text. That
    // is how it differs from NULL.
    EXPECT_EQ(tang[0].GetChineseName(), "");
    EXPECT_EQ(atlas->ReadLabels("c.1000")[0].GetChineseName(), "宋");

    // Sorted by colour text; the key is a bound value, never part of the statement.
    const auto borders = atlas->ReadBorders("700");
    std::vector<std::string> colors;
    for (const auto& b : borders) colors.push_back(b.GeacronCountryColor);
    // Plain text order, digits before letters: "#A1" comes before "#AB", and the malformed
    // "#12345" is first. The reader passes that row on; judging the colour is left to later steps.
    EXPECT_EQ(colors, (std::vector<std::string>{"#12345", "#2040C0", "#A1B2C3", "#ABCDEF", "#C04020"}));
    EXPECT_EQ(borders[0].Year, 0);
    // Pasted into the SQL, this key would make the condition true for every row. As a value it is
    // merely a year that no row has.
    EXPECT_TRUE(atlas->ReadBorders("700' OR '1'='1").empty());
    EXPECT_TRUE(atlas->ReadLabels("-221' --").empty());
    // The statements run again and again.
    EXPECT_EQ(atlas->ReadBorders("-221").size(), 6u);
    // The second run must start from the first row again: six rows, not the empty rest of a
    // statement that has already been stepped to its end.
    EXPECT_EQ(atlas->ReadBorders("-221").size(), 6u);
}

TEST(ZelHistoryAtlasDatabase, AFileThatIsNoAtlasDoesNotOpen) {
    engine::testing::TempFolder folder("atlas");
    std::string error;
    auto db = engine::SqliteDatabase::Open(folder / "other.sqlite", engine::SqliteDatabase::Mode::CreateReadWrite, &error);
    // A valid database that even has a Years table, but not with the atlas's columns. The right
    // table name alone must not be enough.
    ASSERT_TRUE(db->Exec("CREATE TABLE Years (A INTEGER);", &error));
    db.reset();
    EXPECT_FALSE(ZelHistoryAtlasDatabase::Open(folder / "other.sqlite", &error));
    EXPECT_NE(error.find("not a history atlas"), std::string::npos);
    // A path without a file fails as well; opening an atlas does not start an empty one.
    EXPECT_FALSE(ZelHistoryAtlasDatabase::Open(folder / "missing.sqlite", &error));
}
