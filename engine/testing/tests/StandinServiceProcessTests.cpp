#include "engine/testing/StandinServiceProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace zel::engine::testing {

// The process starts on a free port, answers, keeps its state over a restart and a kill, and ends
// with the object.
TEST(StandinServiceProcess, StartsAnswersRestartsAndEnds) {
    int port = 0;
    {
        StandinServiceProcess service;
        ASSERT_TRUE(service.Running()) << service.Error();
        port = service.Port();
        httplib::Client http("127.0.0.1", service.Port());
        auto res = http.Get("/zelglobe/2.0/achievements");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401) << "unsigned requests are refused";
        ASSERT_TRUE(service.SetClockOffset(std::chrono::hours(24)));
        ASSERT_TRUE(service.AddFault("^levels$", StandinServiceProcess::FaultKind::Fail, 503));
        ASSERT_TRUE(service.Control("GET", "telemetry"));

        service.Kill();
        EXPECT_FALSE(service.Running());
        ASSERT_TRUE(service.Restart()) << service.Error();
        EXPECT_TRUE(service.Running());
        EXPECT_TRUE(service.Control("GET", "requests"));
    }
    httplib::Client gone("127.0.0.1", port);
    gone.set_connection_timeout(1);
    EXPECT_FALSE(gone.Get("/__control/requests")) << "the service ended with the object";
}

}  // namespace zel::engine::testing
