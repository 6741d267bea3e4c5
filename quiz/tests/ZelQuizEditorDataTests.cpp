// The quiz's editor data as committed (generator lists, the modes' configurations and curves, the
// practice choices) and the readers' refusal of broken files.

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/testing/HeadlessEngine.h"
#include "quiz/ZelPracticeQuizChoiceSelectUISetting.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizEditorData.h"
#include "quiz/ZelQuizMatchModeQuizGenerator.h"
#include "quiz/ZelQuizPracticeMode.h"

using namespace zel;

namespace {

// Built from the source directory, so the tests read the committed files whatever the working
// directory is.
const std::filesystem::path kData = std::filesystem::path(ZEL_SOURCE_DIR) / "data";

// A missing file is recorded as a failure under its name, but the test goes on with empty text;
// the callers' own ASSERT on the reader stops them.
std::string Read(const char* relative) {
    std::optional<std::string> text = engine::files::ReadAll(kData / relative);
    EXPECT_TRUE(text) << relative;
    return text.value_or("");
}

class EditorDataTest : public engine::testing::EngineTest {};

}  // namespace

TEST_F(EditorDataTest, TheCommittedGeneratorDataReads) {
    // The generator is a component, so it needs an object of the engine to live on; the reader
    // then fills it in place.
    auto* g = Create("generator")->AddComponent<ZelQuizMatchModeQuizGenerator>();
    std::string error;
    // Stops here on failure, since the checks below would otherwise look at the component's
    // defaults.
    ASSERT_TRUE(ZelQuizEditorData::ReadGenerator(Read("ZelQuizMatchModeQuizGenerator.json"), "ZelQuizMatchModeQuizGenerator.json", *g, &error)) << error;
    // A lower bound, so countries can be added to the lists without touching the test.
    EXPECT_GT(g->FlagsQuizCountryProbablities_Question.size(), 150u);
    EXPECT_GT(g->CapitalEnglishQuizCountryProbablities_Choices.size(), 150u);
    EXPECT_FLOAT_EQ(g->minProbability_SimpleDifficulty, 40);
    EXPECT_FLOAT_EQ(g->PercentagesForMixedCategoryGeneratedQuiz.GetNormalizedOddsRange(eQuizType::GivenEnglishAskCapitalName), 1.0f);
    EXPECT_GE(g->minPureTextQuizzesBetweenGeneratedCurve.Evaluate(0), 1.0f);
    EXPECT_TRUE(g->flagQuestionsShareExclusionList);
}

TEST_F(EditorDataTest, TheCommittedModesCarryOurScoreCurves) {
    auto* challenge = Create("challenge")->AddComponent<ZelQuizChallengeModeConfig>();
    auto* practice = Create("practice")->AddComponent<ZelQuizPracticeModeConfig>();
    std::string error;
    const std::string modes = Read("Editor/QuizModes.json");
    ASSERT_TRUE(ZelQuizEditorData::ReadChallengeConfig(modes, "QuizModes.json", *challenge, &error)) << error;
    // Both readers get the same text, and each fills its own configuration from it.
    ASSERT_TRUE(ZelQuizEditorData::ReadPracticeConfig(modes, "QuizModes.json", *practice, &error)) << error;
    EXPECT_FLOAT_EQ(challenge->TimedOutDuration, 30);
    EXPECT_EQ(challenge->NumOfHelps, 3);
    EXPECT_FLOAT_EQ(practice->RoundEndTransitionTime, 3);
    // Points rise with the seconds left; the multiplier with the question number.
    const auto& points = challenge->RemainingTimeToScoreCurve;
    const auto& rounds = challenge->RoundsToScoreMultplierCurve;
    EXPECT_NEAR(points.Evaluate(30), 100, 1e-3);
    // Halfway between 10 points at 0 s and 100 at 30 s: 10 + 90 x 15/30 = 55.
    EXPECT_NEAR(points.Evaluate(15), 55, 1e-3) << "straight between its keys";
    EXPECT_NEAR(points.Evaluate(0), 10, 1e-3);
    EXPECT_NEAR(rounds.Evaluate(1), 1, 1e-4);
    EXPECT_NEAR(rounds.Evaluate(10), 2, 1e-4);
    // Allows equal neighbours, so the multiplier may level off but never drop, up to question 80.
    for (float q = 1; q < 80; ++q) EXPECT_LE(rounds.Evaluate(q), rounds.Evaluate(q + 1)) << q;
    // Strict, unlike the multiplier: a second more on the clock must be worth more points over the
    // whole 30 s.
    for (float s = 0; s < 30; ++s) EXPECT_LT(points.Evaluate(s), points.Evaluate(s + 1)) << s;
}

TEST_F(EditorDataTest, TheCommittedPracticeChoicesOfferTheDefaults) {
    std::string error;
    auto s = ZelPracticeQuizChoiceSelectUISetting::FromJsonText(Read("ZelPracticeQuizChoiceSelectUISetting.json"), "choices", &error);
    ASSERT_TRUE(s) << error;
    using Setting = ZelPracticeQuizChoiceSelectUISetting;
    // Values and button texts are parallel lists: the index found among the defines picks the
    // text. A wrong order in the file would show here as the wrong label.
    EXPECT_EQ(s->practiceDifficultyChoicesButtonTexts[Setting::IndexOrFirst(s->practiceDifficultyChoicesButtonDefines, eQuestionDifficulty::Simple)], "简单");
    EXPECT_EQ(s->practiceCategoryChoicesButtonTexts[Setting::IndexOrFirst(s->practiceCategoryChoicesButtonDefines, eQuestionCategory::History)], "历史");
    EXPECT_EQ(s->practiceNumberChoicesButtonTexts[Setting::IndexOrFirst(s->practiceNumberChoicesButtonDefines, 10)], "10题");
    // The value -1 is the choice without a time limit.
    EXPECT_EQ(s->practiceTimeDurationChoicesButtonTexts[Setting::IndexOrFirst(s->practiceTimeDurationChoicesButtonDefines, -1)], "不限时");
    EXPECT_EQ(s->practiceShowAnswerChoicesButtonTexts[Setting::IndexOrFirst(s->practiceShowAnswerChoicesButtonDefines, true)], "答错显示答案");
    EXPECT_EQ(s->practiceCategoryChoicesButtonDefines.size(), 9u) << "every category";
    // Index 0 is therefore no proof that a value was found; it is also the answer for one that is
    // absent.
    EXPECT_EQ(Setting::IndexOrFirst(s->practiceNumberChoicesButtonDefines, 7), 0u) << "a value not offered shows as the first";
}

TEST_F(EditorDataTest, BrokenFilesAreRefusedWithTheirFieldAndChangeNothing) {
    // Pairs a broken text with the word its error message has to contain: the field at fault or,
    // where nothing could be parsed, the name of the file.
    struct Case {
        const char* name;
        std::string text;
        const char* field;
    };
    auto* g = Create("generator")->AddComponent<ZelQuizMatchModeQuizGenerator>();
    // A value unlike the committed 40, so that any write by a refused read would show.
    g->minProbability_SimpleDifficulty = 12;
    const Case generators[] = {
        {"not json", "{", "gen.json"},
        {"a list missing", R"({"PercentagesForMixedCategoryGeneratedQuiz":{}})", "FlagsQuizCountryProbablities_Question"},
        {"a pair without weight", R"({"FlagsQuizCountryProbablities_Question":[{"Name":"China"}]})", "Probability"},
    };
    // One component goes through all the cases, so the check after the loop covers each of the
    // refusals.
    for (const Case& c : generators) {
        std::string error;
        EXPECT_FALSE(ZelQuizEditorData::ReadGenerator(c.text, "gen.json", *g, &error)) << c.name;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_FLOAT_EQ(g->minProbability_SimpleDifficulty, 12);

    auto* config = Create("config")->AddComponent<ZelQuizChallengeModeConfig>();
    std::string error;
    // The duration of 20 is valid and stands before the empty curve. A reader that stored fields
    // as it met them would have taken it over before failing.
    EXPECT_FALSE(ZelQuizEditorData::ReadChallengeConfig(R"({"challenge":{"TimedOutDuration":20,"RemainingTimeToScoreCurve":[]}})", "m.json", *config, &error));
    EXPECT_NE(error.find("RemainingTimeToScoreCurve"), std::string::npos) << error;
    // Still the default 30, so a configuration is taken over whole or not at all.
    EXPECT_FLOAT_EQ(config->TimedOutDuration, 30);

    // The first case has two values but one text, which would leave the second button without a
    // label. In the second the lengths agree, but 7 is no difficulty.
    const Case choices[] = {
        {"lengths differ", R"({"difficulty":{"values":[0,1],"texts":["a"],"templates":["t","t"]}})", "difficulty"},
        {"out of the enumeration", R"({"difficulty":{"values":[0,7],"texts":["a","b"],"templates":["t","t"]}})", "difficulty"},
    };
    // This reader returns a new setting instead of filling one, so a refusal shows as an empty
    // result along with the message.
    for (const Case& c : choices) {
        std::string why;
        EXPECT_FALSE(ZelPracticeQuizChoiceSelectUISetting::FromJsonText(c.text, "choices", &why)) << c.name;
        EXPECT_NE(why.find(c.field), std::string::npos) << c.name << ": " << why;
    }
}
