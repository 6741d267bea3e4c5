#include <httplib.h>

#include <atomic>
#include <thread>

#include "SpineFixture.h"
#include "engine/core/Preferences.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelUtils.h"
#include "sdk/CvnWSApplication.h"
#include "sdk/CvnWSCore.h"

using namespace zel;
using namespace zel::engine;

namespace {

// A web service on 127.0.0.1 answering "versions" with a set body (or a failure status).
class VersionServer {
public:
    VersionServer() {
        server_.Get(R"(/globe/2.0/versions)", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.status = status;
            res.set_content(body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~VersionServer() {
        server_.stop();
        thread_.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string body = R"({"vanilla":"1.3.0"})";
    int status = 200;
    std::atomic<int> requests{0};

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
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
        config.version = "1.2.9";
        engine = std::make_unique<Engine>(config);
        Corvana::WebService::CvnWSApplication::Initialize("abcdefghij", "abcdefghijklmnopqrst", server.Address(), "globe",
                                                          std::filesystem::temp_directory_path());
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
        for (int i = 0; i < 5000 && !check.IsDone(); ++i) {
            engine->StepFrames(1, 1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(check.IsDone());
    }
    VersionServer server;
    PromptCounter counter;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(VersionCheckTest, ANewerServerVersionPromptsAndTheDateIsStored) {
    EXPECT_FALSE(PlayerPrefs::HasKey("LastVersionCheckDate")) << "first launch: never checked";
    RunCheck();
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(counter.prompts, 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("LastVersionCheckDate"));
    RunCheck();
    EXPECT_EQ(server.requests, 1) << "checked again only after three days";
}

TEST_F(VersionCheckTest, TheSameVersionStoresTheDateWithoutPrompt) {
    server.body = R"({"vanilla":"1.2.9"})";
    RunCheck();
    EXPECT_EQ(counter.prompts, 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("LastVersionCheckDate"));
}

TEST_F(VersionCheckTest, APatchNumberAboveNineIsNewer) {
    server.body = R"({"vanilla":"1.2.10"})";
    RunCheck();
    EXPECT_EQ(counter.prompts, 1) << "1.2.10 is newer than 1.2.9";
}

TEST_F(VersionCheckTest, FailuresEndTheCheckSilentlyWithoutADate) {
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
    for (auto& c : cases) {
        server.status = c.status;
        server.body = c.body;
        LogCapture capture;
        Log::SetEchoEnabled(false);
        RunCheck();
        Log::SetEchoEnabled(true);
        EXPECT_EQ(counter.prompts, 0) << c.name;
        EXPECT_FALSE(PlayerPrefs::HasKey("LastVersionCheckDate")) << c.name << ": the next start asks again";
        EXPECT_EQ(capture.Count(LogLevel::Error), 0) << c.name;
    }
}
