// zelglobe against the stand-in web service whose answers are held back: every run ends with its
// requests still in flight, and every run exits 0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/RunZelglobe.h"
#include "engine/testing/StandinServiceProcess.h"
#include "engine/testing/TempFolder.h"

using zel::testing::RunZelglobe;

TEST(AppWebServiceExit, TenRunsWithRequestsInFlightAtExitAllExitCleanly) {
    zel::engine::testing::StandinServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    // Every answer of the service waits 4 s: the runs end long before.
    ASSERT_TRUE(service.AddFault(".*", zel::engine::testing::StandinServiceProcess::FaultKind::Delay, 0, 4000));
    zel::engine::testing::TempFolder data{"zel-exit-runs"};
    const auto& o = service.GetOptions();
    const std::vector<std::string> environment = {"ZEL_SERVER=" + service.Address(), "ZEL_APP_ID=" + o.appId, "ZEL_APP_KEY=" + o.appKey,
                                                  "ZEL_PROJECT=" + o.project};
    for (int run = 0; run < 10; ++run) {
        const int code = RunZelglobe({ZELGLOBE_EXECUTABLE, "--frames", std::to_string(240 + 10 * run), "--data-dir", data.Path().string(),
                                      "--settings", std::string(ZEL_SOURCE_DIR) + "/data/settings.sample.json"},
                                     environment);
        EXPECT_EQ(code, 0) << "run " << run;
    }
    EXPECT_TRUE(service.Running());
}
