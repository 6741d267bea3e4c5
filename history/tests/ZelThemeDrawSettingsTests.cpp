/*
 * Checks the theme drawing settings from four sides: the values a new object starts with, the
 * lookup of colours and pictures by geochronologic unit, the reading of JSON text, and the sample
 * settings in the data directory. The lookup tests fill the tables by hand, so they need no file.
 * The JSON tests pass one warnings vector through the reader and use it to tell a rejected field
 * from an accepted one. The last test opens its file under ZEL_SOURCE_DIR, so it needs the source
 * tree at run time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "content/ZelGeochronologicUnit.h"
#include "history/ZelThemeDrawSettings.h"

using namespace zel;
using Periods = ZelGeochronologicEnum_Periods;
using Epochs = ZelGeochronologicEnum_Epochs;

TEST(ZelThemeDrawSettings, NewSettingsStartFromTheirDefaults) {
    ZelScreenSpaceItemBoxDrawSetting box;
    EXPECT_FLOAT_EQ(box.dbScanClusterEpsilon, 4.0f);
    EXPECT_EQ(box.dbScanClusterMinimumPoints, 2);
    EXPECT_FALSE(box.eventBoxZoomLevelElevationCurve);
    // A place more than 100 degrees from the visible middle counts as hidden: cos 100° ≈ -0.1736.
    EXPECT_NEAR(box.EventBoxDisappearDot(), -0.1736f, 1e-4f);
    box.eventBoxDisappearAngleDegreeFromEarthMiddlePoint = 60.0f;
    EXPECT_NEAR(box.EventBoxDisappearDot(), -0.1736f, 1e-4f);  // computed once, on the first read
    ZelHistoricalPlaceLabelDrawSetting label;
    label.labelDisappearAngleDegreeFromEarthMiddlePoint = 60.0f;
    // Here the angle is set before the first read, so it counts: cos 60° = 0.5. The box above was
    // read first and kept its old value.
    EXPECT_NEAR(label.LabelDisappearDot(), 0.5f, 1e-6f);
}

TEST(ZelThemeDrawSettings, UnitColoursAndTimelinePictures) {
    ZelPrimordialThemeDrawSetting theme;
    // Each table holds one colour throughout, so the checks below show which table was consulted,
    // not which index.
    theme.periodSchemeColors.assign(22, engine::Color(0.1f, 0.2f, 0.3f, 1));
    theme.epochSchemeColors.assign(8, engine::Color(0.9f, 0.8f, 0.7f, 1));
    ZelGeochronologicUnit_Period jurassic;
    jurassic.periodEnum = Periods::Jurassic;
    ZelGeochronologicUnit_Epoch late;
    late.epochEnum = Epochs::LateJurassic;
    ZelGeochronologicUnit_Era era;
    ZelGeochronologicUnit_Eon eon;
    EXPECT_EQ(theme.GetAnyGeochronologicUnitColor(&jurassic), engine::Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(theme.GetAnyGeochronologicUnitColor(&late), engine::Color(0.9f, 0.8f, 0.7f, 1));
    // Eras and eons have no colour table, so like a null unit they give fully transparent black.
    EXPECT_EQ(theme.GetAnyGeochronologicUnitColor(&era), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(theme.GetAnyGeochronologicUnitColor(&eon), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(theme.GetAnyGeochronologicUnitColor(nullptr), engine::Color(0, 0, 0, 0));

    ZelPrimordialTimelineRowSpritesSettings rows;
    // Only two fields get a key, so a lookup that lands on a neighbouring field fails on its empty
    // key.
    rows.PermianFirstDescSprite.key = "permian-1";
    rows.LateJurassicSecondDescSprite.key = "late-jurassic-2";
    EXPECT_EQ(rows.GetFirstDescSprite(Periods::Permian)->key, "permian-1");
    EXPECT_EQ(rows.GetSecondDescSprite(Epochs::LateJurassic)->key, "late-jurassic-2");
    EXPECT_FALSE(rows.GetFirstDescSprite(Periods::Neogene));  // no such field
    std::optional<ZelSpriteAsset> first, second;
    rows.GetAnyGeochronologicUnitSprite(&late, first, second);
    // The first-row field exists but was never given a key: the optional is filled while the asset
    // in it is not set. A missing field leaves the optional empty instead.
    EXPECT_TRUE(first && !first->IsSet());
    EXPECT_EQ(second->key, "late-jurassic-2");
    // Both optionals still hold the epoch's sprites from the call above, so this also checks that
    // a unit without pictures clears them.
    rows.GetAnyGeochronologicUnitSprite(&era, first, second);
    EXPECT_FALSE(first || second);
}

TEST(ZelThemeDrawSettings, TheSettingsFileIsReadFieldByFieldAndBadFieldsAreReported) {
    // Three fields are bad on purpose: a word where a number belongs, a colour of two numbers, and
    // a sprite name the settings do not have.
    const std::string text = R"({
      "historicalPlaceItemBoxDrawSetting": {"dbScanClusterEpsilon": 0.04, "eventBoxZoomLevelScalingCurve": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]},
      "primordialEventItemBoxDrawSetting": {"dbScanClusterMinimumPoints": "three"},
      "historicalPlaceDrawSettings": {"placeColors": [[1, 0, 0, 1], [0, 1, 0, 1]], "placeIconSprites": ["a.png", "b.png"]},
      "primordialThemeDrawSettings": {"carnivoreSprite": "meat.png", "epochSchemeColors": [[1, 2]]},
      "primordialTimelineRowSprites": {"PermianFirstDescSprite": "p.png", "NeogeneFirstDescSprite": "n.png"}
    })";
    std::vector<std::string> warnings;
    auto s = ZelThemeDrawSettings::FromJsonText(text, "ThemeDrawSettings.json", &warnings);
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->historicalPlaceItemBoxDrawSetting.dbScanClusterEpsilon, 0.04f);
    ASSERT_TRUE(s->historicalPlaceItemBoxDrawSetting.eventBoxZoomLevelScalingCurve);
    // Halfway between the keys (0, 1) and (1, 3) the curve gives 2.
    EXPECT_NEAR(s->historicalPlaceItemBoxDrawSetting.eventBoxZoomLevelScalingCurve->curve.Evaluate(0.5f), 2.0f, 1e-5f);
    // A rejected value leaves the default of 2 in place.
    EXPECT_EQ(s->primordialEventItemBoxDrawSetting.dbScanClusterMinimumPoints, 2);
    EXPECT_EQ(s->historicalPlaceDrawSettings.placeColors.size(), 2u);
    EXPECT_EQ(s->historicalPlaceDrawSettings.placeIconSprites[1].key, "b.png");
    EXPECT_EQ(s->primordialThemeDrawSettings.carnivoreSprite.key, "meat.png");
    // The list's one malformed colour is not added, not even in part.
    EXPECT_TRUE(s->primordialThemeDrawSettings.epochSchemeColors.empty());
    EXPECT_EQ(s->primordialTimelineRowSprites.PermianFirstDescSprite.key, "p.png");
    // One warning for each bad field, in the order in which they stand in the text.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("dbScanClusterMinimumPoints"), std::string::npos);
    EXPECT_NE(warnings[1].find("epochSchemeColors"), std::string::npos);
    EXPECT_NE(warnings[2].find("NeogeneFirstDescSprite"), std::string::npos);
    // Valid JSON whose top level is an array gives no settings at all, rather than defaults with
    // warnings.
    EXPECT_FALSE(ZelThemeDrawSettings::FromJsonText("[1, 2]", "x.json", &warnings));
}

TEST(ZelThemeDrawSettings, TheSampleSettingsReadWithoutAWarning) {
    std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/data/Editor/ThemeDrawSettings.json");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> warnings;
    auto s = ZelThemeDrawSettings::FromJsonText(text.str(), "ThemeDrawSettings.json", &warnings);
    ASSERT_TRUE(s);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // One colour and icon per historical place type, one colour per period and epoch.
    EXPECT_EQ(s->historicalPlaceDrawSettings.placeColors.size(), 20u);
    EXPECT_EQ(s->historicalPlaceDrawSettings.placeTextColors.size(), 20u);
    EXPECT_EQ(s->historicalPlaceDrawSettings.placeIconSprites.size(), 20u);
    EXPECT_EQ(s->primordialThemeDrawSettings.periodSchemeColors.size(), 22u);
    EXPECT_EQ(s->primordialThemeDrawSettings.epochSchemeColors.size(), 8u);
    // Both boxes must bring all four curves and replace the default epsilon of 4.0, which would
    // fail the last check.
    for (const auto* box : {&s->historicalPlaceItemBoxDrawSetting, &s->primordialEventItemBoxDrawSetting}) {
        EXPECT_TRUE(box->eventBoxZoomLevelElevationCurve && box->eventBoxZoomLevelLatitudeOffsetCurve && box->eventBoxZoomLevelScalingCurve &&
                    box->eventBoxCameraZDepthScalingCurve);
        EXPECT_LT(box->dbScanClusterEpsilon, 1.0f);  // within the globe of radius 0.5
    }
}
