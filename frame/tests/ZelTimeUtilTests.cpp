#include "frame/ZelTimeUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelUtils.h"
#include "sdk/webservice/CvnWSCore.h"
#include "engine/testing/FreePort.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/testing/Waiting.h"

using namespace zel;
using namespace zel::engine;
using namespace std::chrono;
using Corvana::WebService::CvnWSCore;

namespace {

using engine::testing::HttpAnswer;
using engine::testing::HttpFault;
using engine::testing::SeenRequest;

// A web service on 127.0.0.1 answering "getCurrentTime" as the test says.
class ClockServer {
public:
    std::string Address() const { return http_.Address(); }
    void Answer(int status, std::string body) {
        http_.AnswerAll([status, body](const SeenRequest&) { return HttpAnswer::Status(status, body); });
    }
    // Answers wait until Release.
    void Hold() { http_.SetFault("", HttpFault::Hold); }
    void Release() { http_.Release(); }
    std::vector<SeenRequest> Requests() const { return http_.Seen(); }

private:
    engine::testing::LocalHttpServer http_;
};

std::string Fields(const std::string& year, const std::string& month, const std::string& day, const std::string& hour,
                   const std::string& minute, const std::string& second) {
    std::string json = "{";
    auto add = [&](const char* key, const std::string& value) {
        if (value.empty()) return;
        if (json.size() > 1) json += ",";
        json += std::string("\"") + key + "\":" + value;
    };
    add("year", year);
    add("month", month);
    add("day", day);
    add("hour", hour);
    add("minute", minute);
    add("second", second);
    return json + "}";
}

constexpr const char* kAppId = "abcde12345";
constexpr const char* kAppKey = "k3y0fth3app4t3st1ng0";

class ZelTimeUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        Signals::RemoveAllListeners();
        MainThreadQueue::Get().Clear();
        EngineConfig config;
        config.persistPreferences = false;
        engine_ = std::make_unique<Engine>(config);
        // The device's UTC clock: 2026-03-01 10:00:00.
        engine_->GetManualClock()->SetUtcNow(sys_days(year(2026) / 3 / 1) + hours(10));
    }
    void TearDown() override {
        engine_.reset();
        CvnWSCore::Shutdown();
        Signals::RemoveAllListeners();
        MainThreadQueue::Get().Clear();
    }
    void UseServer() { CvnWSCore::Initialize(kAppId, kAppKey, server_.Address(), "globe"); }
    ZelTimeUtil* Create() { return Objects::Create("GameInstance")->AddComponent<ZelTimeUtil>(); }
    // Steps frames until the sync in flight has come back (the transfer runs on its own thread).
    void AwaitSync(ZelTimeUtil& clock) {
        // Frames of no time: the clock under test must not move while the answer is awaited.
        ASSERT_TRUE(engine::testing::StepUntil(*engine_, [&] { return !clock.isSyncing; }, engine::testing::kWaitLimit, 0.0f))
            << "the sync never came back";
    }
    ZelDateTime DeviceUtc() { return ToZelDateTime(engine_->GetClock().UtcNow()); }
    std::string AheadBy(minutes ahead) {
        auto t = floor<seconds>(engine_->GetClock().UtcNow() + ahead);
        auto day = floor<days>(t);
        year_month_day ymd(day);
        hh_mm_ss<seconds> hms(t - day);
        return Fields(std::to_string(static_cast<int>(ymd.year())), std::to_string(static_cast<unsigned>(ymd.month())),
                      std::to_string(static_cast<unsigned>(ymd.day())), std::to_string(hms.hours().count()),
                      std::to_string(hms.minutes().count()), std::to_string(hms.seconds().count()));
    }

    ClockServer server_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace

TEST_F(ZelTimeUtilTest, WithoutASyncTheDeviceClockPlusEightHours) {
    ZelTimeUtil* clock = Create();  // no web service: the sync fails silently
    AwaitSync(*clock);
    EXPECT_FALSE(clock->localServerDelta);
    EXPECT_EQ(clock->GetTimeNowUtc8(), DeviceUtc() + hours(8));
}

TEST_F(ZelTimeUtilTest, AServerTwoMinutesAheadCorrectsTheClock) {
    UseServer();
    server_.Answer(200, AheadBy(minutes(2)));
    ZelTimeUtil* clock = Create();
    EXPECT_TRUE(clock->isSyncing) << "creation starts the sync";
    AwaitSync(*clock);
    ASSERT_TRUE(clock->localServerDelta);
    EXPECT_EQ(*clock->localServerDelta, minutes(2));
    EXPECT_EQ(clock->GetTimeNowUtc8(), DeviceUtc() + minutes(2) + hours(8));
    engine_->GetManualClock()->Advance(3600);
    EXPECT_EQ(clock->GetTimeNowUtc8(), DeviceUtc() + minutes(2) + hours(8)) << "the offset holds as time goes on";

    auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/getCurrentTime") << "neither project, version nor query";
    EXPECT_TRUE(requests[0].Has("X-CVN-Sign"));
}

TEST_F(ZelTimeUtilTest, NumericTextsServeAsNumbers) {
    UseServer();
    server_.Answer(200, R"({"year":"2026","month":"3","day":"1","hour":"9","minute":"59","second":" 30"})");
    ZelTimeUtil* clock = Create();
    AwaitSync(*clock);
    ASSERT_TRUE(clock->localServerDelta);
    EXPECT_EQ(*clock->localServerDelta, -seconds(30));
}

// A broken answer keeps the offset of the last good sync and writes nothing to the log.
// A failed sync keeps the offset and says so in one line, without the request's keys.
TEST_F(ZelTimeUtilTest, BrokenAnswersKeepTheOffsetWithOneLineEach) {
    UseServer();
    server_.Answer(200, AheadBy(minutes(2)));
    ZelTimeUtil* clock = Create();
    AwaitSync(*clock);
    ASSERT_TRUE(clock->localServerDelta);

    const std::vector<std::pair<int, std::string>> answers = {
        {200, Fields("2026", "3", "1", "10", "5", "")},        // "second" missing
        {200, Fields("2026", "13", "1", "10", "5", "0")},      // month 13
        {200, Fields("2026", "2", "30", "10", "5", "0")},      // 30 February
        {200, Fields("2026", "3", "1", "10", "5", "1.5")},     // not an integer
        {200, Fields("2026", "3", "1", "10", "5", "\"x\"")},   // not a number
        {200, "null"},
        {200, "[1,2]"},
        {200, "not json"},
        {500, R"({"code":1,"error":"down"})"},
    };
    for (const auto& [status, body] : answers) {
        LogCapture capture;
        server_.Answer(status, body);
        engine_->GetManualClock()->Advance(61);
        clock->SyncFromServer();
        ASSERT_TRUE(clock->isSyncing) << body;
        AwaitSync(*clock);
        ASSERT_TRUE(clock->localServerDelta) << body;
        EXPECT_EQ(*clock->localServerDelta, minutes(2)) << body;
        ASSERT_EQ(capture.Entries().size(), 1u) << body;
        EXPECT_EQ(capture.Count(LogLevel::Warning, "[ZelTimeUtil] the server clock could not be read"), 1) << body;
        for (const char* key : {kAppId, kAppKey}) EXPECT_EQ(capture.Entries()[0].message.find(key), std::string::npos) << body;
    }
}

// At most one sync a minute: focus changes 30 s apart start one request; 61 s after the last
// start another begins, though the last one failed.
TEST_F(ZelTimeUtilTest, FocusSyncsAtMostOnceAMinute) {
    UseServer();
    server_.Answer(500, "{}");
    ZelTimeUtil* clock = Create();
    AwaitSync(*clock);
    EXPECT_EQ(server_.Requests().size(), 1u);

    engine_->GetManualClock()->Advance(30);
    engine_->SetAppFocus(false);
    engine_->SetAppFocus(true);
    EXPECT_FALSE(clock->isSyncing);
    engine_->GetManualClock()->Advance(30);  // exactly 60 s after the start: still too soon
    engine_->SetAppFocus(true);
    EXPECT_FALSE(clock->isSyncing);
    EXPECT_EQ(server_.Requests().size(), 1u);

    engine_->GetManualClock()->Advance(1);
    server_.Answer(200, AheadBy(minutes(-5)));
    engine_->SetAppFocus(false);
    EXPECT_FALSE(clock->isSyncing) << "losing focus does nothing";
    engine_->SetAppFocus(true);
    EXPECT_TRUE(clock->isSyncing);
    clock->SyncFromServer();  // one in flight: nothing more
    AwaitSync(*clock);
    EXPECT_EQ(server_.Requests().size(), 2u);
    ASSERT_TRUE(clock->localServerDelta);
    EXPECT_EQ(*clock->localServerDelta, minutes(-5));
}

TEST_F(ZelTimeUtilTest, ANoAnswerServerLeavesTheDeviceClock) {
    CvnWSCore::Initialize(kAppId, kAppKey, "http://127.0.0.1:" + std::to_string(engine::testing::FreePort()), "globe");
    LogCapture capture;
    ZelTimeUtil* clock = Create();
    AwaitSync(*clock);
    EXPECT_FALSE(clock->localServerDelta);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "[ZelTimeUtil] the server clock could not be read"), 1);
    EXPECT_EQ(clock->GetTimeNowUtc8(), DeviceUtc() + hours(8));
}

TEST_F(ZelTimeUtilTest, AClockDestroyedDuringTheRequestIsLeftAlone) {
    UseServer();
    server_.Answer(200, AheadBy(minutes(2)));
    // The answer waits until the clock is gone, so it always comes back to a destroyed clock.
    server_.Hold();
    WeakRef<ZelTimeUtil> clock = Create();
    Objects::Destroy(&clock->GetGameObject());
    engine_->StepFrames(1, 0.0f);
    ASSERT_FALSE(clock);
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return server_.Requests().size() == 1; }));
    ASSERT_EQ(MainThreadQueue::Get().Pending(), 0u);
    server_.Release();
    // The answer reaches the main thread through the queue; the frames that follow run what it
    // resumes, which must leave the destroyed clock alone.
    const auto until = steady_clock::now() + seconds(10);
    while (MainThreadQueue::Get().Pending() == 0 && steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(1));
    ASSERT_GT(MainThreadQueue::Get().Pending(), 0u) << "the answer never came back";
    for (int i = 0; i < 10 && MainThreadQueue::Get().Pending() > 0; ++i) engine_->StepFrames(1, 0.0f);
    EXPECT_EQ(MainThreadQueue::Get().Pending(), 0u);
    EXPECT_FALSE(clock);
}

// Every subsystem asks ZelUtils, which reads the game instance's clock.
TEST_F(ZelTimeUtilTest, TheAppWideNowIsTheGameInstancesClock) {
    EXPECT_EQ(ZelUtils::GetTimeNowUtc8(), DeviceUtc() + hours(8)) << "before the game instance exists";
    UseServer();
    server_.Answer(200, AheadBy(minutes(7)));
    GameObject* root = Objects::Create("GameInstance");
    ZelTimeUtil* clock = root->AddComponent<ZelTimeUtil>();
    root->AddComponentWith<ZelGameInstance>([clock](ZelGameInstance& g) { g.timeUtilComponent = clock; });
    AwaitSync(*clock);
    EXPECT_EQ(ZelUtils::GetTimeNowUtc8(), DeviceUtc() + minutes(7) + hours(8));
    EXPECT_EQ(ToZelDateTime(ZelGameInstance::Instance->GetTimeNowUtc8()), DeviceUtc() + minutes(7) + hours(8));
}
