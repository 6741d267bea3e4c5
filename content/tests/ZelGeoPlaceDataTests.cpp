/*
 * Checks the keys a geography place builds from its itemID and which clips and narrations it
 * leaves out by returning null.
 */
#include "ContentFixture.h"

#include "content/ZelGeoPlaceData.h"

using namespace zel;
using zel::testing::ContentTest;

TEST_F(ContentTest, GeographyPlaceHasNoEnglishDescriptionNarrationNorSounds) {
    ZelGeoPlaceData p;
    p.itemID = "Everest";
    EXPECT_EQ(p.ContentImageAddressableKey(), "geoplace_Everest_image");
    EXPECT_EQ(p.AudioClipRemotePackageName(), "地理包");
    EXPECT_EQ(p.BgmClip(), nullptr);
    EXPECT_EQ(p.SelectedSfxClip(), nullptr);
    EXPECT_EQ(p.PlayBackDescEN(), nullptr);
    // The Chinese narration exists although no description text was set.
    ASSERT_NE(p.PlayBackDescCN(), nullptr);
    EXPECT_EQ(p.PlayBackDescCN()->clipKey, "geoplaces_Everest_DescriptionCN");
}
