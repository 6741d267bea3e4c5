// The match status machine stepped frame by frame on the engine's clock: the count-down with its
// voice, freeze and resume, time-out, the transition, the status event and the abort rules.

#include "frame/ZelUtils.h"
#include "quiz/tests/QuizTestSupport.h"

using namespace zel;
using namespace zel::quiztest;

namespace {

// A match with its limits set by the test; a time-out leads on when `advance`.
class TestMatch final : public ZelQuizMatchMode {
public:
    // Seconds allowed for a question. A negative value means no limit, and the question freezes.
    double timeOut = 30;
    // Seconds between an answer or time-out and the next step. At -1 the clock never ends the
    // transition.
    double transition = 2;
    bool advance = true;
    std::vector<eQuizMatchStatus> events;
    int last10 = 0;

    void AddListeners() override {
        statusChangedEvent.AddListener(this, &TestMatch::OnStatus);
        last10SecondsEvent.AddListener(this, &TestMatch::OnLast10);
    }
    void OnStatus(eQuizMatchStatus s) { events.push_back(s); }
    void OnLast10() { ++last10; }
    // Holds the match in GameWaitingToStart until a question is in the list.
    bool ReadyToStartQuiz() const override { return !allQuizzes.empty(); }
    // Goes straight to the transition and leaves bAdvancedToNextQuiz alone. Each test therefore
    // sets that flag itself before the transition runs out.
    void Answer() { SetStatus(eQuizMatchStatus::RoundEndTransition); }

protected:
    double GetConfigTimedOutDuration() const override { return timeOut; }
    double GetConfigRoundEndTransitionTime() const override { return transition; }
    // The flag decides what follows the transition: the next question when true, the end of the
    // game when false.
    void HandleRoundTimedOut() override { bAdvancedToNextQuiz = advance; }
};

class MatchTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        match = Create("match")->AddComponent<TestMatch>();
        match->sounds = &sounds;
        Step();
    }
    // The questions are added after Initialize and before StartQuiz. The events are cleared in
    // between, so that a test sees only what the two frames bring: RoundWaitingToStart, then
    // RoundCountDown. It can be called again for another game on the same match.
    void Start(int questions = 3) {
        match->Initialize();
        for (int i = 0; i < questions; ++i) {
            auto q = std::make_shared<ZelPureTextQuiz>();
            q->Question = "q" + std::to_string(i);
            q->Choices = {"a", "b"};
            match->allQuizzes.push_back(q);
        }
        match->StartQuiz();
        match->events.clear();
        Step(2);  // waiting to start, then the first question
    }
    // Steps frames of 1/60 s for `seconds` of the clock.
    void Run(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    TestMatch* match = nullptr;
    RecordingSounds sounds;
};

using S = eQuizMatchStatus;

}  // namespace

TEST_F(MatchTest, AQuestionStartsAfterTheListIsReadyAndCountsDownWithTheVoiceFromTenToOne) {
    match->Initialize();
    match->StartQuiz();
    EXPECT_EQ(match->Status(), S::GameWaitingToStart);
    Step(5);
    EXPECT_EQ(match->Status(), S::GameWaitingToStart) << "no list, no question";
    Start();
    EXPECT_EQ(match->events, (std::vector<S>{S::RoundWaitingToStart, S::RoundCountDown}));
    EXPECT_EQ(match->currentIndex, 0);
    EXPECT_EQ(match->GetCurrentQuiz()->Question, "q0");
    // One second beyond the limit of 30, which is still inside the 2 s transition.
    Run(31);
    EXPECT_EQ(sounds.countDowns, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(match->last10, 1);
    EXPECT_EQ(match->Status(), S::RoundEndTransition) << "timed out, then the transition";
    EXPECT_EQ(match->PreviousStatus, S::RoundCountDownFinished);
    EXPECT_EQ(sounds.secondaryStops, 1) << "the transition stops the secondary music";
}

TEST_F(MatchTest, AFreezeStopsTheClockAndTheResumedVoiceNeverRepeatsItsSecond) {
    Start();
    Run(22.5);  // 7.5 s left: the voice has said 10, 9, 8
    EXPECT_EQ(sounds.countDowns, (std::vector<int>{10, 9, 8}));
    match->SetStatus(S::RoundFreezeCountDown);
    Run(40);
    EXPECT_EQ(match->Status(), S::RoundFreezeCountDown) << "no time-out while frozen";
    // The clock has moved on 22.5 + 40 = 62.5 s since the question began, far past 30, so the
    // remaining time reads 0 until the resume takes the freeze off.
    EXPECT_EQ(match->GetRemainingCountDownTime(), 0.0) << "a freeze still going on is not yet subtracted";
    match->SetStatus(S::RoundResumeCountDown);
    // The 40 frozen seconds are taken off: 62.5 - 40 = 22.5 s used, 7.5 s left.
    EXPECT_NEAR(match->GetRemainingCountDownTime(), 7.5, 0.02);
    Run(8);
    // The voice goes on at 7. The 8 was said before the freeze and must not be heard twice.
    EXPECT_EQ(sounds.countDowns, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(match->Status(), S::RoundEndTransition);
    // A resume without a freeze changes nothing.
    match->roundFreezeTime = 1.0;
    match->SetStatus(S::RoundResumeCountDown);
    EXPECT_EQ(match->roundFreezeTime, 1.0);
}

TEST_F(MatchTest, WithoutATimeLimitTheQuestionFreezesAndNeverTimesOut) {
    match->timeOut = -1;
    Start();
    EXPECT_EQ(match->events, (std::vector<S>{S::RoundWaitingToStart, S::RoundCountDown}));
    // The count-down is entered first, and the freeze follows on the next frame. That is why the
    // events above do not show it yet.
    Step();
    EXPECT_EQ(match->Status(), S::RoundFreezeCountDown);
    Run(120);
    EXPECT_EQ(match->Status(), S::RoundFreezeCountDown);
    EXPECT_TRUE(sounds.countDowns.empty());
}

TEST_F(MatchTest, TheTransitionLeadsOnOrEndsTheGameAndMinusOneWaitsForTheMode) {
    Start(2);
    match->Answer();
    // Set after the answer but before the transition ends, which is when the flag matters.
    match->bAdvancedToNextQuiz = true;
    Run(1.9);
    EXPECT_EQ(match->Status(), S::RoundEndTransition);
    EXPECT_NEAR(match->GetRemainingTransitionTime(), 0.1, 0.02);
    // 1.9 + 0.2 = 2.1 s passes the transition of 2 s and leaves a few frames for the waiting
    // status before the next count-down.
    Run(0.2);
    EXPECT_EQ(match->Status(), S::RoundCountDown) << "waiting to start, then the next question";
    EXPECT_EQ(match->currentIndex, 1);
    match->Answer();
    match->bAdvancedToNextQuiz = false;
    Run(2.1);
    EXPECT_EQ(match->Status(), S::GameEnded);
    EXPECT_FALSE(match->HasQuizStarted());

    // Changed between two games, since the match reads the value through its getter.
    match->transition = -1;
    Start(2);
    match->Answer();
    Run(60);
    EXPECT_EQ(match->Status(), S::RoundEndTransition) << "only the mode ends it";
}

TEST_F(MatchTest, SettingTheSameStatusDoesNothingAndTheEventTellsTheStatusAfterItsHandler) {
    Start();
    match->events.clear();
    match->SetStatus(S::RoundCountDown);
    EXPECT_TRUE(match->events.empty());
    EXPECT_EQ(match->currentIndex, 0) << "no handler ran";
    match->SetStatus(S::RoundFreezeCountDown);
    EXPECT_EQ(match->events, (std::vector<S>{S::RoundFreezeCountDown}));
    EXPECT_EQ(match->PreviousStatus, S::RoundCountDown);
}

TEST_F(MatchTest, AbortEndsOnlyAStartedGame) {
    match->Initialize();
    // Initialize alone does not start a game, so there is nothing to abort yet.
    match->AbortQuiz();
    EXPECT_EQ(match->Status(), S::GameNotStarted);
    Start();
    match->Answer();
    match->bAdvancedToNextQuiz = false;
    Run(2.1);
    ASSERT_EQ(match->Status(), S::GameEnded);
    match->AbortQuiz();
    EXPECT_EQ(match->Status(), S::GameEnded) << "an ended game stays ended";
    // Looking through the answers after the end counts as started again, so an abort takes effect
    // here although it did nothing in GameEnded.
    match->SetStatus(S::GameEndedCheckAnswer);
    EXPECT_TRUE(match->HasQuizStarted());
    match->AbortQuiz();
    EXPECT_EQ(match->Status(), S::GameAborted);
    match->StartQuiz();
    EXPECT_EQ(match->Status(), S::GameWaitingToStart) << "a new game on the same object";
}

TEST_F(MatchTest, ARightAnswerSoundsFastSlowOrManyByTimeLeftAndPosition) {
    // Twenty questions, so that index 12 used below is a real position in the list.
    Start(20);
    struct Case {
        double after;  // seconds into the question
        eQuizMatchChoiceChosenSound expected;
    };
    using F = eQuizMatchChoiceChosenSound;
    const Case cases[] = {{1.0, F::won | F::wonfast}, {5.4, F::won | F::wonfast}, {5.5, F::won}, {25.7, F::won}, {25.9, F::won | F::wonslow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // Moves the start of the question back instead of stepping frames, which sets the time
        // used directly. With 30 s allowed, the fast sound ends between 5.4 and 5.5 s and the slow
        // one begins between 25.7 and 25.9 s.
        match->roundStartTime = ZelUtils::GetTimeNowUtc8() - std::chrono::duration_cast<ZelTimeSpan>(std::chrono::duration<double>(c.after));
        EXPECT_EQ(match->RightAnswerSound(), c.expected);
    }
    // The start time still stands where the last case put it, at 25.9 s. The slow sound would play
    // if the freeze did not rule it out.
    match->SetStatus(S::RoundFreezeCountDown);
    EXPECT_EQ(match->RightAnswerSound(), F::won) << "neither fast nor slow while frozen";
    match->currentIndex = 11;
    EXPECT_EQ(match->RightAnswerSound(), F::won);
    // Positions count from 0, so index 12 is the 13th question and index 11 the 12th.
    match->currentIndex = 12;
    EXPECT_EQ(match->RightAnswerSound(), F::won | F::wonmany) << "from the 13th question on";
}
