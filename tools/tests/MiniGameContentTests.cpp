// The rules that make the mini-games' tables, on small fixtures.
#include "tools/generator/MiniGameContent.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using zel::tools::CountryReview;
using zel::tools::MiniGameContent;
using json = nlohmann::json;

// Loaded once, on the first call, and shared by the tests after that. It reads the repository's
// own country-review.json through ZEL_SOURCE_DIR, so the list of UN members in these tests is the
// real one, not a fixture.
const CountryReview& Review() {
    static const CountryReview review = [] {
        std::string error;
        auto r = CountryReview::Load(std::filesystem::path(ZEL_SOURCE_DIR) / "tools/sample-data/country-review.json", &error);
        EXPECT_TRUE(r) << error;
        return *r;
    }();
    return review;
}

// Every UN member must have a record; the fixture gives each a placeholder and names a few.
json Countries(const json& named) {
    // The argument maps a country code to the fields to override. update() replaces just the keys
    // given, so {"NameCN": "中国"} alone leaves CN at Order 150.
    json list = json::array();
    for (const std::string& code : Review().UnMembers()) {
        json c = {{"Abbreviation", code}, {"NameCN", "国" + code}, {"Order", 150}};
        if (named.contains(code)) c.update(named[code]);
        list.push_back(c);
    }
    // Neither record comes from the UN list. Their orders, 50 and 90, would fit the rank bands in
    // Hand(), so it is not the rank that keeps them out of the flag table.
    list.push_back({{"Abbreviation", "TW"}, {"NameCN", "中国台湾"}, {"Order", 50}});
    list.push_back({{"Abbreviation", "HK"}, {"NameCN", "中国香港"}, {"Order", 90}});
    return list;
}

// A name listed in a tier takes the tier's number; the rest fall into the first rank band that
// reaches their Order. Japan at Order 10 gets 2 from its tier, while France at 21 gets 3, Sweden
// at 89 gets 4 and a placeholder at 150 gets 5 from the open last band.
json Hand() {
    return json::parse(R"({
        "flags": {"tiers": {"1": ["中国"], "2": ["日本"]},
                  "rankBands": [{"upToOrder": 60, "difficulty": 3}, {"upToOrder": 120, "difficulty": 4}, {"difficulty": 5}]},
        "places": {"familiarity": {"A": 1, "B": 2, "C": 1}},
        "cities": {"list": [{"name": "成都", "key": "chengdu", "glyph": "🐼", "caption": "成都：大熊猫的故乡", "difficulty": 1, "chinese": true}]}
    })");
}

std::map<std::string, std::vector<MiniGameContent::Place>> Places() {
    // A and B lie together in Beijing; C is on the far side of the earth.
    return {{"Wonder", {{"A", "甲", 39.9, 116.4}, {"B", "乙", 40.0, 116.5}, {"C", "丙", -34.6, -58.4}}}};
}

TEST(MiniGameContentTest, FlagsListEveryStateAndNoRegion) {
    const json countries = Countries({{"CN", {{"NameCN", "中国"}, {"Order", 1}}}, {"JP", {{"NameCN", "日本"}, {"Order", 10}}},
                                      {"FR", {{"NameCN", "法国"}, {"Order", 21}}}, {"SE", {{"NameCN", "瑞典"}, {"Order", 89}}}});
    std::string error;
    auto tables = MiniGameContent::BuildTables(countries, Review(), Places(), Hand(), &error);
    ASSERT_TRUE(tables) << error;
    EXPECT_EQ(tables->flags.find("中国台湾"), std::string::npos);
    EXPECT_EQ(tables->flags.find("中国香港"), std::string::npos);
    // rfind with position 0 can match at the start alone, so this checks how the table begins.
    EXPECT_EQ(tables->flags.rfind("中国,1\n日本,2\n法国,3\n", 0), 0u) << tables->flags;
    EXPECT_NE(tables->flags.find("瑞典,4\n"), std::string::npos);
    EXPECT_NE(tables->flags.find("国US,5\n"), std::string::npos);
    // One line per UN member: the two extra records add no row, and no member is lost.
    EXPECT_EQ(static_cast<std::size_t>(std::count(tables->flags.begin(), tables->flags.end(), '\n')), Review().UnMembers().size());
    // The row holds name, key, caption, difficulty and the Chinese flag as 1; the glyph is not
    // part of it.
    EXPECT_EQ(tables->cities, "成都,chengdu,成都：大熊猫的故乡,1,1\n");
}

TEST(MiniGameContentTest, NearbyLessKnownWrongAnswersAreHarder) {
    const auto places = Places().at("Wonder");
    // The last argument is the familiarity of the wrong answer. B is close by with familiarity 2
    // and gives 4; C is far away with familiarity 1 and gives 1.
    EXPECT_EQ(MiniGameContent::WrongAnswerDifficulty(places[0], places[1], 2), 4);
    EXPECT_EQ(MiniGameContent::WrongAnswerDifficulty(places[0], places[2], 1), 1);
    std::string error;
    auto tables = MiniGameContent::BuildTables(Countries({{"CN", {{"NameCN", "中国"}}}, {"JP", {{"NameCN", "日本"}}}}), Review(), Places(), Hand(), &error);
    ASSERT_TRUE(tables) << error;
    // The pairs are not symmetric, because the wrong answer's familiarity counts: B as a wrong
    // answer for A is 4, but A for B is 3. Far away, the same step makes 1 for A and 2 for B.
    EXPECT_EQ(tables->places, "甲:乙,4;丙,1\n乙:甲,3;丙,1\n丙:甲,1;乙,2\n");
}

TEST(MiniGameContentTest, IncompleteInputsStopTheGenerator) {
    std::string error;
    json hand = Hand();
    // This name has a record in Countries() but is no UN member, so a tier may not list it, and
    // the error has to name it.
    hand["flags"]["tiers"]["1"].push_back("中国台湾");
    EXPECT_FALSE(MiniGameContent::BuildTables(Countries({{"CN", {{"NameCN", "中国"}}}, {"JP", {{"NameCN", "日本"}}}}), Review(), Places(), hand, &error));
    EXPECT_NE(error.find("中国台湾"), std::string::npos);
    // A fresh copy, so that the tier entry added above cannot be what makes the next build fail.
    hand = Hand();
    hand["places"]["familiarity"].erase("C");
    EXPECT_FALSE(MiniGameContent::BuildTables(Countries({{"CN", {{"NameCN", "中国"}}}, {"JP", {{"NameCN", "日本"}}}}), Review(), Places(), hand, &error));
    // Two places of equal difficulty leave no choice of difficulty.
    auto two = Places();
    // Without C, A has just B at 4 and B has just A at 3 as wrong answers.
    two["Wonder"].pop_back();
    EXPECT_FALSE(MiniGameContent::BuildTables(Countries({{"CN", {{"NameCN", "中国"}}}, {"JP", {{"NameCN", "日本"}}}}), Review(), two, Hand(), &error));
}

TEST(MiniGameContentTest, TheKnobStandsOnItsEdge) {
    const auto knob = MiniGameContent::KnobTemplate(80, 60);
    // Canvas row 59 is the template's row 0: opaque at the neck, clear at the corners.
    EXPECT_EQ(knob.At(40, 59).a, 255);
    EXPECT_EQ(knob.At(1, 59).a, 0);
    // Column 40 is the middle of the 80 columns, so the shape is opaque near the top as well as at
    // the neck.
    EXPECT_EQ(knob.At(40, 2).a, 255);
    EXPECT_EQ(knob.At(1, 1).a, 0);
    // Halfway up, the shape stops short of the right border.
    EXPECT_EQ(knob.At(78, 30).a, 0);
}

}  // namespace
