// The quiz in the globe scene: the manager made by the loader with both modes, the generator's
// country weights resolved against the sample catalogue, the question bank read, and a challenge
// that starts and asks its first question.

#include "AppFixture.h"

#include "engine/core/Engine.h"
#include "frame/ZelSignals.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizManager.h"
#include "quiz/ZelQuizMatchModeQuizGenerator.h"
#include "quiz/ZelQuizPracticeMode.h"
#include "quiz/ZelQuizWindowProperties.h"

using namespace zel;
using zel::engine::LogCapture;
using zel::engine::LogLevel;

namespace {

// Starts the globe scene, checks the quiz data that its start produced, then starts a challenge by
// signal. The fixture itself listens for the navigation to the match window and counts it, so the
// test sees that the challenge asked for its window without opening one by hand.
class AppQuiz : public zel::testing::AppFixture {
protected:
    void SetUp() override { StartApp(); }
    void TearDown() override { StopApp(); }

public:
    // Public because TEST_F derives a class from the fixture, and C++ does not let that class form
    // &AppQuiz::OnNavigate from a protected member.
    void OnNavigate(ZelMainQuizMatchWindowProperties&) { ++navigations; }
    int navigations = 0;
};

}  // namespace

TEST_F(AppQuiz, TheGlobeSceneMakesTheQuizWithItsModesWeightsAndBank) {
    // Made before the scene starts, so that warnings and errors logged during loading are counted
    // below.
    LogCapture log;
    ASSERT_TRUE(StartGlobeScene());
    ZelQuizManager* quiz = ZelQuizManager::Instance;
    ASSERT_NE(quiz, nullptr);
    ASSERT_NE(quiz->_challengeModeInstance, nullptr);
    ASSERT_NE(quiz->_practiceModeInstance, nullptr);
    EXPECT_GE(quiz->bank.history.size(), 10u);
    EXPECT_GE(quiz->bank.geography.size(), 10u);
    EXPECT_GE(quiz->bank.generalKnowledge.size(), 10u);
    ZelQuizMatchModeQuizGenerator* generator = quiz->_challengeModeInstance->generator;
    ASSERT_NE(generator, nullptr);
    EXPECT_GT(generator->totalFlagsChances_questions, 1000.0f) << "the sample's weights, resolved";
    EXPECT_EQ(log.Count(LogLevel::Warning, "no country answers"), 0) << "every weighted name is a catalogue country";
    EXPECT_FLOAT_EQ(quiz->_challengeModeInstance->config->TimedOutDuration, 30.0f);
    // The curve is read at 30, the full time limit, so this is the score for an immediate answer.
    EXPECT_GT(quiz->_challengeModeInstance->config->RemainingTimeToScoreCurve.Evaluate(30), 50.0f);

    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Connected before the challenge starts, or the navigation would be missed.
    engine::Signals::Get<NavigateToQuizMatchWindow>().AddListener(this, &AppQuiz::OnNavigate);
    engine::Signals::Get<StartChallengeQuizSignal>().Dispatch();
    engine->StepFrames(3, 1.0f / 60.0f);
    ZelQuizChallengeMode* challenge = quiz->activeChallengeMode();
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(navigations, 1);
    EXPECT_EQ(challenge->Status(), eQuizMatchStatus::RoundCountDown);
    EXPECT_GT(challenge->allQuizzes.size(), quiz->bank.all.size()) << "every bank question and the country questions";
    ASSERT_NE(challenge->GetCurrentQuiz(), nullptr);
    // The signal outlives this test, so the pointer to the fixture has to be taken out.
    engine::Signals::Get<NavigateToQuizMatchWindow>().RemoveListener(this, &AppQuiz::OnNavigate);
}
