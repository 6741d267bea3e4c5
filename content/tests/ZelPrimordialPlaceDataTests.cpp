/*
 * Covers the texts, keys and links a dinosaur place derives from its raw fields: the appearance
 * range becomes a Chinese number of years, country names are translated through the country
 * catalogue, and the epoch enum is resolved to a unit object. The last two reach their data
 * through a manager or a service that the tests set up, so the epoch test also fixes what happens
 * before that source exists and after it is gone.
 */
#include "ContentFixture.h"

#include "content/ZelContentText.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPrimordialPlaceData.h"
#include "sdk/core/LongExtensions.h"

using namespace zel;
using zel::testing::ContentTest;

namespace {

ZelDinosaurPlaceData Dino(std::string years) {
    ZelDinosaurPlaceData d;
    d.itemID = "Tyrannosaurus";
    d.appearInMilYearsText = std::move(years);
    return d;
}

}  // namespace

TEST_F(ContentTest, DinosaurAppearanceYears) {
    // A range counts as the mean of its two ends, whichever comes first: "66-100" gives (66 + 100)
    // / 2 = 83 million years, and "66-67" gives 66.5, cut to 66 whole millions. A missing or
    // unreadable number gives the unknown text, while three parts give no text at all.
    struct Row {
        const char* text;
        long long years;  // -1: "未知", -2: the empty text
    } rows[] = {
        {"66-100", 83000000},
        {"66", 66000000},
        {" 68 - 66 ", 67000000},
        // The mean is truncated toward zero.
        {"66-67", 66000000},
        // Beyond 2147 million years the product leaves 32 bits; it is computed in 64.
        {"3000", 3000000000LL},
        {"4000-4001", 4000000000LL},
        {"about", -1},
        {"66-", -1},
        {"66-80-100", -2},
        {"", -2},
    };
    for (const Row& row : rows) {
        // The number words come from the shared helper, so the table tests the arithmetic and the
        // choice of text. The literal wording is pinned down once, after the loop.
        const std::string expected = row.years == -2   ? ""
                                     : row.years == -1 ? "未知年前"
                                                       : Corvana::longExtensions::GetNumberInChinese(row.years) + "年前";
        EXPECT_EQ(Dino(row.text).GetReadableAppearYearText(), expected) << row.text;
    }
    // As the card shows it.
    EXPECT_EQ(Dino("66-100").GetReadableAppearYearText(), "8千3百万年前");
}

TEST_F(ContentTest, DinosaurKeysAndNarration) {
    ZelDinosaurPlaceData d = Dino("66");
    EXPECT_EQ(d.MarkerImageAddressableKey(), "dinoplace_Tyrannosaurus_marker");
    EXPECT_EQ(d.ContentImageAddressableKey(), "dinoplace_Tyrannosaurus_image");
    EXPECT_EQ(d.AudioClipRemotePackageName(), "恐龙包");
    EXPECT_EQ(IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_NameEN(d), "dinoplaces_Tyrannosaurus_NameEN");
    EXPECT_NE(d.PlayBackDescCN(), nullptr);
    EXPECT_EQ(d.PlayBackDescEN(), nullptr);
    EXPECT_TRUE(d.IsRemoteContent());
    EXPECT_EQ(ZelDinosaurPlaceData::kBiologicalOrderCnEnMapping.size(), 13u);
    EXPECT_EQ(ZelDinosaurPlaceData::kBiologicalOrderCnEnMapping.at("兽脚亚目"), "Theropoda");
}

TEST_F(ContentTest, FoundInCountriesAreShownInChinese) {
    auto countries = std::make_shared<MaroviCountryDataAsset>();
    auto usa = std::make_unique<ZelCountryPlaceData>();
    usa->itemID = "USA";
    usa->nameEN = "United States of America";
    usa->NameEnAliases = {"United States"};
    usa->NameCN = "美国";
    countries->Countries.push_back(std::move(usa));
    auto* object = engine::Objects::Create("catalogue");
    object->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) { m.countryDataAsset = countries; });

    ZelDinosaurPlaceData d = Dino("66");
    // The three names take three ways: "United States" matches an alias of the catalogue entry,
    // "Antarctica" is translated although this catalogue has no such entry, and "Atlantis" is
    // unknown and stays as written. Spaces around a name are dropped.
    d.foundInCountryText = "United States, Antarctica , Atlantis";
    EXPECT_EQ(d.GetFoundInCountriesChineseText(), "美国，南极洲，Atlantis");
    d.foundInCountryText = "";
    EXPECT_EQ(d.GetFoundInCountriesChineseText(), "");
    // Empty parts are kept: two commas make three parts, hence two separators after the one name.
    d.foundInCountryText = "United States,,";
    EXPECT_EQ(d.GetFoundInCountriesChineseText(), "美国，，");
}

TEST_F(ContentTest, DinosaurEpochComesFromThePrimordialUnitsWhileTheyExist) {
    ZelGeochronologicUnitsDataAsset units;
    auto unnamed = std::make_unique<ZelGeochronologicUnit_Epoch>();
    unnamed->epochEnum = ZelGeochronologicEnum_Epochs::EarlyJurassic;
    units.allEpochs.push_back(std::move(unnamed));
    auto late = std::make_unique<ZelGeochronologicUnit_Epoch>();
    late->epochEnum = ZelGeochronologicEnum_Epochs::LateCretaceous;
    late->nameEn = "Late Cretaceous";
    late->nameCn = "晚白垩世";
    // Taken before the move below, which empties late. From then on units owns the epoch.
    ZelGeochronologicUnit_Epoch* lateEpoch = late.get();
    units.allEpochs.push_back(std::move(late));

    ZelDinosaurPlaceData d = Dino("66");
    d.appearInEpochEnum = ZelGeochronologicEnum_Epochs::LateCretaceous;
    // No units are set yet. This null must not be remembered, or the lookup after the service is
    // set would fail.
    EXPECT_EQ(d.AppearInEpochObject(), nullptr);
    engine::Services::Set(&ZelContentServices::primordialUnits, [&] { return &units; });
    EXPECT_EQ(d.AppearInEpochObject(), lateEpoch);
    // The manager gone, the found epoch stays.
    engine::Services::Set(&ZelContentServices::primordialUnits, [] { return static_cast<ZelGeochronologicUnitsDataAsset*>(nullptr); });
    EXPECT_EQ(d.AppearInEpochObject(), lateEpoch);

    engine::Services::Set(&ZelContentServices::primordialUnits, [&] { return &units; });
    // A new object is used because d already holds on to the epoch it found.
    ZelDinosaurPlaceData early = Dino("190");
    early.appearInEpochEnum = ZelGeochronologicEnum_Epochs::EarlyJurassic;
    // The epoch of the units has no English name: no epoch record.
    EXPECT_EQ(early.AppearInEpochObject(), nullptr);
    // No unit in the list carries this epoch, which ends in null like the unnamed one.
    early.appearInEpochEnum = ZelGeochronologicEnum_Epochs::MiddleTriassic;
    EXPECT_EQ(early.AppearInEpochObject(), nullptr);
}
