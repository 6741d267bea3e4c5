/*
 * Drives whole matches of the picture guessing game through the signals that its UI would send,
 * and checks the match status after each step. A round waits for its picture, counts down, and
 * ends by an answer or by time; a transition then leads to the next round or to the end of the
 * match. Steps move the clock, so their numbers are chosen to outlast one phase without running
 * through the next. Other tests call the scoring, ranking and table reading directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SystemInfo.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "minigames/ZelGuessPictureManager.h"
#include "engagement/ZelTelemetryManager.h"

namespace {

using namespace zel;
using Corvana::Math::CvnAnimationCurveAsset;
using zel::engine::AnimationCurve;
using zel::engine::Signals;
using Status = GuessPictureMatchStatus;

// The activities of the click events the managers dispatch.
struct ClickLog {
    std::vector<TelemetryClickActivity> activities;
    void OnEvent(ZelTelemetryEvent& event) {
        // The telemetry signal carries events of other types too; the cast lets just the clicks
        // through.
        if (auto* click = dynamic_cast<ZelTelemetryClickEvent*>(&event)) activities.push_back(click->Activity);
    }
};

// Keeps what the manager sends out, in order of arrival, so a test can look at the first and last
// reports and also prove that nothing was sent.
struct Heard {
    std::vector<Status> statuses;
    std::vector<std::pair<float, float>> countdowns;
    std::vector<std::string> toasts;
    void OnStatus(Status s) { statuses.push_back(s); }
    void OnCountdown(float remaining, float share) { countdowns.emplace_back(remaining, share); }
    void OnToast(const std::string& t) { toasts.push_back(t); }
};

// A manager with a three-flag table, 10 s rounds, 1 s between rounds and 2 s at the end; a round
// is worth 100 points times the remaining share.
class GuessPictureMatchTest : public zel::engine::testing::EngineTest {
protected:
    // The listeners are added before the first Step, so nothing sent from then on is missed. They
    // point at the fixture's own record, which each test may clear to look at one phase alone.
    void SetUp() override {
        EngineTest::SetUp();
        manager = Create("GuessPictureManager")->AddComponentWith<ZelGuessPictureManager>([](ZelGuessPictureManager& m) {
            m.gameConfig.roundDuration = 10;
            m.gameConfig.roundTransition = 1;
            m.gameConfig.gameEndTransition = 2;
            m.gameConfig.roundNumberScoreMultiplerCurve = CvnAnimationCurveAsset(AnimationCurve::Constant(0, 100, 100));
            m.gameConfig.normalizedRemainingTimeCurve = CvnAnimationCurveAsset(AnimationCurve::Linear(0, 0, 1, 1));
            // Three rounds at 100 points each give 300, so a perfect match sits at the top of the
            // ranking curve.
            m.gameConfig.flagScoreRankingCurve = CvnAnimationCurveAsset(AnimationCurve::Linear(0, 0, 300, 1));
        });
        Signals::Get<MiniGameGuessPictureMatchStatusChangedSignal>().AddListener(&heard, &Heard::OnStatus);
        Signals::Get<MiniGameGuessPictureRoundCountDownTimerSignal>().AddListener(&heard, &Heard::OnCountdown);
        Signals::Get<ShowToastMessagePanelSignal>().AddListener(&heard, &Heard::OnToast);
        // The manager reads its (here unset) tables when it starts; the test's table comes after.
        Step();
        manager->countryFlagsDifficulty = {{"中国", 1}, {"法国", 2}, {"巴西", 3}};
    }
    // These three stand in for the UI: the manager hears of the picture and of the answers through
    // signals alone.
    void ShowPicture() { Signals::Get<MiniGameGuessPictureRoundImageLoadedSignal>().Dispatch(); }
    void AnswerCorrectly() { Signals::Get<MiniGameGuessPictureCorrectAnswerGivenFromUiSignal>().Dispatch(); }
    void AnswerWrongly() { Signals::Get<MiniGameGuessPictureWrongAnswerGivenFromUiSignal>().Dispatch(); }

    ZelGuessPictureManager* manager = nullptr;
    Heard heard;
};

TEST_F(GuessPictureMatchTest, AMatchOfCorrectAnswersRunsToItsEnd) {
    ClickLog clicks;
    Signals::Get<TelemetryEventSignal>().AddListener(&clicks, &ClickLog::OnEvent);
    manager->StartGame(GuessPictureGameType::CountryFlag);
    EXPECT_EQ(manager->MatchStatus(), Status::GameWaitingToStart);
    // Comparing the whole list shows that a start reports one click and no other activity.
    EXPECT_EQ(clicks.activities, (std::vector<TelemetryClickActivity>{TelemetryClickActivity::guessFlag}));
    for (int round = 1; round <= 3; ++round) {
        Step();
        ASSERT_EQ(manager->MatchStatus(), Status::RoundWaitingToStart) << round;
        ASSERT_EQ(manager->CurrentRound->RoundNumber, round);
        // The countdown waits for the picture.
        Step(30);
        EXPECT_EQ(manager->MatchStatus(), Status::RoundWaitingToStart);
        // An answer before the countdown does not count.
        AnswerCorrectly();
        EXPECT_EQ(manager->MatchStatus(), Status::RoundWaitingToStart);
        ShowPicture();
        Step();
        ASSERT_EQ(manager->MatchStatus(), Status::RoundCountDown);
        // Half the round goes by, then the right answer: 50 points.
        Step(300, 1.0f / 60.0f);
        AnswerCorrectly();
        EXPECT_EQ(manager->MatchStatus(), Status::CorrectAnswerGiven);
        EXPECT_EQ(manager->TotalCorrectRounds, round);
        Step();
        // The last round has no next one, so its answer leads to the end transition instead, which
        // is checked after the loop.
        if (round < 3) {
            EXPECT_EQ(manager->MatchStatus(), Status::CorrectAnswerGivenTransitToNext);
            // Long enough for the 1 s pause between rounds; the Step at the top of the loop then
            // meets the next round waiting for its picture.
            Step(70);
        }
    }
    EXPECT_EQ(manager->MatchStatus(), Status::CorrectAnswerGivenTransitToEnd);
    EXPECT_EQ(heard.toasts, (std::vector<std::string>{ZelGuessPictureManager::kAllAnsweredToast}));
    // Three rounds of about 50 points; the margin covers the frames around the half-way mark and
    // the rounding of each round.
    EXPECT_NEAR(manager->CurrentScore, 150, 3);
    Step(130);
    EXPECT_EQ(manager->MatchStatus(), Status::GameEnded);
    EXPECT_FALSE(manager->HasGameStarted());
    // The best score is stored per kind of game, so the flag entry is the one to read.
    EXPECT_EQ(ZelPlayerPrefUtils::GetMiniGameGuessPictureFlagMaxScore(), manager->CurrentScore);
    // A late answer does not bring the match back nor store its score again.
    const int score = manager->CurrentScore;
    AnswerCorrectly();
    AnswerWrongly();
    EXPECT_EQ(manager->MatchStatus(), Status::GameEnded);
    EXPECT_EQ(manager->CurrentScore, score);
    // Any change of status after the end would have moved GameEnded into PreviousStatus, so this
    // shows that the late answers caused none.
    EXPECT_EQ(manager->PreviousStatus, Status::CorrectAnswerGivenTransitToEnd);
}

TEST_F(GuessPictureMatchTest, AWrongAnswerOrATimeOutEndsTheMatch) {
    manager->StartGame(GuessPictureGameType::CountryFlag);
    Step();
    ShowPicture();
    Step();
    // A wrong answer goes to the end transition within the signal itself, whereas a right one
    // first rests in CorrectAnswerGiven until the next Step.
    AnswerWrongly();
    EXPECT_EQ(manager->MatchStatus(), Status::WrongAnswerGivenTransitToEnd);
    Step(130);
    EXPECT_EQ(manager->MatchStatus(), Status::GameEnded);
    EXPECT_EQ(manager->CurrentScore, 0);

    // Drops the reports of the first match, so that front() below is the first report of the
    // second.
    heard.countdowns.clear();
    manager->StartGame(GuessPictureGameType::CountryFlag);
    Step();
    ShowPicture();
    Step();
    // Must outlast the 10 s round but stop short of the 2 s end transition, or the status would
    // already be GameEnded.
    Step(620);
    EXPECT_EQ(manager->MatchStatus(), Status::TimeUpTransitToEnd);
    ASSERT_FALSE(heard.countdowns.empty());
    // The last report must be exactly zero, although the final frame will hardly land on the 10 s
    // mark; an overrun must not show as a negative time.
    EXPECT_EQ(heard.countdowns.back(), std::make_pair(0.0f, 0.0f));
    EXPECT_GT(heard.countdowns.front().second, 0.95f);
}

// With a duration of 0, a share taken as remaining over duration would be 0 / 0, which is not a
// number and equals nothing, so the checks on zero below would catch it.
TEST_F(GuessPictureMatchTest, ARoundOfNoTimeIsAnImmediateTimeOut) {
    manager->gameConfig.roundDuration = 0;
    manager->StartGame(GuessPictureGameType::CountryFlag);
    Step();
    ShowPicture();
    Step();
    EXPECT_EQ(manager->MatchStatus(), Status::TimeUpTransitToEnd);
    AnswerCorrectly();
    EXPECT_EQ(manager->MatchStatus(), Status::TimeUpTransitToEnd);
    for (const auto& [remaining, share] : heard.countdowns) {
        EXPECT_EQ(remaining, 0.0f);
        EXPECT_EQ(share, 0.0f);
    }
}

TEST_F(GuessPictureMatchTest, StartingAgainReallocatesAndAnEmptyTableStartsNothing) {
    manager->StartGame(GuessPictureGameType::CountryFlag);
    // A copy of the first allocation, needed because the second start replaces the manager's own
    // rounds; the pointers are compared below.
    const auto first = manager->gameRounds;
    heard.statuses.clear();
    // Already waiting to start: no reset and no signal.
    manager->StartGame(GuessPictureGameType::CountryFlag);
    EXPECT_TRUE(heard.statuses.empty());
    EXPECT_NE(manager->gameRounds.front(), first.front());
    manager->AbortGame();
    EXPECT_EQ(manager->MatchStatus(), Status::GameAborted);
    // The city table is empty, so the status stays as the abort left it and the earlier flag
    // rounds are gone.
    manager->StartGame(GuessPictureGameType::City);
    EXPECT_EQ(manager->MatchStatus(), Status::GameAborted);
    EXPECT_EQ(manager->TotalRounds(), 0);
}

TEST_F(GuessPictureMatchTest, RoundScoresRoundHalvesToEven) {
    struct Case {
        float roundValue, timeValue;
        int expected;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up would
    // give 3 and 4. These halves are exact in binary, so they are true ties; 10 * 0.26 = 2.6 is an
    // ordinary case.
    const Case cases[] = {{2.5f, 1, 2}, {3.5f, 1, 4}, {-2.5f, 1, -2}, {5, 0.5f, 2}, {7, 0.5f, 4}, {10, 0.26f, 3}};
    for (const Case& c : cases) {
        manager->gameConfig.roundNumberScoreMultiplerCurve = CvnAnimationCurveAsset(AnimationCurve::Constant(0, 100, c.roundValue));
        manager->gameConfig.normalizedRemainingTimeCurve = CvnAnimationCurveAsset(AnimationCurve::Constant(0, 1, c.timeValue));
        EXPECT_EQ(manager->RoundScore(1, 0.0), c.expected) << c.roundValue << " x " << c.timeValue;
    }
    // Answering at the very start of a round: the time curve at 1.
    manager->gameConfig.roundNumberScoreMultiplerCurve = CvnAnimationCurveAsset(AnimationCurve::Linear(0, 10, 10, 20));
    manager->gameConfig.normalizedRemainingTimeCurve = CvnAnimationCurveAsset(AnimationCurve::Linear(0, 0, 1, 3));
    // The round curve is read at the round number minus one: round 3 reads it at 2, which gives
    // 12, and 12 * 3 = 36.
    EXPECT_EQ(manager->RoundScore(3, 0.0), 36);
    // The second argument is the time gone by: 5 of 10 s leave a share of 0.5, the time curve
    // gives 1.5 there, and 10 * 1.5 = 15.
    EXPECT_EQ(manager->RoundScore(1, 5.0), 15);
}

TEST_F(GuessPictureMatchTest, RankingsStayInRangeWithADailyOffsetPerDevice) {
    const ZelDateTime day = MakeZelDateTime(2026, 3, 14, 9);
    const float a = ZelGuessPictureManager::GetFixedRandomValue("device-a", day, 0.05f);
    // Twelve hours later it is 21:00 on the same date, so the value must depend on the date and
    // not on the hour.
    EXPECT_EQ(ZelGuessPictureManager::GetFixedRandomValue("device-a", day + std::chrono::hours(12), 0.05f), a);
    EXPECT_GE(a, -0.05f);
    EXPECT_LT(a, 0.05f);
    int differentDays = 0;
    for (int d = 1; d <= 10; ++d)
        differentDays += ZelGuessPictureManager::GetFixedRandomValue("device-a", day + std::chrono::days(d), 0.05f) != a;
    // Two dates may give the same value by chance, so one match in ten is allowed.
    EXPECT_GE(differentDays, 9);
    EXPECT_NE(ZelGuessPictureManager::GetFixedRandomValue("device-b", day, 0.05f), a);

    // Fixes the device id, so that the daily offset does not depend on the machine that runs the
    // test.
    engine::SystemInfo::OverrideDeviceUniqueIdentifier("0123456789abcdef0123456789abcdef");
    manager->StartGame(GuessPictureGameType::CountryFlag);
    const float first = manager->GetScoreRanking();
    EXPECT_EQ(manager->GetScoreRanking(), first);
    struct Case {
        int score;
        float low, high;
    };
    // The curve reaches 1 at 300 points; far beyond it and below 0 the ranking is clamped.
    manager->gameConfig.flagScoreRankingCurve = CvnAnimationCurveAsset(AnimationCurve::Linear(0, -0.5f, 300, 1.5f));
    // The curve gives -0.5 at 0 points and 1.5 at 300, too far out for an offset of 0.05 to bring
    // back, so the limits 0 and 0.999 show exactly. At 150 points it gives 0.5, and the band
    // leaves 0.05 on either side.
    for (const Case c : {Case{0, 0.0f, 0.0f}, Case{300, 0.999f, 0.999f}, Case{150, 0.45f, 0.55f}}) {
        manager->CurrentScore = c.score;
        const float r = manager->GetScoreRanking();
        EXPECT_GE(r, c.low) << c.score;
        EXPECT_LE(r, c.high) << c.score;
    }
    engine::SystemInfo::OverrideDeviceUniqueIdentifier("");
}

TEST_F(GuessPictureMatchTest, TablesAreReadFromTextResourcesWhenTheManagerStarts) {
    // The text opens with a UTF-8 byte order mark, which has to be stripped or the first name
    // would not equal 中国. The last row has no comma and is dropped, so four rows give three
    // entries.
    Headless().WritePackaged("Resources/GuessPicture/flags.txt", "\xEF\xBB\xBF中国,1\n法国,2\n巴西,3\n坏行\n");
    // The right answer stands before the colon; the wrong ones follow, each with its difficulty
    // after a comma and parted by semicolons.
    Headless().WritePackaged("Resources/GuessPicture/places.txt", "长城:金字塔,1;泰姬陵,2\n");
    Headless().WritePackaged("Resources/GuessPicture/cities.txt", "成都,chengdu,大熊猫的故乡,1,1\n");
    manager->countryFlagsDifficultyText = "GuessPicture/flags";
    manager->placesAnswersText = "GuessPicture/places";
    manager->cityDifficultyText = "GuessPicture/missing";
    // An old row, there to show that a city table that cannot be loaded empties the list instead
    // of keeping it.
    manager->cityDifficulty = {{"旧", "old", "", 1, true}};
    // The manager already started in SetUp, so it is called directly to read the tables again
    // under the new names.
    manager->OnStarted();
    EXPECT_EQ(manager->countryFlagsDifficulty.size(), 3u);
    EXPECT_EQ(manager->countryFlagsDifficulty[0].first, "中国");
    ASSERT_EQ(manager->placesAnswers.size(), 1u);
    EXPECT_TRUE(manager->cityDifficulty.empty());
    // A places table that does not load keeps the places read before.
    manager->placesAnswersText = "GuessPicture/none";
    manager->ReadFromPlacesAnswersText();
    EXPECT_EQ(manager->placesAnswers.size(), 1u);
}

}  // namespace
