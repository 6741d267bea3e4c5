/*
 * Turns small data sets in a temporary folder into narration lines and checks the key, voice, text
 * and folder they get. The fixture writes the JSON files, Plan() says which fields of which list
 * become clips, and CollectNarration joins the two and reports what it could not use. The last
 * test checks the text cleaning and the key rule on their own.
 */
#include "tools/content/NarrationScript.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Files.h"
#include "engine/testing/TempFolder.h"

using namespace zel::tools;
using nlohmann::json;

namespace {

class NarrationScriptTest : public ::testing::Test {
protected:
    // The records cover the edge cases: markup, stray blanks and a line break, empty texts, an id
    // with a slash, and an empty part in the middle of a list.
    void SetUp() override {
        zel::engine::files::WriteAtomic(dir / "Animals.json", json{{"Animals", {
            {{"itemID", "GiantPanda"}, {"NameCN", "大熊猫"}, {"nameEN", "Giant Panda"}, {"DescriptionCN", "<b>大熊猫</b>吃竹子。"},
             {"DescriptionEN", "  The giant panda\n eats bamboo. "}},
            {{"itemID", "Quiet"}, {"NameCN", "安静"}, {"nameEN", ""}, {"DescriptionCN", ""}, {"DescriptionEN", ""}},
            {{"itemID", "bad/id"}, {"NameCN", "坏"}}}}}.dump());
        zel::engine::files::WriteAtomic(dir / "History.json", json{{"HistoricalPlaces", {
            {{"itemID", "ZhengHe"}, {"nameCN", "郑和下西洋"}, {"mainDescCN", "郑和七下西洋。"},
             {"videoDescCNs", {"第一段。", "第二段。", "", "第四段。"}}}}}}.dump());
    }

    // In "clips" the left name ends the clip key and the right one is the record's field, so the
    // two may differ, as in NameEN and nameEN. No file is written for Missing.json.
    json Plan() {
        return json::parse(R"({"narration": [
            {"dataSet": "Animals.json", "list": "Animals", "prefix": "animals_", "id": "itemID",
             "clips": {"NameCN": "NameCN", "NameEN": "nameEN", "DescriptionCN": "DescriptionCN", "DescriptionEN": "DescriptionEN"},
             "folder": "Narration/knowledge"},
            {"dataSet": "History.json", "list": "HistoricalPlaces", "prefix": "historicalplaces_", "id": "itemID",
             "clips": {"NameCN": "nameCN", "DescriptionCN": "mainDescCN"},
             "parts": {"field": "videoDescCNs", "suffix": "_videodescriptionCN"}, "folder": "Narration/history"},
            {"dataSet": "Missing.json", "list": "X", "prefix": "x_", "clips": {}}]})");
    }

    // Must stay declared before dir, which is a reference taken from it during construction.
    zel::engine::testing::TempFolder folder{"zel-narration"};
    const std::filesystem::path& dir = folder.Path();
};

}  // namespace

TEST_F(NarrationScriptTest, EveryRecordGivesTheClipKeysOfItsKind) {
    std::vector<std::string> problems;
    auto lines = CollectNarration(Plan(), dir, &problems);
    std::map<std::string, NarrationLine> byKey;
    for (const auto& l : lines) byKey[l.key] = l;
    // A key is prefix, id, underscore and clip name. This one is checked with ASSERT because
    // operator[] below would quietly add an empty line for a missing key.
    ASSERT_TRUE(byKey.count("animals_GiantPanda_NameCN"));
    EXPECT_EQ(byKey["animals_GiantPanda_NameCN"].voice, "cmn");
    EXPECT_EQ(byKey["animals_GiantPanda_NameEN"].voice, "en");
    EXPECT_EQ(byKey["animals_GiantPanda_NameEN"].text, "Giant Panda");
    EXPECT_EQ(byKey["animals_GiantPanda_DescriptionCN"].text, "大熊猫吃竹子。") << "markup is not spoken";
    EXPECT_EQ(byKey["animals_GiantPanda_DescriptionEN"].text, "The giant panda eats bamboo.");
    EXPECT_EQ(byKey["animals_GiantPanda_DescriptionEN"].folder, "Narration/knowledge");
    EXPECT_TRUE(byKey.count("animals_Quiet_NameCN"));
    EXPECT_FALSE(byKey.count("animals_Quiet_NameEN")) << "an empty text has no clip";

    EXPECT_TRUE(byKey.count("historicalplaces_ZhengHe_NameCN"));
    EXPECT_TRUE(byKey.count("historicalplaces_ZhengHe_DescriptionCN"));
    // Parts are numbered from 1, and the number comes straight after the id, before the suffix.
    EXPECT_TRUE(byKey.count("historicalplaces_ZhengHe1_videodescriptionCN"));
    EXPECT_TRUE(byKey.count("historicalplaces_ZhengHe2_videodescriptionCN"));
    // The fourth text is not empty, but the third is, so collection has ended before reaching it.
    EXPECT_FALSE(byKey.count("historicalplaces_ZhengHe4_videodescriptionCN")) << "parts stop at the first empty one";

    EXPECT_FALSE(byKey.count("animals_bad/id_NameCN"));
    EXPECT_EQ(problems.size(), 2u) << "the unsafe key and the missing data set";
}

TEST(SpeakableTextTest, TagsAndBlanks) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"<b><color=#FFDD99>长城</color></b>很长。", "长城很长。"},
        {"a < b and c > d", "a < b and c > d"},
        {"\n\t two  words \r\n", "two words"},
        {"", ""},
    };
    // The second row shows that angle brackets in ordinary text survive; the last two show that
    // outer blanks go, inner runs shrink to one space, and empty text stays empty.
    for (const Row& r : rows) EXPECT_EQ(SpeakableText(r.in), r.out) << r.in;
    EXPECT_TRUE(IsSafeClipKey("flags_China_NameCN"));
    for (const char* bad : {"", ".hidden", "a/b", "a b", "a;rm"}) EXPECT_FALSE(IsSafeClipKey(bad)) << bad;
}
