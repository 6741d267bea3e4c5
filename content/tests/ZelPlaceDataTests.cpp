/*
 * Checks the place records themselves, without a catalogue: categories, narration and image keys,
 * values computed on first use, and the local time of a country's capital. Most tests fill in a
 * few fields of a fresh record and read what it derives from them. Several derived values are kept
 * after the first successful request, so the order of assignments and calls matters. The capital's
 * time comes from a scripted native side and falls back to the engine's UTC time.
 */
#include "ContentFixture.h"

#include "content/ZelCountryPlaceData.h"
#include "content/ZelPlaceData.h"
#include "engine/platform/ScriptedNativeSide.h"
#include "engine/core/Time.h"

using namespace zel;
using zel::testing::ContentTest;

TEST_F(ContentTest, EachCategoryHasItsCategoryAndClipPrefix) {
    ZelCountryPlaceData country;
    ZelAnimalPlaceData animal;
    ZelWonderPlaceData wonder;
    ZelCulturePlaceData culture;
    ZelSceneryPlaceData scenery;
    ZelTransportPlaceData transport;
    ZelPeoplePlaceData people;
    struct Row {
        ZelPlaceData* place;
        eZelPlaceCategory category;
        const char* prefix;
    } rows[] = {
        {&country, eZelPlaceCategory::Country, "flags_"},       {&animal, eZelPlaceCategory::Animal, "animals_"},
        {&wonder, eZelPlaceCategory::Wonder, "wonders_"},       {&culture, eZelPlaceCategory::Culture, "cultures_"},
        {&scenery, eZelPlaceCategory::Scenery, "sceneries_"},   {&transport, eZelPlaceCategory::Transport, "transports_"},
        {&people, eZelPlaceCategory::People, "people_"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.place->GetPlaceCategory(), row.category) << row.prefix;
        EXPECT_EQ(row.place->AudioClipPrefix(), row.prefix);
        EXPECT_EQ(row.place->AudioClipRemotePackageName(), "知识包");
    }
    // A country's content is packaged; the knowledge places come in their remote pack.
    EXPECT_FALSE(country.IsRemoteContent());
    // The authored flag is set and still has no effect on a country.
    country.isRemoteContent = true;
    EXPECT_FALSE(country.IsRemoteContent());
    EXPECT_TRUE(animal.IsRemoteContent());
}

TEST_F(ContentTest, AuthoredDefaultsOfAKnowledgePlace) {
    ZelWonderPlaceData p;
    EXPECT_EQ(p.Order, 99999);
    EXPECT_FLOAT_EQ(p.AnimatedMarkerAnimationSpeed, 0.08333f);
    EXPECT_FLOAT_EQ(p.MarkerOffset, 0.02f);
    EXPECT_FLOAT_EQ(p.MarkerScale, 1.0f);
    EXPECT_FLOAT_EQ(p.HeadingWindowScale, 1.0f);
    EXPECT_FALSE(p.SpriteFlipX);
    EXPECT_EQ(p.ModelData, nullptr);
}

TEST_F(ContentTest, NarrationKeysOfAPlace) {
    ZelAnimalPlaceData panda;
    panda.itemID = "Panda";
    // The key is the category's prefix, the item id and a suffix for the text: "animals_" +
    // "Panda" + "_NameCN". The names must match the stored clips, so a changed prefix or id makes
    // a clip unreachable.
    EXPECT_EQ(IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_NameCN(panda), "animals_Panda_NameCN");
    EXPECT_EQ(IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_NameEN(panda), "animals_Panda_NameEN");
    EXPECT_EQ(IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_DescCN(panda), "animals_Panda_DescriptionCN");
    EXPECT_EQ(IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_DescEN(panda), "animals_Panda_DescriptionEN");
    // The image key starts with "knowplace_" and not with the category's prefix.
    EXPECT_EQ(panda.ContentImageAddressableKey(), "knowplace_Panda_image");
    ZelCountryPlaceData china;
    china.itemID = "China";
    EXPECT_EQ(IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_NameCN(china), "flags_China_NameCN");
}

TEST_F(ContentTest, PlaybacksAreMadeOnceTheSoundManagerExistsAndThenKept) {
    ZelAnimalPlaceData panda;
    panda.itemID = "Panda";
    // With no sound manager the answer is null, and it is not remembered; the same call succeeds
    // once the manager exists. Callers have to expect null until then.
    soundManagerExists = false;
    EXPECT_EQ(panda.PlayBackNameCN(), nullptr);
    soundManagerExists = true;
    ZelPlaceItemAudioClipPlayback* first = panda.PlayBackNameCN();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->clipKey, "animals_Panda_NameCN");
    // Pointers are compared: the second call returns the same playback object, not an equal new
    // one.
    EXPECT_EQ(panda.PlayBackNameCN(), first);
    EXPECT_EQ(panda.PlayBackDescEN()->clipKey, "animals_Panda_DescriptionEN");
    // Once made, a playback stays even when the sound manager goes.
    soundManagerExists = false;
    EXPECT_EQ(panda.PlayBackNameCN(), first);
}

TEST_F(ContentTest, CountryPhraseIsKeyedByItsClipReference) {
    ZelCountryPlaceData c;
    c.itemID = "France";
    // The key of a phrase is the identifier held by the clip reference; item id and prefix play no
    // part, unlike with the other narrations.
    c.PhraseClip = AssetReferenceAudioClip("3f2a9c");
    soundManagerExists = false;
    EXPECT_EQ(c.playBackPhrase(), nullptr);
    soundManagerExists = true;
    ASSERT_NE(c.playBackPhrase(), nullptr);
    EXPECT_EQ(c.playBackPhrase()->clipKey, "3f2a9c");
}

TEST_F(ContentTest, CountryMiniMapPathAndGeometryLookedUpOnce) {
    ZelCountryPlaceData c;
    c.itemID = "Chile";
    c.nameEN = "Chile";
    EXPECT_EQ(c.MiniMapFileName(), "Chile.png");
    EXPECT_EQ(c.MiniMapRelativePath(), "MiniCountryMaps/Chile.png");
    int asked = 0;
    // Counts how often the geometry is asked for and answers null each time, so the test can tell
    // a remembered null from a repeated search.
    engine::Services::Set(&ZelContentServices::countryGeoByName, [&](const std::string& name) -> ZelCountryGeo* {
        ++asked;
        EXPECT_EQ(name, "Chile");
        return nullptr;
    });
    EXPECT_FALSE(c.IsCountryGeoInitialized());
    EXPECT_EQ(c.CountryGeo(), nullptr);
    EXPECT_EQ(c.CountryGeo(), nullptr);
    // A missing geometry is remembered too.
    EXPECT_EQ(asked, 1);
    // Initialized means that the search was made, not that a geometry was found; CountryGeo may
    // still be null.
    EXPECT_TRUE(c.IsCountryGeoInitialized());
}

TEST_F(ContentTest, ModelRecordNamesThePlacesTemplate) {
    ZelTransportPlaceData train;
    train.TurnTableModelName = "Maglev";
    // The record keeps a pointer to the place and takes the template name from its
    // TurnTableModelName, so the place must outlive it.
    ZelPlaceModelData model(&train);
    EXPECT_EQ(model.PlaceData, &train);
    EXPECT_EQ(model.modelTemplateName(), "Maglev");
}

TEST_F(ContentTest, SelectionSoundAndMusicAreThePlacesReferences) {
    ZelSceneryPlaceData s;
    s.bgmClip = AssetReferenceAudioClip("music1");
    // The accessor returns a pointer to the place's own reference. For the selection sound, which
    // was not authored here, that pointer can still be followed, and only the runtime key tells
    // that there is no clip.
    ASSERT_NE(s.BgmClip(), nullptr);
    EXPECT_EQ(s.BgmClip()->AssetGUID(), "music1");
    EXPECT_TRUE(s.BgmClip()->RuntimeKeyIsValid());
    EXPECT_FALSE(s.SelectedSfxClip()->RuntimeKeyIsValid());
}

namespace {

// The capital's time: the device answers "GetTimeString" on the player activity.
class CapitalTimeTest : public zel::testing::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        side = std::make_shared<engine::ScriptedNativeSide>();
        // Installs the scripted side for as long as this object lives, after the base fixture is
        // set up. TearDown removes it before the base fixture is taken down, the reverse order.
        installed = std::make_unique<engine::ScopedNativeSide>(side);
        country.CapitalTimeZone = "Asia/Tokyo";
    }
    void TearDown() override {
        installed.reset();
        ContentTest::TearDown();
    }
    // The platform is part of the engine's configuration, so changing it takes a new engine. The
    // old one is destroyed first, and the folders stay the same.
    void UseEngine(engine::RuntimePlatform platform) {
        engine_.reset();
        engine::EngineConfig config;
        config.persistPreferences = false;
        config.platform = platform;
        config.packagedPath = PackagedDir();
        config.dataPath = DataDir();
        engine_ = std::make_unique<engine::Engine>(config);
    }
    // The tests compare this for equality with GetCapitalTime, so both readings have to give the
    // same ZelDateTime.
    ZelDateTime UtcNow() const { return ToZelDateTime(engine::Time::UtcNow()); }
    std::shared_ptr<engine::ScriptedNativeSide> side;
    std::unique_ptr<engine::ScopedNativeSide> installed;
    ZelCountryPlaceData country;
};

}  // namespace

TEST_F(CapitalTimeTest, TheDevicesLocalTimeOfTheCapitalsZone) {
    UseEngine(engine::RuntimePlatform::Android);
    // The answer depends on the first argument, which proves that the country's zone is passed on.
    // For another zone the device returns an empty text, which cannot be read, and the UTC time is
    // used.
    side->AnswerWith("GetTimeString", [](const engine::NativeCall& call) {
        return engine::NativeValue(call.args.at(0).AsString() == "Asia/Tokyo" ? "2024:01:02:03:04:05" : "");
    });
    EXPECT_EQ(country.GetCapitalTime(), MakeZelDateTime(2024, 1, 2, 3, 4, 5));
    country.CapitalTimeZone = "Nowhere/Else";
    EXPECT_EQ(country.GetCapitalTime(), UtcNow());
}

TEST_F(CapitalTimeTest, WithoutAReadableAnswerTheCurrentUtcTime) {
    UseEngine(engine::RuntimePlatform::Desktop);
    EXPECT_EQ(country.GetCapitalTime(), UtcNow());
    // Equal times alone would not show this, since a failed request also ends in UTC; the call
    // count does.
    EXPECT_EQ(side->CountOf("GetTimeString"), 0u) << "off Android the device is not asked";
    UseEngine(engine::RuntimePlatform::Android);
    // A failing native call must not reach the caller: it ends in the UTC time and one warning
    // that names the zone.
    side->Fail("GetTimeString", "java.lang.IllegalArgumentException");
    engine::LogCapture log;
    EXPECT_EQ(country.GetCapitalTime(), UtcNow());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no local time of 'Asia/Tokyo'"), 1);
}

// Each field needs its full width and a real calendar value. February 29 is accepted for 2024, a
// leap year, and refused for 2023; a one-digit month, hour 24, month 13 and a trailing "Z" are
// refused too.
TEST(ZelCountryPlaceData, DeviceTimeTextsAreReadExactly) {
    struct Row {
        const char* text;
        bool readable;
    } rows[] = {
        {"2024:01:02:03:04:05", true}, {"2024:02:29:23:59:59", true},  {"2023:02:29:00:00:00", false},
        {"2024:1:02:03:04:05", false}, {"2024-01-02 03:04:05", false}, {"2024:01:02:24:00:00", false},
        {"", false},                   {"2024:01:02:03:04:05Z", false}, {"2024:13:02:03:04:05", false},
    };
    for (const Row& row : rows) EXPECT_EQ(ZelCountryPlaceData::ParseDeviceTimeText(row.text).has_value(), row.readable) << row.text;
}

TEST_F(ContentTest, DescriptionsAreShownWithUnbreakableSpaces) {
    ZelWonderPlaceData p;
    // Asking while the description is still empty does not fix the result: the text assigned next
    // is picked up, and from then on the first processed text is kept.
    EXPECT_EQ(p.ProcessedDescriptionCN(), "");
    p.DescriptionCN = "长城 Great Wall";
    EXPECT_EQ(p.ProcessedDescriptionCN(), "长城\u00A0Great\u00A0Wall");
    // Computed once: the authored text never changes.
    p.DescriptionCN = "changed";
    EXPECT_EQ(p.ProcessedDescriptionCN(), "长城\u00A0Great\u00A0Wall");
}
