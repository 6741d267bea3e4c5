/*
 * Reads mini-game settings from JSON text and checks the resulting values, defaults and warnings.
 * The parser returns a settings object in every case shown and reports problems through the
 * optional list, so a caller learns of a bad value from the warnings and not from a missing
 * result.
 */
#include "minigames/ZelMiniGameSettings.h"

#include <gtest/gtest.h>

namespace {

using zel::ZelMiniGameSettings;

TEST(ZelMiniGameSettingsTest, ReadsValuesAndJoinsCurveKeysByStraightLines) {
    std::vector<std::string> warnings;
    const auto s = ZelMiniGameSettings::FromJsonText(R"({
        "guessPicture": {
            "countryFlagsDifficultyText": "GuessPicture/flags",
            "roundDuration": 12,
            "country": {"difficultyIndexCurve": [{"time": 0, "value": 0}, {"time": 10, "value": 1}, {"time": 20, "value": 1}], "steepnessFactor": 6},
            "roundNumberScoreMultiplerCurve": [{"time": 0, "value": 10}, {"time": 100, "value": 30}]
        },
        "jigsaw": {
            "easy": {"rows": 3, "cols": 3, "hintLimits": 5, "timeLimit": 0},
            "hard": {"rows": 6, "cols": 7, "hintLimits": 2, "timeLimit": 900},
            "generator": {"knobTemplate": "Jigsaw/KnobTemplate.png", "anchoring": 1, "shadowColor": [0, 0, 0, 0.3]},
            "board": {"frameColor": [0.5, 0.3, 0.2, 1]}
        }
    })", &warnings);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(s.guessPicture.countryFlagsDifficultyText, "GuessPicture/flags");
    EXPECT_EQ(s.guessPicture.config.roundDuration, 12.0f);
    EXPECT_EQ(s.guessPicture.country.steepnessFactor, 6.0f);
    const auto& curve = s.guessPicture.country.difficultyIndexCurve.curve;
    // Halfway between (0, 0) and (10, 1) a straight line gives 0.5. At 15, between two keys of
    // value 1, it stays at 1, where a smoothed curve could overshoot.
    EXPECT_NEAR(curve.Evaluate(5), 0.5f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(15), 1.0f, 1e-5f);
    // From 10 to 30 over 100, the middle is 10 + 20 * 0.5 = 20.
    EXPECT_NEAR(s.guessPicture.config.roundNumberScoreMultiplerCurve.curve.Evaluate(50), 20.0f, 1e-4f);
    EXPECT_EQ(s.jigsaw.easy.hintLimits, 5);
    EXPECT_EQ(s.jigsaw.hard.cols, 7);
    // Not given: the default.
    EXPECT_EQ(s.jigsaw.medium.rows, 4);
    EXPECT_EQ(s.jigsaw.knobTemplate, "Jigsaw/KnobTemplate.png");
    EXPECT_EQ(s.jigsaw.shadowColor.a, 0.3f);
    EXPECT_EQ(s.jigsaw.boardFrameColor.r, 0.5f);
}

TEST(ZelMiniGameSettingsTest, MalformedValuesKeepTheirDefaultsAndAreNamed) {
    std::vector<std::string> warnings;
    // Four faults of different kinds: text for a number, curve keys whose times run backwards, a
    // fraction for a whole number, and a colour with two components.
    const auto s = ZelMiniGameSettings::FromJsonText(R"({
        "guessPicture": {"roundDuration": "long", "flagScoreRankingCurve": [{"time": 5, "value": 1}, {"time": 1, "value": 0}]},
        "jigsaw": {"easy": {"rows": 2.5}, "generator": {"shadowColor": [0, 0]}}
    })", &warnings);
    EXPECT_EQ(s.guessPicture.config.roundDuration, 10.0f);
    EXPECT_EQ(s.jigsaw.easy.rows, 3);
    // One warning for each fault, in the order of the sections, with a path that leads to the
    // value. The count is asserted first because the list is indexed next.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("guessPicture.roundDuration"), std::string::npos);
    EXPECT_NE(warnings[1].find("flagScoreRankingCurve"), std::string::npos);
    EXPECT_NE(warnings[2].find("jigsaw.easy.rows"), std::string::npos);
    EXPECT_NE(warnings[3].find("jigsaw.generator.shadowColor"), std::string::npos);
    warnings.clear();
    // Valid JSON whose root is no object gives one warning in all, not one for each setting.
    ZelMiniGameSettings::FromJsonText("[1, 2]", &warnings);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
