/*
 * Checks the texts and narrations that a historical place derives from its authored fields:
 * shortened names, a main description with a fallback, and clip keys built from the itemID.
 * Playbacks are created on first read and then kept, so the order of reads and the moment the
 * sound manager appears both matter.
 */
#include "ContentFixture.h"

#include "content/ZelHistoricalPlaceData.h"

using namespace zel;
using zel::testing::ContentTest;

TEST_F(ContentTest, ShortenedNamesDropTitleMarksAndSplitLongNames) {
    // Names of five or six characters break after the third, and four stay on one line. The cut
    // counts characters, not bytes: each of these takes three bytes in UTF-8.
    struct Row {
        const char* name;
        const char* shortened;
    } rows[] = {
        {"《诗经》", "诗经"},
        {"“五四”", "五四"},
        {"秦统一六国", "秦统一\n六国"},
        {"第二次世界", "第二次\n世界"},
        {"阿波罗登月计", "阿波罗\n登月计"},
        {"长城", "长城"},
        {"丝绸之路", "丝绸之路"},
    };
    for (const Row& row : rows) {
        ZelHistoricalPlaceData p;
        p.nameCN = row.name;
        EXPECT_EQ(p.ShortenedItemNameCN(), row.shortened) << row.name;
    }
}

TEST_F(ContentTest, MainDescriptionFallsBackToTheSlideshowParts) {
    ZelHistoricalPlaceData p;
    p.videoDescCNs = {"第一段", "", "第三段"};
    // The empty part is dropped before joining, so it leaves no extra blank lines.
    EXPECT_EQ(p.ProcessedMainDescCN(), "第一段\n\n第三段");
    ASSERT_NE(p.ProcessedVideoDescCNs(), nullptr);
    EXPECT_EQ(p.ProcessedVideoDescCNs()->size(), 2u);

    ZelHistoricalPlaceData spaced;
    spaced.videoDescCNs = {"a b", "c"};
    // A blank inside a part becomes a no-break space, which keeps the words on one line.
    EXPECT_EQ(spaced.ProcessedMainDescCN(), "a\u00A0b\n\nc");

    ZelHistoricalPlaceData told;
    told.mainDescCN = "正文";
    told.videoDescCNs = {"第一段"};
    EXPECT_EQ(told.ProcessedMainDescCN(), "正文");

    ZelHistoricalPlaceData empty;
    EXPECT_EQ(empty.ProcessedMainDescCN(), "");
    // Without parts the result is null, not an empty list, so callers have to test the pointer.
    EXPECT_EQ(empty.ProcessedVideoDescCNs(), nullptr);
}

TEST_F(ContentTest, HistoricalNarration) {
    ZelHistoricalPlaceData p;
    p.itemID = "Apollo11";
    p.mainDescCN = "登月";
    p.videoDescCNs = {"一", "二", "", "四"};
    // The part number follows the itemID directly: "Apollo11" and 3 give "Apollo113".
    EXPECT_EQ(p.GetAddressableAudioClipKey_VideoDescCN(3), "historicalplaces_Apollo113_videodescriptionCN");
    EXPECT_EQ(p.GetAddressableAudioClipKey_MainDescCN(), "historicalplaces_Apollo11_DescriptionCN");
    EXPECT_EQ(p.MainContentImageAddressableKey(), "historicalplace_Apollo11_image");
    EXPECT_EQ(p.AudioClipRemotePackageName(), "历史包");

    soundManagerExists = false;
    // This null is not kept: the same record gives its parts once the sound manager exists.
    EXPECT_EQ(p.PlayBackVideoDescCNs(), nullptr);
    EXPECT_EQ(p.PlayBackNameCN(), nullptr);
    soundManagerExists = true;
    // Parts one and two, stopping at the empty third although the fourth is filled.
    const auto* parts = p.PlayBackVideoDescCNs();
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[1]->clipKey, "historicalplaces_Apollo112_videodescriptionCN");
    // The second read returns the same list and does not build a new one.
    EXPECT_EQ(p.PlayBackVideoDescCNs(), parts);
    EXPECT_EQ(p.PlayBackNameCN()->clipKey, "historicalplaces_Apollo11_NameCN");
    EXPECT_EQ(p.PlayBackNameEN(), nullptr);
    EXPECT_EQ(p.PlayBackDescCN(), nullptr);
    EXPECT_EQ(p.PlayBackDescEN(), nullptr);
}

TEST_F(ContentTest, MainDescriptionPlaybackIsCreatedOnlyOnce) {
    ZelHistoricalPlaceData withText;
    withText.itemID = "A";
    withText.mainDescCN = "有";
    soundManagerExists = false;
    // The first read decides, also when it gave none.
    EXPECT_EQ(withText.PlayBackMainDescCN(), nullptr);
    soundManagerExists = true;
    // Unlike the slideshow parts, the main description keeps its first null for the life of the
    // record.
    EXPECT_EQ(withText.PlayBackMainDescCN(), nullptr);

    ZelHistoricalPlaceData later;
    later.itemID = "B";
    later.mainDescCN = "有";
    ASSERT_NE(later.PlayBackMainDescCN(), nullptr);
    EXPECT_EQ(later.PlayBackMainDescCN()->clipKey, "historicalplaces_B_DescriptionCN");

    ZelHistoricalPlaceData without;
    EXPECT_EQ(without.PlayBackMainDescCN(), nullptr);
}

TEST_F(ContentTest, LabelEntries) {
    ZelHistoricalPlaceData p;
    p.type = eHistoricalPlaceType::Label;
    EXPECT_TRUE(p.IsLabel());
    p.type = eHistoricalPlaceType::War;
    EXPECT_FALSE(p.IsLabel());
}
