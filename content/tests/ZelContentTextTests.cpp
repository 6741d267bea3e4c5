#include <gtest/gtest.h>

#include "content/ZelContentText.h"

using namespace zel;

TEST(ZelContentText, Utf16LengthsAndRoundTrips) {
    EXPECT_EQ(ZelContentText::Utf8ToUtf16("长城").size(), 2u);
    // A character outside the basic plane takes two UTF-16 units.
    const std::string fossil = "𓀀a";
    EXPECT_EQ(ZelContentText::Utf8ToUtf16(fossil).size(), 3u);
    EXPECT_EQ(ZelContentText::Utf16ToUtf8(ZelContentText::Utf8ToUtf16(fossil)), fossil);
    // A lone surrogate (a text cut inside a pair) and broken bytes become U+FFFD.
    EXPECT_EQ(ZelContentText::Utf16ToUtf8(ZelContentText::Utf8ToUtf16(fossil).substr(0, 1)), "\xEF\xBF\xBD");
    EXPECT_EQ(ZelContentText::Utf8ToCodePoints("a\xC3"), (std::u32string{U'a', 0xFFFD}));
}

TEST(ZelContentText, TrimAndSplit) {
    EXPECT_EQ(ZelContentText::Trim("  Antarctica \t"), "Antarctica");
    EXPECT_EQ(ZelContentText::Trim("\u3000中国\u00A0"), "中国");
    EXPECT_EQ(ZelContentText::Trim("   "), "");
    EXPECT_EQ(ZelContentText::Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(ZelContentText::Split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(ZelContentText::Split("66-100", "-"), (std::vector<std::string>{"66", "100"}));
}

// Under the "C" locale the culture-aware order is the order of code points.
TEST(ZelContentText, CultureAwareOrderOfTheCurrentLocale) {
    EXPECT_LT(ZelContentText::CompareCultureAware("Bahamas", "Belgium"), 0);
    EXPECT_GT(ZelContentText::CompareCultureAware("Zambia", "Chile"), 0);
    EXPECT_EQ(ZelContentText::CompareCultureAware("Chile", "Chile"), 0);
    EXPECT_LT(ZelContentText::CompareCultureAware("Chile", "China"), 0);
}
