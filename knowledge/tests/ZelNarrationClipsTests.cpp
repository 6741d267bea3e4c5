/*
 * Checks that narration clips count as present when the asset catalogue knows their key, and that
 * a missing key is warned about once however often it is asked for.
 */
#include "knowledge/ZelNarrationClips.h"

#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/tests/AddressableFixture.h"

using namespace zel;
using zel::testing::AddressableTest;

class NarrationClipsTest : public AddressableTest {};

TEST_F(NarrationClipsTest, AClipNoCatalogueKnowsKeepsTheReadButtonOffAndIsLoggedOnce) {
    engine::LogCapture log;
    // Asked before Start on purpose: the same key is found right after it, so the refusal comes
    // from the missing manager and not from the key.
    EXPECT_FALSE(ZelNarrationClips::HasClip("animals_Panda_NameCN")) << "without an asset manager nothing plays";
    Start();
    EXPECT_TRUE(ZelNarrationClips::HasClip("animals_Panda_NameCN"));
    ZelAnimalPlaceData panda;
    panda.itemID = "Panda";
    // Asked twice to prove the single warning. The flag picks the language at the end of the key:
    // true gives CN, false EN, and each key is counted on its own.
    EXPECT_FALSE(ZelNarrationClips::HasDescription(panda, true));
    EXPECT_FALSE(ZelNarrationClips::HasDescription(panda, true));
    EXPECT_FALSE(ZelNarrationClips::HasDescription(panda, false));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no narration clip 'animals_Panda_DescriptionCN'"), 1) << "once per key";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no narration clip 'animals_Panda_DescriptionEN'"), 1);
    ZelHistoricalPlaceData voyage;
    voyage.itemID = "ZhengHeVoyages";
    // The part number follows the item's id directly, so part 1 is looked up as ZhengHeVoyages1.
    EXPECT_FALSE(ZelNarrationClips::HasSlideshowPart(voyage, 1));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no narration clip 'historicalplaces_ZhengHeVoyages1_videodescriptionCN'"), 1);
}
