// The practice: its five stored settings, answers and time-outs that end only their question, the
// next button, and a practice that ends at its list's real length.

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "quiz/ZelQuizResults.h"
#include "quiz/tests/QuizTestSupport.h"

using namespace zel;
using namespace zel::quiztest;
using zel::engine::Signals;
using S = eQuizMatchStatus;
using F = eQuizMatchChoiceChosenSound;

namespace {

class PracticeTest : public QuizManagerTest {
protected:
    // The manager is made on the first call and not in SetUp, so that a test can store settings or
    // write a bank file beforehand. Two steps after the signal the first question is on. A second
    // call starts another practice, and its returned pointer has to replace the old one.
    ZelQuizPracticeMode* StartPractice() {
        if (!manager) MakeManager();
        Signals::Get<StartPracticeQuizSignal>().Dispatch();
        Step(2);
        return manager->activePracticeMode();
    }
};

}  // namespace

TEST_F(PracticeTest, WithoutStoredChoicesItAsksTenSimpleHistoryQuestionsUntimedWithAnswersShown) {
    ZelQuizPracticeMode* p = StartPractice();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(navigations, 1);
    EXPECT_EQ(p->matchSetting.difficulty, eQuestionDifficulty::Simple);
    EXPECT_EQ(p->matchSetting.category, eQuestionCategory::History);
    EXPECT_EQ(p->matchSetting.timeOut, -1);
    EXPECT_TRUE(p->GetShowCorrectAnswerSetting());
    EXPECT_EQ(p->GetNumberOfQuestionsSetting(), 10);
    ASSERT_EQ(p->allQuizzes.size(), 10u);
    for (const auto& q : p->allQuizzes) {
        // Simple covers the difficulties 0 to 2.
        EXPECT_LE(q->Difficulty, 2);
        EXPECT_EQ(dynamic_cast<ZelPureTextQuiz&>(*q).category, ePureTextQuizCategory::History);
    }
    // Without a time limit the count-down turns into a freeze one frame later.
    Step();
    EXPECT_EQ(p->Status(), S::RoundFreezeCountDown) << "no time limit";
}

TEST_F(PracticeTest, AWrongLastAnswerEndsNormallyAndOnlyRightAnswersCount) {
    ZelQuizPracticeMode* p = StartPractice();
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(p->currentIndex, i);
        EXPECT_EQ(p->IsLastQuestion(), i == 9);
        // Right at 0, 2, 4, 6 and 8, wrong at the odd positions and so at the last one: 5 of 10,
        // which is 50 percent.
        Answer(i % 2 == 0 && i != 9);
        ASSERT_EQ(p->Status(), S::RoundEndTransition);
        // A wrong answer also leads on to the next question. Only the last position stops the
        // practice, whether its answer is right or wrong.
        EXPECT_EQ(p->bAdvancedToNextQuiz, i != 9);
        // Long enough to outlast the transition and reach the next question, or the end after the
        // last one.
        Run(3.1);
    }
    EXPECT_EQ(p->Status(), S::GameEnded);
    EXPECT_EQ(p->GetNumberOfCorrectAnswered(), 5);
    EXPECT_EQ(sounds.chosen.back(), F::losePractice);
    EXPECT_EQ(sounds.chosen.front(), F::won) << "untimed: frozen, so plain won";
    const ZelPracticeQuizResult result = ZelQuizResults::Practice(p->GetNumberOfQuestions(), p->GetNumberOfCorrectAnswered());
    EXPECT_EQ(result.percentage, 50);
}

TEST_F(PracticeTest, ATimeOutGoesOnToTheNextQuestionAndTheNextButtonSkipsTheWait) {
    // The settings have to be stored before StartPractice, which builds the list from them.
    ZelPlayerPrefUtils::SetQuizPracticeTimeDurationSetting(10);
    ZelPlayerPrefUtils::SetQuizPracticeMatchCategorySetting(static_cast<int>(eQuestionCategory::Flag));
    ZelPlayerPrefUtils::SetQuizPracticeMatchDifficultySetting(static_cast<int>(eQuestionDifficulty::Mixed));
    ZelPlayerPrefUtils::SetQuizPracticeShowAnswerSetting(0);
    ZelQuizPracticeMode* p = StartPractice();
    EXPECT_FALSE(p->GetShowCorrectAnswerSetting());
    ASSERT_EQ(p->allQuizzes.size(), 10u);
    for (const auto& q : p->allQuizzes) EXPECT_TRUE(q->QuizType() == eQuizType::GivenFlagAskCountryName || q->QuizType() == eQuizType::GivenCountryNameAskFlag);
    Answer(true);
    // Cuts the transition short: the status changes within the call, without waiting for a frame.
    // The Step below then brings the question itself.
    p->OnNextQuestionRequestedInTransition();
    EXPECT_EQ(p->Status(), S::RoundWaitingToStart);
    Step();
    Answer(true);
    Run(3.1);
    ASSERT_EQ(p->currentIndex, 2);
    // Just past the stored limit of 10 s, so the question ends without an answer.
    Run(10.1);
    EXPECT_EQ(sounds.chosen.back(), F::timeupPractice);
    EXPECT_EQ(sounds.countDowns.size(), 10u);
    Run(3.1);
    EXPECT_EQ(p->currentIndex, 3) << "the third question timed out, the fourth is asked";
    EXPECT_EQ(p->Status(), S::RoundCountDown);
    // The question is counting down now, so the same call that skipped the wait above must leave
    // it running.
    p->OnNextQuestionRequestedInTransition();
    EXPECT_EQ(p->Status(), S::RoundCountDown) << "the next button acts only in the transition";
}

TEST_F(PracticeTest, APracticeEndsAtItsListsRealLengthAndItsResultDividesByIt) {
    // A stored 0 is raised to one question. With none the practice would have no last question to
    // end on.
    ZelPlayerPrefUtils::SetQuizPracticeNumberOfQuestionsSetting(0);
    ZelQuizPracticeMode* p = StartPractice();
    ASSERT_EQ(p->allQuizzes.size(), 1u) << "at least one question";
    EXPECT_TRUE(p->IsLastQuestion());
    Answer(true);
    Run(3.1);
    EXPECT_EQ(p->Status(), S::GameEnded);
    EXPECT_EQ(ZelQuizResults::Practice(p->GetNumberOfQuestions(), p->GetNumberOfCorrectAnswered()).percentage, 100);

    // A list that came out shorter than asked (positions left out) ends after its last question.
    ZelPlayerPrefUtils::SetQuizPracticeNumberOfQuestionsSetting(10);
    p = StartPractice();
    // Shortens the list after the start, while the stored setting still says 10. Three right
    // answers must then end the practice and count as 3 of 3. Measured against the setting they
    // would be 3 of 10, which is one star.
    p->allQuizzes.resize(3);
    for (int i = 0; i < 3; ++i) {
        Answer(true);
        Run(3.1);
    }
    EXPECT_EQ(p->Status(), S::GameEnded);
    EXPECT_EQ(p->GetNumberOfQuestions(), 3);
    EXPECT_EQ(ZelQuizResults::Practice(p->GetNumberOfQuestions(), p->GetNumberOfCorrectAnswered()).stars, 3);
}

TEST_F(PracticeTest, ACategoryWithNothingAtTheDifficultyIsPractisedAtEveryDifficulty) {
    // Two Simple History questions and nothing Hard.
    std::string csv = "h\nq1,a,b,c,d,a,1,历史,x\nq2,a,b,c,d,a,2,历史,x\n";
    // Written before StartPractice makes the manager, so that this bank is the one in use.
    Headless().WritePackaged("Resources/Quiz/Bank.csv", csv);
    // Hard accepts difficulties 5 and 6, and the rows have 1 and 2. The first attempt finds
    // nothing, and the practice falls back to any difficulty.
    ZelPlayerPrefUtils::SetQuizPracticeMatchDifficultySetting(static_cast<int>(eQuestionDifficulty::Hard));
    engine::LogCapture log;
    ZelQuizPracticeMode* p = StartPractice();
    // Ten positions from two questions: the list is filled by going round, not cut down to what
    // the bank holds.
    EXPECT_EQ(p->allQuizzes.size(), 10u) << "the two questions, repeated";
    EXPECT_TRUE(log.Contains("any difficulty is asked"));
}
