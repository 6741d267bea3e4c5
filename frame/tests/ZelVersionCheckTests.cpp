/*
 * Runs the version check against a local HTTP server and judges it by what it leaves behind:
 * requests served, prompts signalled, the stored date and the log. Every test starts from an
 * engine at version 1.2.9 and a server offering 1.3.0, unless the test sets another answer first.
 * The check is asynchronous, so RunCheck steps engine frames until its future is done, and only
 * then do the expectations mean anything. Signals and the main-thread queue are shared by the
 * whole process, so they are emptied on both sides of each test.
 */
#include "SpineFixture.h"
#include "engine/core/Preferences.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelUtils.h"
#include "sdk/webservice/CvnWSApplication.h"
#include "sdk/webservice/CvnWSCore.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/Waiting.h"

using namespace zel;
using namespace zel::engine;

namespace {

using engine::testing::HttpAnswer;
using engine::testing::SeenRequest;

constexpr const char* kVersionsPath = "/globe/2.0/versions";

// A web service on 127.0.0.1 answering "versions" with a set body (or a failure status).
class VersionServer {
public:
    VersionServer() { Answer(200, R"({"vanilla":"1.3.0"})"); }
    // The handler copies status and body because it runs later, when the caller's arguments are
    // gone. A request to another path gets 404, so it looks like a failed check and is missing
    // from Requests().
    void Answer(int status, std::string body) {
        http_.AnswerAll([status, body](const SeenRequest& req) {
            return req.path == kVersionsPath ? HttpAnswer::Status(status, body) : HttpAnswer::Status(404);
        });
    }
    std::string Address() const { return http_.Address(); }
    int Requests() const { return http_.Requests(kVersionsPath); }

private:
    engine::testing::LocalHttpServer http_;
};

struct PromptCounter {
    int prompts = 0;
    void On() { ++prompts; }
};

class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Signals::RemoveAllListeners();
        MainThreadQueue::Get().Clear();
        EngineConfig config;
        config.persistPreferences = false;
        // The baseline for every case: 1.3.0 and 1.2.10 are newer, 1.2.9 is equal.
        config.version = "1.2.9";
        engine = std::make_unique<Engine>(config);
        // The two key literals are searched for in the log by the failure test, so change them in
        // both places. "globe" is also the first segment of kVersionsPath.
        Corvana::WebService::CvnWSApplication::Initialize("abcdefghij", "abcdefghijklmnopqrst", server.Address(), "globe",
                                                          data.Path());
        // The listener is registered by address; TearDown removes it before the counter member is
        // destroyed.
        Signals::Get<PromptForAvailableVersionUpdateSignal>().AddListener(&counter, &PromptCounter::On);
    }
    void TearDown() override {
        Corvana::WebService::CvnWSCore::Shutdown();
        engine.reset();
        Signals::RemoveAllListeners();
        MainThreadQueue::Get().Clear();
    }
    // Steps frames until the check is done; the answer comes from the server's thread.
    void RunCheck() {
        Future<void> check = ZelMainSceneGameManager::CheckUpdate();
        // A fatal assertion leaves only this helper: after a timeout the test body still runs its
        // own expectations.
        ASSERT_TRUE(engine::testing::StepUntil(*engine, [&] { return check.IsDone(); }));
    }
    engine::testing::TempFolder data{"zel-version"};
    VersionServer server;
    PromptCounter counter;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(VersionCheckTest, ANewerServerVersionPromptsAndTheDateIsStored) {
    EXPECT_FALSE(PlayerPrefs::HasKey("LastVersionCheckDate")) << "first launch: never checked";
    RunCheck();
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(counter.prompts, 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("LastVersionCheckDate"));
    // The second check still completes its future, though it sends no request.
    RunCheck();
    EXPECT_EQ(server.Requests(), 1) << "checked again only after three days";
}

TEST_F(VersionCheckTest, TheSameVersionStoresTheDateWithoutPrompt) {
    server.Answer(200, R"({"vanilla":"1.2.9"})");
    RunCheck();
    EXPECT_EQ(counter.prompts, 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("LastVersionCheckDate"));
}

// Compared as text, "1.2.10" would sort before "1.2.9", since '1' comes before '9'; the parts must
// be compared as numbers.
TEST_F(VersionCheckTest, APatchNumberAboveNineIsNewer) {
    server.Answer(200, R"({"vanilla":"1.2.10"})");
    RunCheck();
    EXPECT_EQ(counter.prompts, 1) << "1.2.10 is newer than 1.2.9";
}

// A failed check ends without a date, so that the next start asks again, and says so in one line
// without the request's keys.
TEST_F(VersionCheckTest, FailuresEndTheCheckWithOneLineAndWithoutADate) {
    struct Case {
        const char* name;
        int status;
        const char* body;
    } cases[] = {
        {"server error", 500, R"({"code":1,"error":"down"})"},
        {"not JSON", 200, "<html>"},
        {"no vanilla", 200, R"({"other":"1.3.0"})"},
        {"not a version", 200, R"({"vanilla":"soon"})"},
    };
    // The cases share one fixture, which works only because a failed check stores no date: a
    // stored one would make the next case skip its request.
    for (auto& c : cases) {
        server.Answer(c.status, c.body);
        // A new capture for each case starts its counts at zero, so the single expected line
        // belongs to this case.
        LogCapture capture;
        Log::SetEchoEnabled(false);
        RunCheck();
        Log::SetEchoEnabled(true);
        EXPECT_EQ(counter.prompts, 0) << c.name;
        EXPECT_FALSE(PlayerPrefs::HasKey("LastVersionCheckDate")) << c.name << ": the next start asks again";
        EXPECT_EQ(capture.Count(LogLevel::Error), 0) << c.name;
        // Fatal, because the loop below reads entry 0.
        ASSERT_EQ(capture.Entries().size(), 1u) << c.name;
        EXPECT_EQ(capture.Count(LogLevel::Warning, "[ZelMainSceneGameManager] the version check failed"), 1) << c.name;
        for (const char* key : {"abcdefghij", "abcdefghijklmnopqrst"})
            EXPECT_EQ(capture.Entries()[0].message.find(key), std::string::npos) << c.name;
    }
}
