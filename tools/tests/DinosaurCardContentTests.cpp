/*
 * Tests the content of the dinosaur card at two points. Small inline tables check that incomplete
 * rows are refused with a message, and the committed table is run through the generator code and
 * compared with the committed editor data. The icons and backgrounds which that data names are
 * then opened as PNG files and checked for size, transparency and an entry in the asset catalog.
 */
#include "tools/generator/DinosaurCardContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace zel::tools;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kData = fs::path(ZEL_SOURCE_DIR) / "data";

// Parses with exceptions turned off, so a missing or malformed file gives a discarded value
// instead of a throw; callers have to check for it.
json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

}  // namespace

TEST(DinosaurCardContent, IncompleteRowsStopTheGenerator) {
    // The name is only printed on failure, to tell which table was wrongly accepted.
    struct Case {
        const char* name;
        const char* table;
    } cases[] = {
        {"no length list", R"({"weight": [{"key": "dog", "name": "狗", "glyph": "🐕", "value": 20}], "backgrounds": []})"},
        {"a value of 0", R"({"length": [{"key": "car", "name": "小汽车", "glyph": "🚗", "value": 0}], "weight": [], "backgrounds": []})"},
        {"a row without glyph", R"({"length": [{"key": "car", "name": "小汽车", "value": 4.5}], "weight": [], "backgrounds": []})"},
        {"a background colour of four numbers", R"({"length": [{"key": "car", "name": "小汽车", "glyph": "🚗", "value": 4.5}],
            "weight": [{"key": "dog", "name": "狗", "glyph": "🐕", "value": 20}],
            "backgrounds": [{"key": "a", "sky": [1, 2, 3, 4], "horizon": [1, 2, 3], "far": [1, 2, 3], "near": [1, 2, 3], "ground": [1, 2, 3]}]})"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DinosaurCardContent::ReadTable(json::parse(c.table), &error)) << c.name;
        // ReadTable receives parsed JSON and no path, so it must put the file name into the
        // message itself.
        EXPECT_NE(error.find("familiar-things.json"), std::string::npos) << c.name << ": " << error;
    }
}

// The committed card content is what the generator makes of the committed table.
TEST(DinosaurCardContent, TheCommittedEditorDataIconsAndBackgroundsFollowTheTable) {
    std::string error;
    const auto table = DinosaurCardContent::ReadTable(Read(fs::path(ZEL_SOURCE_DIR) / "tools/sample-data/familiar-things.json"), &error);
    ASSERT_TRUE(table) << error;
    const json committed = Read(kData / "Editor/DinosaurCard.json");
    ASSERT_FALSE(committed.is_discarded());
    // Dumping and parsing again puts the generated data through the same text form as the
    // committed file, so both sides hold values as the parser reads them.
    EXPECT_EQ(json::parse(DinosaurCardContent::EditorData(*table).dump()), committed) << "run zel_make_dinosaur_card_content again";
    for (const char* list : {"lengthRepresentatives", "weightRepresentatives"})
        for (const json& row : committed.at(list)) {
            Canvas icon;
            ASSERT_TRUE(ReadPng(kData / row.at("icon").get<std::string>(), icon, &error)) << error;
            EXPECT_EQ(icon.width, DinosaurCardContent::kIconSize);
            // A pixel near the corner must be fully transparent and the centre pixel fully opaque,
            // which catches both a filled ground and an empty icon.
            EXPECT_EQ(icon.At(2, 2).a, 0) << row.at("icon") << ": a clear ground around the glyph";
            EXPECT_EQ(icon.At(icon.width / 2, icon.height / 2).a, 255) << row.at("icon");
        }
    std::set<std::string> catalogued;
    // Held in a local: a range over a part of a temporary would outlive it.
    const json catalog = Read(kData / "AssetCatalog.json");
    for (const json& a : catalog.at("assets")) catalogued.insert(a.at("key").get<std::string>());
    for (const json& key : committed.at("backgroundSprites")) {
        // Each sprite key has to be listed in the catalog and also be the name of a PNG in
        // Pictures.
        EXPECT_TRUE(catalogued.count(key.get<std::string>())) << key;
        Canvas background;
        ASSERT_TRUE(ReadPng(kData / ("Pictures/" + key.get<std::string>() + ".png"), background, &error)) << error;
        // Cross-multiplied to test the ratio in whole numbers, without the rounding of a division:
        // 640 by 1024 would pass, as both sides give 10240.
        EXPECT_EQ(background.width * 16, background.height * 10) << "as tall as the card, 10 by 16";
    }
    EXPECT_EQ(committed.at("backgroundSprites").size(), 4u);
}
