// The stand-in web service, spoken to through the SDK's own client (which signs every request) and,
// for what the client never sends, through a plain HTTP client.

#include "tools/standin/StandinService.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/Waiting.h"
#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnWSCore.h"
#include "tools/standin/StandinStore.h"

using namespace zel::standin;
using namespace Corvana::WebService;
using nlohmann::json;

namespace {

// StartService hands the same id and key to the service and to the client, because the service
// checks the client's signatures against them.
constexpr const char* kAppId = "standintest";
constexpr const char* kAppKey = "k3g2ulh0lz9ou7tgeue9";
// SignIn only gets an answer if the service knows this union id together with this access token,
// so a change here needs the same change in the catalogue's identities.
constexpr const char* kUnion = "ozel-test-union-0001";
constexpr const char* kAccess = "zel-test-access-token-0001";

// The committed catalogue is read from the source tree, so the ids, scores and sample players the
// tests expect are tied to that file, and the working directory does not matter.
std::filesystem::path Catalogue() { return std::filesystem::path(ZEL_SOURCE_DIR) / "data/Service/StandinCatalogue.json"; }

// Gives a test its own service over its own temporary folder, and points the process-wide client
// at it. Call goes through that client, signed and with the current session; Control goes to the
// service's control paths with neither.
class StandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is shared by the whole process, so work left by an earlier test is dropped
        // before this one starts to pump.
        zel::engine::MainThreadQueue::Get().Clear();
        StartService();
    }
    void TearDown() override {
        // The client goes down before the service it talks to, and the queue is cleared last so
        // that anything queued during the shutdown is dropped too.
        CvnWSCore::Shutdown();
        service.reset();
        zel::engine::MainThreadQueue::Get().Clear();
    }

    // Kept apart from SetUp so that a test can restart the service: the state folder belongs to
    // the fixture, so a second start finds what the first one stored.
    void StartService() {
        StandinOptions options;
        options.stateDir = state.Path();
        options.catalogueFile = Catalogue();
        options.appId = kAppId;
        options.appKey = kAppKey;
        options.project = "zelglobe";
        std::string error;
        service = StandinService::Start(options, &error);
        // A fatal failure leaves only this function, before the null service is used below; coming
        // from SetUp, it also keeps the test body from running.
        ASSERT_TRUE(service) << error;
        // No port is set in the options, so the client takes its address from the service once it
        // runs.
        CvnWSCore::Initialize(kAppId, kAppKey, service->Address(), "zelglobe");
    }

    // The call's answer, or the HTTP status that refused it (0 for a transfer that failed).
    struct Result {
        // Null when the call was refused or failed, so tests check it before they read fields.
        CvnDictionaryPtr answer;
        // Stays at 200 for a call that succeeded, since only the error path in Call writes it; it
        // is not read from the response.
        int status = 200;
    };
    // Sends one request through the SDK's client and blocks until it is finished. The path is
    // relative: "achievements" here is "/zelglobe/2.0/achievements" for a plain HTTP client.
    Result Call(const std::string& method, const std::string& path, std::optional<CvnValue> body = std::nullopt) {
        auto client = CvnWSCore::HttpClient();
        auto f = client->Request<CvnDictionaryPtr>(path, method, nullptr, std::move(body), nullptr, true, true, false);
        EXPECT_TRUE(zel::engine::testing::PumpUntilDone(f));
        Result r;
        if (!f.IsFaulted()) {
            r.answer = f.Get();
            return r;
        }
        // The future holds its failure as an exception pointer, and rethrowing it is how the type
        // is told apart: an HTTP refusal carries a code, such as 403 for another user's path.
        try {
            std::rethrow_exception(f.Error());
        } catch (const CvnHttpResponseErrorStatusException& e) {
            r.status = e.Code();
        } catch (...) {
            // No HTTP status arrived at all, which is how the test of the cut answer recognises a
            // broken transfer.
            r.status = 0;
        }
        return r;
    }
    // Steers or reads the service itself: its clock, its faults and its click counts. Any method
    // other than GET and DELETE is sent as a POST, and only a POST carries the body.
    json Control(const std::string& method, const std::string& what, const json& body = json::object()) {
        httplib::Client http("127.0.0.1", service->Port());
        auto res = method == "GET" ? http.Get(("/__control/" + what).c_str())
                 : method == "DELETE" ? http.Delete(("/__control/" + what).c_str())
                                      : http.Post(("/__control/" + what).c_str(), body.dump(), "application/json");
        EXPECT_TRUE(res);
        // A failed request gives a null JSON value after the expectation has been recorded, so the
        // result is not dereferenced.
        return res ? json::parse(res->body) : json();
    }
    // Signs the test identity in; the client then carries the user's session.
    std::string SignIn() {
        // The credentials are nested under the platform's name, inside authData.
        CvnValue auth = CvnValue::Dictionary(
            {{"weixin", CvnValue::Dictionary({{"unionid", kUnion}, {"access_token", kAccess}})}});
        Result r = Call("POST", "users",
                        CvnValue::Dictionary({{"authData", auth}, {"nickName", "测试同学"}, {"profileUrl", ""}}));
        EXPECT_TRUE(r.answer);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed sign-in
        // returns an empty id instead.
        if (!r.answer) return {};
        // The token stays on the shared client, so later Calls act as this user until a test
        // replaces or clears it.
        CvnWSCore::HttpClient()->SetSessionToken(*r.answer->Get("sessionToken").AsText());
        return r.answer->Get("userId").ToText();
    }
    // A missing answer or a value that is no integer becomes -1, which none of the tests expect,
    // so it shows as a failed comparison instead of a crash.
    int Int(const CvnDictionaryPtr& d, const char* key) { return d ? d->Get(key).AsInt32().value_or(-1) : -1; }

    // Declared before the service and so destroyed after it: the folder outlives whatever writes
    // into it.
    zel::engine::testing::TempFolder state{"zel-standin"};
    std::unique_ptr<StandinService> service;
};

}  // namespace

// The calendar functions are given fixed instants, so the result does not depend on the day the
// test runs.
TEST(StandinClock, DailyAndWeeklyResetsFollowTheUtc8Calendar) {
    using namespace std::chrono;
    // 2024-06-05 is a Wednesday.
    const Utc8Time wednesday = sys_days(2024y / June / 5) + hours(23) + minutes(59);
    // One minute before midnight, the daily reset is the midnight that follows, not one 24 hours
    // away.
    EXPECT_EQ(FormatUtc8(NextDailyReset(wednesday)), "2024-06-06 00:00:00");
    EXPECT_EQ(FormatUtc8(NextWeeklyReset(wednesday)), "2024-06-10 00:00:00");
    // A week is named by the Monday that began it, which for Wednesday 5 June is 3 June.
    EXPECT_EQ(WeekKey(wednesday), "week-2024-06-03");
    const Utc8Time monday = sys_days(2024y / June / 10);
    EXPECT_EQ(FormatUtc8(NextWeeklyReset(monday)), "2024-06-17 00:00:00") << "a Monday's reset is a week later";
    EXPECT_EQ(WeekKey(monday), "week-2024-06-10");
    // One second before Monday's midnight is still Sunday 9 June, so the boundary instant itself
    // is the first of the new week.
    EXPECT_EQ(WeekKey(monday - seconds(1)), "week-2024-06-03");
}

TEST_F(StandinTest, AnswersOnlySignedRequestsOfTheApp) {
    // A properly signed call has to succeed first; otherwise a service that refused everything
    // would pass the rows below.
    EXPECT_TRUE(Call("GET", "achievements").answer);
    httplib::Client http("127.0.0.1", service->Port());
    struct Row {
        const char* name;
        httplib::Headers headers;
    } rows[] = {
        {"no signature", {{"X-CVN-Id", kAppId}}},
        {"another app", {{"X-CVN-Id", "other"}, {"X-CVN-Sign", CvnWSCore::HttpClient()->MakeSignature(0)}}},
        {"a time long past", {{"X-CVN-Id", kAppId}, {"X-CVN-Sign", CvnWSCore::HttpClient()->MakeSignature(1000)}}},
        {"a forged digest", {{"X-CVN-Id", kAppId}, {"X-CVN-Sign", "00000000000000000000000000000000,1700000000000"}}},
    };
    for (const auto& row : rows) {
        // The plain client adds no project or version to the path and signs nothing, so the full
        // path is written out and the row's headers are all the service has to judge by.
        auto res = http.Get("/zelglobe/2.0/achievements", row.headers);
        ASSERT_TRUE(res) << row.name;
        EXPECT_EQ(res->status, 401) << row.name;
    }
}

TEST_F(StandinTest, SignInNeedsTheAccessTokenOfTheUnionIdAndUserPathsTheUsersOwnSession) {
    // Two ways to fail for a known union id: a wrong access token here, and none at all below.
    CvnValue wrong = CvnValue::Dictionary({{"weixin", CvnValue::Dictionary({{"unionid", kUnion}, {"access_token", "guess"}})}});
    EXPECT_EQ(Call("POST", "users", CvnValue::Dictionary({{"authData", wrong}})).status, 401);
    CvnValue bare = CvnValue::Dictionary({{"weixin", CvnValue::Dictionary({{"unionid", kUnion}})}});
    EXPECT_EQ(Call("POST", "users", CvnValue::Dictionary({{"authData", bare}})).status, 401);

    const std::string id = SignIn();
    ASSERT_FALSE(id.empty());
    Result own = Call("GET", "users/" + id);
    ASSERT_TRUE(own.answer);
    EXPECT_EQ(*own.answer->Get("nickName").AsText(), "测试同学");
    EXPECT_TRUE(own.answer->Get("sessionToken").IsNull()) << "only the sign-in hands a token out";
    // The user's record must not repeat the credential it was signed in with.
    EXPECT_EQ(own.answer->Get("authData").ToText().find(kAccess), std::string::npos);

    // A sample player's id with this user's session, and any user path without a session.
    for (const std::string& path : {std::string("users/1001"), std::string("users/1001/tasks/TASK_DAILY_SIGNIN"),
                                    std::string("users/1001/leaderboard/weekly/score")}) {
        // Tasks are done with a POST while the other two paths are read with a GET, so the refusal
        // is tested with the method the path really takes.
        const std::string method = path.find("tasks") != std::string::npos ? "POST" : "GET";
        EXPECT_EQ(Call(method, path).status, 403) << path;
    }
    // A valid session of another user gives 403, whereas the missing and unknown sessions below
    // give 401.
    EXPECT_EQ(Call("DELETE", "users/1001").status, 403);
    CvnWSCore::HttpClient()->SetSessionToken(std::nullopt);
    EXPECT_EQ(Call("GET", "users/" + id).status, 401);
    CvnWSCore::HttpClient()->SetSessionToken("not-a-session");
    EXPECT_EQ(Call("GET", "users/" + id).status, 401);
}

TEST_F(StandinTest, ATaskIsDoneOncePerResetAndRewardsItsScore) {
    const std::string id = SignIn();
    Result first = Call("POST", "users/" + id + "/tasks/TASK_DAILY_SIGNIN");
    ASSERT_TRUE(first.answer);
    EXPECT_EQ(Int(first.answer, "score"), 10);
    const std::string next = *first.answer->Get("NextResetAt_UTC8").AsText();
    // Skips the date and the space, 11 characters, so "2024-06-06 00:00:00" leaves "00:00:00".
    EXPECT_EQ(next.substr(11), "00:00:00");
    Result again = Call("POST", "users/" + id + "/tasks/TASK_DAILY_SIGNIN");
    EXPECT_EQ(Int(again.answer, "score"), 10) << "done already until the next reset";
    EXPECT_EQ(*again.answer->Get("NextResetAt_UTC8").AsText(), next);

    // A full day ahead passes the next midnight whatever the hour of the run, so the daily task
    // can be done again.
    Control("POST", "clock", {{"offsetSeconds", 86400}});
    Result tomorrow = Call("POST", "users/" + id + "/tasks/TASK_DAILY_SIGNIN");
    EXPECT_EQ(Int(tomorrow.answer, "score"), 20);
    Result weekly = Call("POST", "users/" + id + "/tasks/TASK_WEEKLY_WX_SHARE");
    // The 20 points of two daily sign-ins plus 30 for the weekly task.
    EXPECT_EQ(Int(weekly.answer, "score"), 50);
    EXPECT_EQ(Call("POST", "users/" + id + "/tasks/TASK_NONE").status, 404);

    Result user = Call("GET", "users/" + id);
    ASSERT_TRUE(user.answer);
    EXPECT_EQ(Int(user.answer, "points"), 50);
    // Three rewards came from two different tasks: the daily one is listed once although it was
    // done on two days.
    EXPECT_EQ(user.answer->Get("tasks").AsList()->size(), 2u);
}

TEST_F(StandinTest, UnlocksScoreOnceAndRedeemAnswersFailSuccessAndRedeemed) {
    const std::string id = SignIn();
    auto unlock = [&](const char* achievement) {
        return Call("POST", "users/" + id + "/achievements/unlock",
                    CvnValue::Dictionary({{"unlock", CvnValue::List({achievement})}}));
    };
    // An unknown achievement is not an error: the call is answered, with an empty list.
    EXPECT_EQ(unlock("ACHV_NOT_THERE").answer->Get("unlocked").AsList()->size(), 0u);
    Result cheap = Call("POST", "users/" + id + "/rewards/REWARD_GEO_TRIAL");
    // Too few points is also a normal answer whose status field says "fail", not an HTTP refusal.
    EXPECT_EQ(*cheap.answer->Get("status").AsText(), "fail") << "no points yet";

    Result wonders = unlock("ACHV_KNOW_WONDERS");
    ASSERT_EQ(wonders.answer->Get("unlocked").AsList()->size(), 1u);
    EXPECT_EQ(wonders.answer->Get("unlocked").AsList()->at(0).ToText(), "ACHV_KNOW_WONDERS");
    // Unlocked a second time on purpose: the score read next must still be 100, not 200.
    unlock("ACHV_KNOW_WONDERS");
    Result user = Call("GET", "users/" + id);
    EXPECT_EQ(Int(user.answer, "score"), 100);
    EXPECT_EQ(Int(user.answer, "points"), 100);

    Result success = Call("POST", "users/" + id + "/rewards/REWARD_GEO_TRIAL");
    EXPECT_EQ(*success.answer->Get("status").AsText(), "success");
    const std::string code = success.answer->Get("code").ToText();
    EXPECT_FALSE(code.empty());
    // The 50 points left would pay the price again, so the balance read below shows that the
    // repeat took nothing: a second charge would leave 0.
    Result redeemed = Call("POST", "users/" + id + "/rewards/REWARD_GEO_TRIAL");
    EXPECT_EQ(*redeemed.answer->Get("status").AsText(), "redeemed");
    user = Call("GET", "users/" + id);
    EXPECT_EQ(Int(user.answer, "points"), 50) << "the price is paid once";
    EXPECT_EQ(Int(user.answer, "score"), 100) << "redeeming leaves the score";
    // The code stays in the user's record, so it can be read again after the redemption.
    EXPECT_EQ(user.answer->Get("rewards").AsList()->at(0).AsDictionary()->Get("code").ToText(), code);
}

TEST_F(StandinTest, LeaderboardsHoldTheSamplePlayersAndTheWeekResetsOnMonday) {
    Result top = Call("GET", "leaderboard/weekly/top100_simple");
    ASSERT_TRUE(top.answer);
    auto list = top.answer->Get("top100_simple").AsList();
    ASSERT_GE(list->size(), 10u);
    EXPECT_EQ(list->at(0).AsDictionary()->Get("userId").ToText(), "1001");
    // Three ids are asked for and two profiles come back: the unknown 999 is left out and does not
    // fail the call.
    Result profiles = Call("POST", "users/userProfile", CvnValue::Dictionary({{"userIds", CvnValue::List({1001, 1002, 999})}}));
    auto people = profiles.answer->Get("userProfile").AsList();
    ASSERT_EQ(people->size(), 2u);
    EXPECT_EQ(people->at(0).AsDictionary()->Get("nickName").ToText(), "小明");
    const std::string picture = people->at(0).AsDictionary()->Get("profileUrl").ToText();
    httplib::Client http("127.0.0.1", service->Port());
    // The profile holds a full URL on this service; cutting off the address leaves the path the
    // plain client needs.
    auto jpeg = http.Get(picture.substr(service->Address().size()).c_str());
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->status, 200);
    // A JPEG begins with the bytes FF D8. The cast matters because a signed char would hold FF as
    // -1 and never equal 0xFF.
    EXPECT_EQ(static_cast<unsigned char>(jpeg->body.at(0)), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg->body.at(1)), 0xD8);

    const std::string id = SignIn();
    // The score has to beat the sample players, as rank 1 is expected below.
    Result posted = Call("POST", "users/" + id + "/leaderboard/score", CvnValue::Dictionary({{"score", 9000}, {"round", 30}}));
    EXPECT_EQ(Int(posted.answer, "weekly_score"), 9000);
    Call("POST", "users/" + id + "/leaderboard/score", CvnValue::Dictionary({{"score", 100}, {"round", 1}}));
    Result rank = Call("GET", "users/" + id + "/leaderboard/weekly/score");
    EXPECT_EQ(Int(rank.answer, "rank"), 1);
    EXPECT_EQ(Int(rank.answer, "score"), 9000) << "the better score of the week stays";

    // Seven days ahead lands in the following week from any weekday, so the weekly entry is empty:
    // score 0, and rank 0 for no place. The history read after it keeps the 9000.
    Control("POST", "clock", {{"offsetSeconds", 7 * 86400}});
    rank = Call("GET", "users/" + id + "/leaderboard/weekly/score");
    EXPECT_EQ(Int(rank.answer, "score"), 0);
    EXPECT_EQ(Int(rank.answer, "rank"), 0);
    Result history = Call("GET", "users/" + id + "/leaderboard/history/score");
    EXPECT_EQ(Int(history.answer, "score"), 9000);
    EXPECT_EQ(Int(history.answer, "rank"), 1);
}

TEST_F(StandinTest, DeletionRemovesTheUserAndItsSessions) {
    const std::string id = SignIn();
    Call("POST", "users/" + id + "/tasks/TASK_DAILY_SIGNIN");
    Result deleted = Call("DELETE", "users/" + id);
    ASSERT_TRUE(deleted.answer);
    EXPECT_EQ(Int(deleted.answer, "score"), 0);
    // The client still sends the old token, so 401 rather than 404 shows that the session itself
    // is gone.
    EXPECT_EQ(Call("GET", "users/" + id).status, 401) << "the session went with the user";
    // A new sign-in makes a fresh user.
    const std::string again = SignIn();
    // The same identity gets a new id and starts from 0, so nothing of the deleted user's 10
    // points is carried over.
    EXPECT_NE(again, id);
    EXPECT_EQ(Int(Call("GET", "users/" + again).answer, "score"), 0);
}

TEST_F(StandinTest, FaultsFailDelayOrCutTheAnswersTheyName) {
    // The path is a pattern, and its anchors keep the fault to this one path; "^rewards$" below
    // would not touch a user's own rewards path.
    Control("POST", "faults", {{"path", "^levels$"}, {"kind", "fail"}, {"status", 503}, {"times", 1}});
    EXPECT_EQ(Call("GET", "levels").status, 503);
    EXPECT_TRUE(Call("GET", "levels").answer) << "the fault held for one answer";
    // No number of times is given, so the fault is removed explicitly before the path is expected
    // to answer again.
    Control("POST", "faults", {{"path", "^rewards$"}, {"kind", "cut"}});
    EXPECT_EQ(Call("GET", "rewards").status, 0) << "a cut answer fails the transfer";
    Control("DELETE", "faults");
    EXPECT_TRUE(Call("GET", "rewards").answer);
    Control("POST", "faults", {{"path", "^tasks$"}, {"kind", "delay"}, {"delayMs", 200}, {"times", 1}});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Call("GET", "tasks").answer);
    // Only the lower bound is checked, so a slow machine cannot fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST_F(StandinTest, ClicksAreCountedAndTheStateOutlivesARestart) {
    const std::string id = SignIn();
    Call("POST", "users/" + id + "/tasks/TASK_DAILY_SIGNIN");
    for (int i = 0; i < 2; ++i)
        Call("POST", "telemetry/trackActivityClick", CvnValue::Dictionary({{"clicked", CvnValue::List({"guessCity"})}}));
    // A name with a slash is refused as a bad request.
    EXPECT_EQ(Call("POST", "telemetry/trackActivityClick", CvnValue::Dictionary({{"clicked", CvnValue::List({"a/b"})}})).status, 400);
    EXPECT_EQ(Control("GET", "telemetry")["counts"]["guessCity"], 2);
    // Copied before the shutdown, because the client set up by the restart has to be given the
    // session again.
    const auto token = CvnWSCore::HttpClient()->SessionToken();

    CvnWSCore::Shutdown();
    // The old service must be gone before StartService: an assignment alone would start the new
    // one first, with both on the same state folder.
    service.reset();
    StartService();
    CvnWSCore::HttpClient()->SetSessionToken(token);
    // A user's own path needs a valid session, so this one answer proves that both the session and
    // the user were restored.
    Result user = Call("GET", "users/" + id);
    ASSERT_TRUE(user.answer) << "the session and the user survive";
    EXPECT_EQ(Int(user.answer, "score"), 10);
    EXPECT_EQ(Control("GET", "telemetry")["counts"]["guessCity"], 2);
}

TEST(StandinCatalogueFile, AProblemNamesTheFileAndTheField) {
    struct Row {
        const char* name;
        const char* text;
        const char* expected;
    } rows[] = {
        {"bad id", R"({"achievements":[{"id":"A/B","score":1}]})", "achievements[0].id"},
        {"bad reset", R"({"tasks":[{"id":"T","reset":"hourly"}]})", "tasks[0].reset"},
        {"no token", R"({"identities":[{"platform":"weixin","unionid":"u","accessToken":""}]})", "identities[0]"},
        {"not a list", R"({"levels":{}})", "levels"},
    };
    // The text is parsed directly and "cat.json" is only the name to report. The message must hold
    // that name and the place of the fault, with its index in the list, such as "tasks[0].reset".
    for (const auto& row : rows) {
        std::string error;
        EXPECT_FALSE(StandinCatalogue::FromJsonText(row.text, "cat.json", &error)) << row.name;
        EXPECT_NE(error.find("cat.json"), std::string::npos) << error;
        EXPECT_NE(error.find(row.expected), std::string::npos) << error;
    }
    std::string error;
    auto sample = StandinCatalogue::FromFile(Catalogue(), &error);
    ASSERT_TRUE(sample) << error;
    // The count is that of the committed catalogue and changes with it when an achievement is
    // added or removed.
    EXPECT_EQ(sample->achievements.size(), 26u);
}

// The service scores what the app defines: both name the same achievements, tasks and rewards.
TEST(StandinCatalogueFile, ListsTheIdsOfTheAppsDefinitionLists) {
    auto sample = StandinCatalogue::FromFile(Catalogue(), nullptr);
    ASSERT_TRUE(sample);
    // Collects one field from the entries of a definition file's list. The lambda returns a
    // vector, so it uses EXPECT_TRUE and a plain return; an unreadable file gives an empty list,
    // which then differs from a filled one in the catalogue.
    auto ids = [](const std::string& file, const std::string& list, const std::string& field) {
        auto text = zel::engine::files::ReadAll(std::filesystem::path(ZEL_SOURCE_DIR) / "data/Engagement" / file);
        std::vector<std::string> out;
        EXPECT_TRUE(text) << file;
        if (!text) return out;
        const json doc = json::parse(*text);
        for (const auto& e : doc.at(list)) out.push_back(e.at(field).get<std::string>());
        return out;
    };
    std::vector<std::string> achievements, tasks, rewards;
    for (const auto& a : sample->achievements) achievements.push_back(a.id);
    for (const auto& t : sample->tasks) tasks.push_back(t.id);
    for (const auto& r : sample->rewards) rewards.push_back(r.id);
    // Whole vectors are compared, so the two files must agree in order and in repeated ids, not
    // only in which ids they hold.
    EXPECT_EQ(ids("AchievementsList.json", "Achievements", "AchievementID"), achievements);
    EXPECT_EQ(ids("TasksList.json", "Tasks", "TaskID"), tasks);
    EXPECT_EQ(ids("RewardsList.json", "Rewards", "RewardID"), rewards);
}
