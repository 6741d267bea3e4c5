/*
 * Checks the static formatters that turn a country's area, population and fun facts into Chinese
 * display text. The number tables cover both sides of the change of unit at 10000 and include NaN
 * or infinity, which must read as zero.
 */
#include "knowledge/ZelCountryFactTexts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zel;

TEST(ZelCountryFactTexts, AreaInSquareKilometresOrTenThousands) {
    struct Row {
        float area;
        const char* text;
    } rows[] = {
        {9999.0f, "9999平方公里"},
        {9999.9f, "9999平方公里"},  // truncated, not rounded
        {10000.0f, "1万平方公里"},
        {10500.7f, "1万平方公里"},
        {9596961.0f, "959万平方公里"},
        {17098246.0f, "1709万平方公里"},
        {0.44f, "0平方公里"},  // the Vatican rounds down to nothing
        {std::numeric_limits<float>::quiet_NaN(), "0平方公里"},
    };
    for (const Row& row : rows) EXPECT_EQ(ZelCountryFactTexts::AreaText(row.area), row.text) << row.area;
}

// At most two digits with their units are kept and the rest is cut off: 38928346 becomes 3
// ten-millions and 8 millions, and 1411750000 becomes 14 hundred-millions and 1 ten-million. No
// rounding takes place, so 38.9 million doesn't turn into 39.
TEST(ZelCountryFactTexts, PopulationInChineseDigitsAndUnits) {
    struct Row {
        float population;
        const char* text;
    } rows[] = {
        {825.0f, "825人"},
        {9999.0f, "9999人"},
        {10000.0f, "1万人"},
        {38928346.0f, "3千8百万人"},
        {1411750000.0f, "14亿1千万人"},
        {331002651.0f, "3亿3千万人"},
        {std::numeric_limits<float>::infinity(), "0人"},
    };
    for (const Row& row : rows) EXPECT_EQ(ZelCountryFactTexts::PopulationText(row.population), row.text) << row.population;
}

TEST(ZelCountryFactTexts, FunFactsAreNumberedAndAnEleventhGetsAPlainNumber) {
    EXPECT_EQ(ZelCountryFactTexts::FunFactsText({}), "");
    EXPECT_EQ(ZelCountryFactTexts::FunFactsText({"长城很长。", "熊猫很可爱。"}), "➊\u2009长城很长。\n➋\u2009熊猫很可爱。");
    // Twelve facts cross the end of the circled digits, which stop at ten; facts 11 and 12 must
    // fall back to "11." and "12.".
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i) twelve.push_back("事实" + std::to_string(i));
    const std::string text = ZelCountryFactTexts::FunFactsText(twelve);
    EXPECT_NE(text.find("➓\u2009事实10\n"), std::string::npos);
    EXPECT_NE(text.find("\n11.\u2009事实11\n12.\u2009事实12"), std::string::npos) << "no bullet past the ten";
    // The text is UTF-8, but its last byte is the plain '2' of fact 12, so a trailing line break
    // would show here.
    EXPECT_EQ(text.back(), '2') << "no line break after the last fact";
}
