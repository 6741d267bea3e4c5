// The challenge: scoring, helps, the record sound, the end of the game with its achievements and
// daily task, and the wait for the score upload, on the engine's clock.

#include "frame/ZelUtils.h"
#include "quiz/tests/QuizTestSupport.h"

using namespace zel;
using namespace zel::quiztest;
using zel::engine::Signals;
using S = eQuizMatchStatus;
using F = eQuizMatchChoiceChosenSound;

namespace {

// Tests the bits instead of equality, so a value that combines wonrecord with another flag counts
// as a record too.
bool HasRecord(F flags) { return (static_cast<int>(flags) & static_cast<int>(F::wonrecord)) != 0; }

class ChallengeTest : public QuizManagerTest {
protected:
    // Makes the manager on the first call and reuses it later, so a test can set
    // configureChallenge or the guest's record beforehand and play several games on one manager.
    // Returns with the first question counting down.
    ZelQuizChallengeMode* StartChallenge() {
        if (!manager) MakeManager();
        Signals::Get<StartChallengeQuizSignal>().Dispatch();
        Step(2);
        ZelQuizChallengeMode* c = manager->activeChallengeMode();
        EXPECT_NE(c, nullptr);
        EXPECT_EQ(c->Status(), S::RoundCountDown);
        return c;
    }
    // Answers right and waits for the next question.
    void Right(ZelQuizChallengeMode* c) {
        // Works from a running, resumed or frozen countdown, since the answer has to move the mode
        // to RoundEndTransition at once. A failed ASSERT leaves this helper and not the test that
        // called it.
        Answer(true);
        ASSERT_EQ(c->Status(), S::RoundEndTransition);
        // 2.1 s outlasts the transition and leaves the next question most of its time. With a
        // shorter transition the rest of the 2.1 s already counts against that question.
        Run(2.1);
        ASSERT_EQ(c->Status(), S::RoundCountDown);
    }
};

}  // namespace

TEST_F(ChallengeTest, ARightAnswerScoresTheTimeCurveTimesTheRoundMultiplierTruncated) {
    configureChallenge = [](ZelQuizChallengeModeConfig& c) {
        // A constant curve makes the answering time irrelevant, so differences between the scores
        // come from the multiplier alone.
        c.RemainingTimeToScoreCurve = engine::AnimationCurve::Constant(0, 30, 10.9f);
        // Runs from 1 at question 1 to 2 at question 3, which puts question 2 at 1.5.
        c.RoundsToScoreMultplierCurve = engine::AnimationCurve::Linear(1, 1, 3, 2);
    };
    ZelQuizChallengeMode* c = StartChallenge();
    EXPECT_EQ(navigations, 1);
    EXPECT_EQ(c->NumOfHelpsLeft, 3);
    Right(c);
    EXPECT_EQ(c->currentScore, 10) << "10.9 x 1, truncated";
    Right(c);
    EXPECT_EQ(c->currentScore, 10 + 16) << "10.9 x 1.5 = 16.35";
    Right(c);
    // Each question is truncated before it is added, giving 47. Truncating the sum 10.9 + 16.35 +
    // 21.8 = 49.05 would give 49.
    EXPECT_EQ(c->currentScore, 10 + 16 + 21) << "10.9 x 2 = 21.8";
    // The index starts at 0 and rises with each right answer, so after three of them it points at
    // the fourth question.
    EXPECT_EQ(c->currentIndex, 3);
}

TEST_F(ChallengeTest, AWrongAnswerOrATimeOutEndsTheGameWithItsScoreAndRightAnswers) {
    ZelQuizChallengeMode* c = StartChallenge();
    Answer(false);
    EXPECT_EQ(sounds.chosen.back(), F::Lose);
    Run(2.1);
    EXPECT_EQ(c->Status(), S::GameEnded);
    EXPECT_EQ(c->currentScore, 0);
    EXPECT_EQ(c->currentIndex, 0) << "no question answered right";
    // A game that scored 0 still leaves the guest's record stamped with the current week.
    EXPECT_EQ(manager->guestLBScore.weekNumber, SerializedLeaderBoardScore::WeekNumberFromDateTime(ZelUtils::GetTimeNowUtc8()));

    // The ended game does not block a new one on the same manager; c must be taken anew from the
    // start.
    c = StartChallenge();
    Right(c);
    // Half a second more than the 30 s countdown, so the question times out, while the 2 s or so
    // of transition are still to come.
    Run(30.5);
    EXPECT_EQ(sounds.chosen.back(), F::timeup);
    Run(2.1);
    EXPECT_EQ(c->Status(), S::GameEnded);
    EXPECT_EQ(manager->GetBestWeeklyScore(), 30) << "the guest's weekly best";
    // Counts questions answered right: two were shown, one was answered.
    EXPECT_EQ(manager->GetGuestBestWeeklyScoreRounds(), 1);
}

TEST_F(ChallengeTest, TheRecordSoundsFromTheFifthQuestionOncePerGame) {
    MakeManager();
    // Sets the best to beat before the game starts: 100 points in 3 rounds.
    manager->guestLBScore.UpdateWeeklyScore(100, 3);
    ZelQuizChallengeMode* c = StartChallenge();
    for (int i = 0; i < 7; ++i) Right(c);
    // 30 points each: 120 beats the best of 100 on the fourth question (index 3), the record comes
    // with the fifth.
    ASSERT_EQ(sounds.chosen.size(), 7u);
    EXPECT_FALSE(HasRecord(sounds.chosen[3])) << "the fourth question sounds no record";
    // The scores run 30, 60, 90, 120, 150, so this answer is the first that has both beaten 100
    // and reached index 4. The sound is exactly wonrecord, not a combination with won.
    EXPECT_EQ(sounds.chosen[4], F::wonrecord);
    // 180 and 210 beat the old best as well, but bHasRecordBroken is already set for this game.
    EXPECT_FALSE(HasRecord(sounds.chosen[5]));
    EXPECT_FALSE(HasRecord(sounds.chosen[6]));
    EXPECT_TRUE(c->bHasRecordBroken);
}

TEST_F(ChallengeTest, ThresholdsUnlockTheirAchievementsAndFiveHundredDoesTheDailyTask) {
    // The pairs 499/500 and 1499/1500 pin the limits as inclusive. A score past several thresholds
    // unlocks all of them, in rising order: 5200 gives 1500, 3000 and 5000.
    struct Case {
        int score;
        std::vector<std::string> unlocked;
        bool daily;
    };
    const Case cases[] = {
        {0, {}, false},
        {499, {}, false},
        {500, {}, true},
        {1499, {}, true},
        {1500, {"ACHV_QUIZ_CHALLENGE_1500"}, true},
        {5200, {"ACHV_QUIZ_CHALLENGE_1500", "ACHV_QUIZ_CHALLENGE_3000", "ACHV_QUIZ_CHALLENGE_5000"}, true},
        {8000, {"ACHV_QUIZ_CHALLENGE_1500", "ACHV_QUIZ_CHALLENGE_3000", "ACHV_QUIZ_CHALLENGE_5000", "ACHV_QUIZ_CHALLENGE_8000"}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.score);
        // All cases share one manager, and a later game reports its achievements again, so the
        // recorded calls must be emptied before each case.
        unlocked.clear();
        tasks.clear();
        ZelQuizChallengeMode* c = StartChallenge();
        // Writes the score directly; the wrong answer that follows adds nothing, so the game ends
        // with exactly this score.
        c->currentScore = k.score;
        Answer(false);
        Run(2.1);
        ASSERT_EQ(c->Status(), S::GameEnded);
        EXPECT_EQ(unlocked, k.unlocked);
        EXPECT_EQ(tasks, k.daily ? std::vector<std::string>{"TASK_DAILY_QUIZ"} : std::vector<std::string>{});
        // Checking the answers and coming back unlocks nothing again.
        c->StartCheckingAnswer();
        EXPECT_EQ(c->Status(), S::GameEndedCheckAnswer);
        // Looking through the answers still counts as a started quiz, although the game is over.
        EXPECT_TRUE(c->HasQuizStarted());
        c->EndCheckingAnswer();
        EXPECT_EQ(c->Status(), S::GameEnded);
        EXPECT_EQ(unlocked, k.unlocked);
        EXPECT_EQ(tasks.size(), k.daily ? 1u : 0u);
    }
}

TEST_F(ChallengeTest, AHelpFreezesTheQuestionAndAFailedShareResumesItWhereItStopped) {
    ZelQuizChallengeMode* c = StartChallenge();
    // Uses up 12 of the 30 s, which leaves the 18 checked after the resume.
    Run(12);
    ASSERT_TRUE(c->CanAskForHelp());
    ASSERT_TRUE(c->StartAskingHelp());
    EXPECT_EQ(c->Status(), S::RoundFreezeCountDown);
    EXPECT_EQ(c->NumOfHelpsLeft, 2);
    EXPECT_EQ(counted, std::vector<std::string>{"ACHV_QUIZ_ASK_FOR_HELP"});
    // Refused although two helps are left: the limit per question is separate from the supply for
    // the game.
    EXPECT_FALSE(c->StartAskingHelp()) << "one help a question";
    // Twice the length of a round, so a countdown that still ran would have timed out.
    Run(60);
    EXPECT_EQ(c->Status(), S::RoundFreezeCountDown) << "no time-out while frozen";
    Signals::Get<ChallengeQuizAskForHelpShareResponse>().Dispatch(false);
    // The failure is given to the mode directly as well as by the signal; the state below has to
    // hold after both.
    c->OnAskedHelpResponse(false);
    EXPECT_EQ(c->Status(), S::RoundResumeCountDown);
    EXPECT_NEAR(c->GetRemainingCountDownTime(), 18, 0.05) << "counts on from where it stopped";
    EXPECT_FALSE(c->CanAskForHelp()) << "the help stays used for this question";
    Right(c);

    // A successful share keeps the question frozen; its right answer is plain won.
    ASSERT_TRUE(c->StartAskingHelp());
    // The new question allowed a new help, although the one before had used its own.
    c->OnAskedHelpResponse(true);
    Run(45);
    EXPECT_EQ(c->Status(), S::RoundFreezeCountDown);
    Answer(true);
    EXPECT_EQ(sounds.chosen.back(), F::won);
    EXPECT_EQ(c->Status(), S::RoundEndTransition);
}

TEST_F(ChallengeTest, LateAnswersAndSharesNeitherReviveNorScoreAnEndedQuestion) {
    ZelQuizChallengeMode* c = StartChallenge();
    ASSERT_TRUE(c->StartAskingHelp());
    Answer(false);  // answered while frozen: the game is ending
    ASSERT_EQ(c->Status(), S::RoundEndTransition);
    // The help was still unanswered when the question ended, so this response arrives in a state
    // that must not go back to the countdown.
    c->OnAskedHelpResponse(false);  // the share fails only now
    EXPECT_EQ(c->Status(), S::RoundEndTransition) << "a late failed share revives nothing";
    Run(2.1);
    EXPECT_EQ(c->Status(), S::GameEnded);
    c->OnAskedHelpResponse(false);
    EXPECT_EQ(c->Status(), S::GameEnded);

    // A confirm in the frame of the time-out counts for nothing.
    c = StartChallenge();
    // Stops just short of the 30 s limit, so that the next single frame crosses it.
    Run(29.99);
    ASSERT_EQ(c->Status(), S::RoundCountDown);
    Step();
    ASSERT_EQ(c->Status(), S::RoundCountDownFinished);
    // RoundCountDownFinished lasts until the next step, and this answer falls into that gap. It
    // must neither score nor change the status.
    Answer(true);
    EXPECT_EQ(c->currentScore, 0);
    EXPECT_EQ(c->Status(), S::RoundCountDownFinished);
    Step();
    EXPECT_EQ(c->Status(), S::RoundEndTransition);
}

TEST_F(ChallengeTest, TheGameEndWaitsForTheUploadAtMostTwoSeconds) {
    // Cuts the transition to 0.5 s; otherwise it would hide whether the game is waiting for the
    // upload.
    configureChallenge = [](ZelQuizChallengeModeConfig& c) { c.RoundEndTransitionTime = 0.5f; };
    server.Post("/proj/2.0/users/7/leaderboard/score", [](const engine::testing::SeenRequest&) {
        return engine::testing::HttpAnswer::Text(R"({"weekly_score": 30})", "application/json");
    });
    server.SetFault("/proj/2.0/users/7/leaderboard/score", engine::testing::HttpFault::Hold);
    SignIn("7");
    ZelQuizChallengeMode* c = StartChallenge();
    // Gives the signed-in user 30 points, a score above 0 and so worth uploading.
    Right(c);
    Answer(false);
    // The upload begins with the wrong answer, not with the end of the game, so it runs alongside
    // the transition.
    EXPECT_EQ(events, std::vector<std::string>{"began"});
    Run(1.9);
    EXPECT_EQ(c->Status(), S::RoundEndTransition) << "the upload is still under way";
    Run(0.2);
    EXPECT_EQ(c->Status(), S::GameEnded) << "two seconds at most";
    server.Release();
    // Steps of 0 s let the real request finish without moving the engine's clock.
    ASSERT_TRUE(engine::testing::StepUntil(*engine, [&] { return events.size() == 2; }, engine::testing::kWaitLimit, 0.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "finished"})) << "the held upload still finishes";

    // An upload that finishes at once lets the game end with its transition.
    server.SetFault("/proj/2.0/users/7/leaderboard/score", engine::testing::HttpFault::None);
    events.clear();
    c = StartChallenge();
    Right(c);
    // The service answered 30 for the first game, so one right answer would only equal the best.
    // Two give 60, which is sent.
    Right(c);
    Answer(false);
    ASSERT_TRUE(engine::testing::StepUntil(*engine, [&] { return events.size() == 2; }, engine::testing::kWaitLimit, 0.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "finished"}));
    Run(0.6);
    EXPECT_EQ(c->Status(), S::GameEnded);
}

TEST_F(ChallengeTest, StartingTheOtherModeAbortsTheRunningOne) {
    ZelQuizChallengeMode* c = StartChallenge();
    Signals::Get<StartChallengeQuizSignal>().Dispatch();
    EXPECT_EQ(navigations, 1) << "a running challenge is not started again";
    Signals::Get<StartPracticeQuizSignal>().Dispatch();
    // Checked without a step in between: the switch aborts the old game inside the dispatch.
    EXPECT_EQ(c->Status(), S::GameAborted);
    EXPECT_EQ(manager->activeChallengeMode(), nullptr);
    ASSERT_NE(manager->activePracticeMode(), nullptr);
    EXPECT_EQ(manager->activeMatchMode(), manager->activePracticeMode());
    EXPECT_EQ(navigations, 2);
    Answer(true);
    EXPECT_EQ(c->currentScore, 0) << "the aborted challenge no longer hears answers";
}

TEST_F(ChallengeTest, LeavingTheSceneEndsTheGameUnderWay) {
    ZelQuizChallengeMode* c = StartChallenge();
    // Calls the clean-up directly instead of changing the scene. The game counts as aborted, not
    // ended.
    manager->UnregisterEvents();
    EXPECT_EQ(c->Status(), S::GameAborted);
}
