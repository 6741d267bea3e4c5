// Click telemetry: one request per click event with the activity's name; other events send nothing.

#include "engagement/ZelTelemetryManager.h"

#include "engagement/tests/EngagementFixture.h"
#include "engine/testing/LocalHttpServer.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engagementtest;

TEST(ZelTelemetry, AClickPostsTheActivityNameAndOtherEventsNothing) {
    engine::testing::HeadlessEngine headless;
    engine::testing::LocalHttpServer server;
    server.Post(".*/telemetry/trackActivityClick", [](const auto&) {
        return engine::testing::HttpAnswer::Text(R"({"result": "success"})", "application/json");
    });
    // The server has to exist first, as its address goes into the service setup that the manager's
    // requests use.
    Corvana::WebService::CvnWSApplication::Initialize("appidtest", "appkeytest0123456789", server.Address(), "zelglobe", headless.DataPath());
    headless->CreateObject("TelemetryManager")->AddComponent<ZelTelemetryManager>();
    ZelTelemetryEvent plain("started");
    Signals::Get<TelemetryEventSignal>().Dispatch(plain);
    ZelTelemetryClickEvent city(TelemetryClickActivity::guessCity);
    Signals::Get<TelemetryEventSignal>().Dispatch(city);
    // The same event object is sent again at once; the two clicks are neither merged nor
    // throttled.
    Signals::Get<TelemetryEventSignal>().Dispatch(city);
    ASSERT_TRUE(headless.StepUntil([&] { return server.Seen().size() == 2; }));
    // The wait ends at the second request, so these frames give a surplus third one time to
    // arrive.
    headless.Step(5);
    ASSERT_EQ(server.Seen().size(), 2u) << "two quick starts, two requests; the plain event none";
    EXPECT_EQ(server.Seen()[0].path, "/zelglobe/2.0/telemetry/trackActivityClick");
    EXPECT_EQ(server.Seen()[0].body, R"({"clicked":["guessCity"]})");
    EXPECT_EQ(std::any_cast<std::string>(city.Properties.at("Activity")), "guessCity");
    // A search from the end limited to position 0 is a test for the prefix; the timestamp after it
    // varies and is left out.
    EXPECT_EQ(city.ToString().rfind("EventName: click, Timestamp: ", 0), 0u);
    EXPECT_NE(city.ToString().find(", Properties: {Activity: guessCity}"), std::string::npos) << city.ToString();
    Corvana::WebService::CvnWSCore::Shutdown();
}

class TelemetryStandinTest : public EngagementTest {};

TEST_F(TelemetryStandinTest, TheServiceCountsEveryActivity) {
    Create("TelemetryManager")->AddComponent<ZelTelemetryManager>();
    for (auto activity : {TelemetryClickActivity::quiz, TelemetryClickActivity::jigsaw, TelemetryClickActivity::quiz}) {
        // The event is gone before Wait begins, so its activity must be taken during Dispatch.
        ZelTelemetryClickEvent click(activity);
        Signals::Get<TelemetryEventSignal>().Dispatch(click);
    }
    nlohmann::json counts;
    // Requests finish in their own time, so the totals are polled until they read quiz 2 and
    // jigsaw 1.
    ASSERT_TRUE(Wait([&] {
        counts = nlohmann::json::parse(service->Control("GET", "telemetry").value_or("{}"));
        return counts["counts"].value("quiz", 0) == 2 && counts["counts"].value("jigsaw", 0) == 1;
    }));
}
