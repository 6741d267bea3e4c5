// The quiz manager's leaderboards against a local web service: the 300-second caches and forced
// queries, top lists with their profiles (built for showing only), the upload rules, the guest's and
// the signed-in user's weekly bests with their weeks, and the failure paths.

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "frame/ZelUtils.h"
#include "quiz/tests/QuizTestSupport.h"

using namespace zel;
using namespace zel::quiztest;
using zel::engine::Signals;
using zel::engine::testing::HttpAnswer;
using zel::engine::testing::SeenRequest;
using CvnASUser = Corvana::WebService::AccountService::CvnASUser;

namespace {

// Wraps a body as a JSON reply, the form in which the handlers below answer.
HttpAnswer Json(const std::string& body) { return HttpAnswer::Text(body, "application/json"); }

// The paths serve as keys for the handlers, the faults and the request counts, so all three must
// use the same text.
constexpr const char* kWeeklyTop = "/proj/2.0/leaderboard/weekly/top100_simple";
// Holds the user id 7, like the upload path, so a test has to sign in as "7" to reach these
// handlers.
constexpr const char* kOwnWeekly = "/proj/2.0/users/7/leaderboard/weekly/score";
constexpr const char* kUpload = "/proj/2.0/users/7/leaderboard/score";
constexpr const char* kProfiles = "/proj/2.0/users/userProfile";

class ManagerTest : public QuizManagerTest {
protected:
    // Sets up the handlers and the cached profile before the manager is made, so whatever it asks
    // for finds them in place.
    void SetUp() override {
        QuizManagerTest::SetUp();
        // The ids come once as text and twice as numbers, and the manager has to read both. The
        // entries have no rank of their own.
        server.Get(kWeeklyTop, [](const SeenRequest&) {
            return Json(R"({"top100_simple":[{"userId":"1","score":5000,"round":30},{"userId":2,"score":4000,"round":25},)"
                        R"({"userId":3,"score":100,"round":2}]})");
        });
        // One pattern answers for the weekly and the all-time top 50.
        server.Get("/proj/2.0/leaderboard/(weekly|history)/top50_simple", [](const SeenRequest&) {
            return Json(R"({"top50_simple":[{"userId":1,"score":5000,"round":30}]})");
        });
        // A well-formed reply without the expected list, for the failure test.
        server.Get("/proj/2.0/leaderboard/history/top100_simple", [](const SeenRequest&) { return Json(R"({"elsewhere":[]})"); });
        // Returns user 2 whatever was asked, so user 3 stays without a profile.
        server.Post(kProfiles, [](const SeenRequest&) {
            return Json(R"({"userProfile":[{"userId":2,"nickName":"<b>小红</b>","profileUrl":"https://img.example.com/2.jpg","platform":"weixin"}]})");
        });
        server.Get(kOwnWeekly, [](const SeenRequest&) { return Json(R"({"score":1200,"round":9,"rank":4})"); });
        server.Get("/proj/2.0/users/7/leaderboard/history/score", [](const SeenRequest&) { return Json(R"({"score":9000,"round":40,"rank":2})"); });
        // Answers 1300 whatever was sent, so a test can tell the service's score from the uploaded
        // one.
        server.Post(kUpload, [](const SeenRequest&) { return Json(R"({"weekly_score":1300})"); });
        // User 1 is known to the account manager beforehand and so needs no profile request.
        cachedProfiles[1] = {1, std::string("小明"), std::string("https://img.example.com/1.jpg"), std::string("apple")};
        MakeManager();
    }

    // For queries that should succeed: waits, then takes the value. Tests of failures call Await
    // themselves and look at IsFaulted.
    template <class T>
    T Get(const engine::Future<T>& future) {
        EXPECT_TRUE(Await(future));
        return future.Get();
    }
    // Passes the whole span in a single frame, which is enough for the age of a cache.
    void AdvanceClock(double seconds) { Step(1, static_cast<float>(seconds)); }
    // Takes the time as a clock at UTC+8 shows it and sets the engine's UTC clock 8 hours earlier:
    // noon on 8 March becomes 04:00 UTC the same day.
    void SetNowUtc8(int year, unsigned month, unsigned day, int hour = 12) {
        engine->GetManualClock()->SetUtcNow(std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>((MakeZelDateTime(year, month, day, hour) - std::chrono::hours(8)).time_since_epoch())));
    }
};

}  // namespace

TEST_F(ManagerTest, TopListsAreCachedForThreeHundredSecondsPerN) {
    ZelQuizManager::TopResults first = Get(manager->GetLeaderBoardWeeklyTopResults(100, false));
    ASSERT_TRUE(first.list);
    EXPECT_TRUE(first.fetched);
    EXPECT_EQ(server.Requests(kWeeklyTop), 1);
    AdvanceClock(299);
    EXPECT_FALSE(Get(manager->GetLeaderBoardWeeklyTopResults(100, false)).fetched) << "from the cache";
    EXPECT_TRUE(Get(manager->GetLeaderBoardWeeklyTopResults(50, false)).fetched) << "another N asks the service";
    // The list for 100 was still young enough, but the query for 50 took its place: the cache
    // holds one N at a time.
    EXPECT_TRUE(Get(manager->GetLeaderBoardWeeklyTopResults(100, false)).fetched);
    // Counts from the fetch just before, not from the first one.
    AdvanceClock(300);
    EXPECT_FALSE(Get(manager->GetLeaderBoardWeeklyTopResults(100, false)).fetched) << "300 s is still valid";
    AdvanceClock(0.01);
    EXPECT_TRUE(Get(manager->GetLeaderBoardWeeklyTopResults(100, false)).fetched) << "past 300 s";
    EXPECT_TRUE(Get(manager->GetLeaderBoardWeeklyTopResults(100, true)).fetched) << "forced";
    // The first query, the one after the 50, the one past 300 s and the forced one. The top 50 has
    // its own path and is not counted here.
    EXPECT_EQ(server.Requests(kWeeklyTop), 4);
}

TEST_F(ManagerTest, TopListEntriesGetTheirProfilesAsDisplayOnlyUsers) {
    ZelQuizManager::TopResults top = Get(manager->GetLeaderBoardWeeklyTopResults(100, false));
    ASSERT_TRUE(top.list);
    const auto& list = *top.list;
    ASSERT_EQ(list.size(), 3u);
    // Ranks come from the position in the list, starting at 1.
    EXPECT_EQ(list[0].rank, 1);
    EXPECT_EQ(list[2].rank, 3);
    EXPECT_EQ(list[1].score, 4000);
    EXPECT_EQ(list[1].rounds, 25);
    ASSERT_TRUE(list[0].user) << "from the account manager's cache";
    EXPECT_EQ(list[0].user->NickName(), "小明");
    EXPECT_EQ(list[0].user->UserPlatform(), CvnASUser::Platform::apple);
    ASSERT_TRUE(list[1].user) << "from the service's profiles";
    EXPECT_EQ(list[1].user->UserId(), "2");
    EXPECT_EQ(list[1].user->NickName(), "<b>小红</b>") << "kept as the service gave it, for plain-text display";
    EXPECT_EQ(list[1].user->UserPlatform(), CvnASUser::Platform::weixin);
    EXPECT_FALSE(list[2].user) << "a profile the service does not return";

    const std::vector<SeenRequest> seen = server.Seen();
    auto post = std::find_if(seen.begin(), seen.end(), [](const SeenRequest& r) { return r.path == kProfiles; });
    ASSERT_NE(post, seen.end());
    // User 1 is left out because its profile was cached. Its id came as text in the list, yet ids
    // are sent as numbers.
    EXPECT_EQ(nlohmann::json::parse(post->body), nlohmann::json::parse(R"({"userIds":[2,3]})")) << "the unknown ids, as numbers";
    // A fetched profile is handed on to the account manager; user 3, for whom none came, adds
    // nothing.
    ASSERT_EQ(mergedProfiles.size(), 1u);
    EXPECT_EQ(mergedProfiles[0].userId, 2);
    EXPECT_EQ(mergedProfiles[0].platform, std::string("weixin"));

    // Users built for the board never become the SDK's user, and no user file is written.
    EXPECT_EQ(CvnASUser::CurrentUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Headless().DataPath() / ".cvnasuserdata"));
}

TEST_F(ManagerTest, AFailedOrMemberlessReplyFailsTheQuery) {
    // This path answers without the list's member, which must fault the query and not pass for an
    // empty board.
    auto history = manager->GetLeaderBoardHistoryTopResults(100, false);
    ASSERT_TRUE(Await(history));
    EXPECT_TRUE(history.IsFaulted()) << "a reply without the list";
    server.SetFault(kWeeklyTop, engine::testing::HttpFault::NotFound);
    // Forced, so that the query meets the fault whatever the cache holds.
    auto weekly = manager->GetLeaderBoardWeeklyTopResults(100, true);
    ASSERT_TRUE(Await(weekly));
    EXPECT_TRUE(weekly.IsFaulted());
    server.SetFault(kWeeklyTop, engine::testing::HttpFault::None);
    // Not forced: had the failure stored something, this would come from the cache with fetched
    // false.
    EXPECT_TRUE(Get(manager->GetLeaderBoardWeeklyTopResults(100, false)).fetched) << "the failure cached nothing";

    // A second user gets a path of its own, so the broken reply leaves user 7's handler alone.
    SignIn("8");
    server.Get("/proj/2.0/users/8/leaderboard/weekly/score", [](const SeenRequest&) { return Json(R"({"rank":3})"); });
    auto own = manager->GetCurrentUserLeaderBoardWeeklyStatus(true);
    ASSERT_TRUE(Await(own));
    EXPECT_TRUE(own.IsFaulted()) << "an own rank without score and round";
}

TEST_F(ManagerTest, OwnRankIsCachedForItsUserForcedOnRequestAndForgottenAtLogout) {
    // An empty value and not a fault, and the service is never asked.
    EXPECT_FALSE(Get(manager->GetCurrentUserLeaderBoardWeeklyStatus(false))) << "a guest has no rank";
    EXPECT_EQ(server.Requests(kOwnWeekly), 0);
    SignIn("7");
    std::optional<ZelLeaderBoardRanking> own = Get(manager->GetCurrentUserLeaderBoardWeeklyStatus(false));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->rank, 4);
    EXPECT_EQ(own->score, 1200);
    // The ranking holds the signed-in user object itself, not one built from a profile.
    EXPECT_EQ(own->user, user);
    // Querying the weekly rank also updates the best that new scores are compared with.
    EXPECT_EQ(manager->GetBestWeeklyScore(), 1200) << "the weekly rank tells the best";
    Get(manager->GetCurrentUserLeaderBoardWeeklyStatus(false));
    EXPECT_EQ(server.Requests(kOwnWeekly), 1);
    Get(manager->GetCurrentUserLeaderBoardWeeklyStatus(true));
    EXPECT_EQ(server.Requests(kOwnWeekly), 2) << "forced";

    std::optional<ZelLeaderBoardRanking> history = Get(manager->GetCurrentUserLeaderBoardHistoryStatus(false));
    ASSERT_TRUE(history);
    EXPECT_EQ(history->score, 9000);
    // 9000 is higher, but taking it over would keep this week's scores from being uploaded.
    EXPECT_EQ(manager->GetBestWeeklyScore(), 1200) << "the all-time rank leaves the weekly best";

    // The signal alone: user stays set, so the next query is still for user 7 and shows that the
    // logout emptied the cache.
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().Dispatch("7");
    Get(manager->GetCurrentUserLeaderBoardWeeklyStatus(false));
    EXPECT_EQ(server.Requests(kOwnWeekly), 3) << "after logout the next query goes to the service";

    // A reply that comes after the user left is dropped.
    server.SetFault(kOwnWeekly, engine::testing::HttpFault::Hold);
    auto late = manager->GetCurrentUserLeaderBoardWeeklyStatus(true);
    // Waits until the fourth request has reached the server. If the user left earlier, the query
    // might end as a guest's and the late reply would go untested.
    engine::testing::StepUntil(*engine, [&] { return server.Requests(kOwnWeekly) == 4; }, engine::testing::kWaitLimit, 0.0f);
    user = nullptr;
    server.Release();
    // The dropped reply gives an empty value, as for a guest, not a fault.
    EXPECT_FALSE(Get(late));
}

TEST_F(ManagerTest, UploadsOnlyABetterScoreOfTheSignedInUserAndAlwaysFinishes) {
    SignIn("7");
    manager->currentASUserBestWeeklyScore = 1200;
    // The best counts only together with its week. Without this line it would be stale and read as
    // 0, and the 1200 below would be uploaded.
    manager->currentASUserBestWeeklyScoreWeek = SerializedLeaderBoardScore::WeekNumberFromDateTime(ZelUtils::GetTimeNowUtc8());
    struct Case {
        int score;
        bool uploaded;
    };
    // An equal score, a zero and a better one: the comparison is strict, so 1200 against 1200
    // sends nothing.
    for (const Case c : {Case{1200, false}, Case{0, false}, Case{1250, true}}) {
        SCOPED_TRACE(c.score);
        events.clear();
        // The server counts over the whole test, so each case compares with the count before it.
        const int before = server.Requests(kUpload);
        ASSERT_TRUE(Await(manager->UpdateChallengeLeaderboards(c.score, 9)));
        // Both events come even when nothing is sent, so whoever waits for "finished" is not left
        // hanging.
        EXPECT_EQ(events, (std::vector<std::string>{"began", "finished"}));
        EXPECT_EQ(server.Requests(kUpload) - before, c.uploaded ? 1 : 0);
    }
    EXPECT_EQ(manager->GetBestWeeklyScore(), 1300) << "the service's weekly score";
    const std::vector<SeenRequest> seen = server.Seen();
    // The first upload found is the one for 1250, as the two cases before it sent none.
    auto post = std::find_if(seen.begin(), seen.end(), [](const SeenRequest& r) { return r.path == kUpload; });
    EXPECT_EQ(nlohmann::json::parse(post->body), nlohmann::json::parse(R"({"score":1250,"round":9})"));

    // A failed upload is swallowed and sends the next own-rank query to the service.
    Get(manager->GetCurrentUserLeaderBoardWeeklyStatus(false));
    // Taken after a query that filled the cache, so one more request later can only come from the
    // failed upload having dropped it.
    const int ranks = server.Requests(kOwnWeekly);
    server.SetFault(kUpload, engine::testing::HttpFault::NotFound);
    events.clear();
    auto failed = manager->UpdateChallengeLeaderboards(5000, 30);
    ASSERT_TRUE(Await(failed));
    // The caller sees an ordinary finish; the failure shows in the next rank query instead.
    EXPECT_FALSE(failed.IsFaulted());
    EXPECT_EQ(events, (std::vector<std::string>{"began", "finished"}));
    Get(manager->GetCurrentUserLeaderBoardWeeklyStatus(false));
    EXPECT_EQ(server.Requests(kOwnWeekly), ranks + 1);
}

TEST_F(ManagerTest, TheGuestsWeeklyBestRollsOverWithTheWeekAndIsSaved) {
    SetNowUtc8(2026, 3, 4);  // a Wednesday
    ASSERT_TRUE(Await(manager->UpdateChallengeLeaderboards(3000, 20)));
    EXPECT_EQ(manager->GetBestWeeklyScore(), 3000);
    EXPECT_EQ(server.Requests(kUpload), 0) << "a guest uploads nothing";
    SetNowUtc8(2026, 3, 8);  // the Sunday after: a new week
    // The change of week alone makes the old best read as 0; no new game is needed for it.
    EXPECT_EQ(manager->GetBestWeeklyScore(), 0);
    EXPECT_EQ(manager->GetGuestBestWeeklyScoreRounds(), 0);
    ASSERT_TRUE(Await(manager->UpdateChallengeLeaderboards(1000, 8)));
    EXPECT_EQ(manager->GetBestWeeklyScore(), 1000) << "last week's 3000 does not carry over";
    // 1 January 2026 is a Thursday, so week 1 starts on Sunday 28 December. Ten weeks later, on 8
    // March, week 11 begins: 2026 x 100 + 11.
    EXPECT_EQ(manager->guestLBScore.weekNumber, 202611) << "2026 and its 11th week (Sunday to Saturday, week 1 holds 1 January)";
    // A lower score changes neither the best nor its rounds, which are still 8 after the reload
    // below.
    ASSERT_TRUE(Await(manager->UpdateChallengeLeaderboards(900, 7)));
    EXPECT_EQ(manager->GetBestWeeklyScore(), 1000);

    // A new manager reads the file back.
    engine::Objects::Destroy(&manager->GetGameObject());
    // Gives the engine a frame to carry out the destruction before the next manager is made.
    Step();
    MakeManager();
    EXPECT_EQ(manager->GetBestWeeklyScore(), 1000);
    EXPECT_EQ(manager->GetGuestBestWeeklyScoreRounds(), 8);
    EXPECT_TRUE(std::filesystem::exists(Headless().DataPath() / "CvnData/QuizLeaderBoard" / "QuizGuest_QuizLeaderBoardScore.save"));
}

TEST_F(ManagerTest, ASignedInBestOfAnotherWeekCountsAsZero) {
    SetNowUtc8(2026, 3, 7);  // Saturday
    SignIn("7");
    Get(manager->GetCurrentUserLeaderBoardWeeklyStatus(false));
    EXPECT_EQ(manager->GetBestWeeklyScore(), 1200);
    // One day later, but across the border between the weeks, which lies between Saturday and
    // Sunday.
    SetNowUtc8(2026, 3, 8);
    EXPECT_EQ(manager->GetBestWeeklyScore(), 0) << "last week's best is stale";
    events.clear();
    // 500 is below last week's 1200, so an upload shows that the stale best is left out of the
    // comparison too.
    ASSERT_TRUE(Await(manager->UpdateChallengeLeaderboards(500, 4)));
    EXPECT_EQ(server.Requests(kUpload), 1) << "beats this week's best of 0";
}

TEST_F(ManagerTest, SigningInStartsAFreshGuestRecordAndAsksForTheWeeklyRank) {
    ASSERT_TRUE(Await(manager->UpdateChallengeLeaderboards(3000, 20)));
    SignIn("7");
    // Announces the user. This is what resets the guest's record and starts the weekly query, with
    // no call by the test.
    Signals::Get<CvnASUserObtainedSignal>().Dispatch(*user);
    EXPECT_EQ(manager->guestLBScore.weeklyBestScore, 0);
    // The rank comes over the local web service, so the best turns to 1200 some frames later.
    ASSERT_TRUE(engine::testing::StepUntil(*engine, [&] { return manager->GetBestWeeklyScore() == 1200; }, engine::testing::kWaitLimit, 0.0f));
    // Back to a guest, whose best is read from the guest's record again.
    user = nullptr;
    EXPECT_EQ(manager->GetBestWeeklyScore(), 0) << "the guest's old best is gone";
}

TEST_F(ManagerTest, TheWeeklyBoardExpiresAtTheNextMondayMidnight) {
    // Day 1 is a Sunday and expires an hour later, at midnight. Day 2 is itself a Monday but its
    // midnight has passed, so it gets the 9th, as do the days after it.
    struct Case {
        unsigned day;  // March 2026: the 2nd is a Monday
        unsigned expiryDay;
    };
    for (const Case c : {Case{1, 2}, Case{2, 9}, Case{4, 9}, Case{8, 9}}) {
        // The board's end and the week number change on different days: on Sunday 8 March the
        // number is already the new one, while the board runs until Monday the 9th.
        SetNowUtc8(2026, 3, c.day, 23);
        EXPECT_EQ(manager->GetChallengeModeWeeklyLeaderboardExpire(), MakeZelDateTime(2026, 3, c.expiryDay)) << c.day;
    }
}

TEST_F(ManagerTest, AMissingOrBrokenGuestFileGivesAFreshRecordSavedAtOnce) {
    const auto file = Headless().DataPath() / "CvnData/QuizLeaderBoard/QuizGuest_QuizLeaderBoardScore.save";
    EXPECT_TRUE(std::filesystem::exists(file)) << "made when the first manager started";
    // The first manager has to be gone before the file is spoilt, so that the next one starts from
    // the broken text.
    engine::Objects::Destroy(&manager->GetGameObject());
    Step();
    Headless().WriteData("CvnData/QuizLeaderBoard/QuizGuest_QuizLeaderBoardScore.save", "not a save");
    engine::LogCapture log;
    MakeManager();
    EXPECT_EQ(manager->GetBestWeeklyScore(), 0);
    // The fresh record belongs to the current week, so a score made now is compared within the
    // right week.
    EXPECT_EQ(manager->guestLBScore.weekNumber, SerializedLeaderBoardScore::WeekNumberFromDateTime(ZelUtils::GetTimeNowUtc8()));
    EXPECT_TRUE(std::filesystem::exists(file));
    // Removes the saved file itself and does not put an empty record in its place.
    manager->DeleteGuestLeaderBoardScore();
    EXPECT_FALSE(std::filesystem::exists(file));
}
