// The account journey of tools/input-scripts/account-journey.json: zelglobe on a phone against the
// stand-in web service signs in from the settings window through the desktop WeChat side, views
// every wonder and gets the achievement, does the daily sign-in task and redeems a reward. The
// run's log names each step's result.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "app/tests/RunZelglobe.h"
#include "engine/testing/StandinServiceProcess.h"
#include "engine/testing/TempFolder.h"

using zel::testing::RunZelglobe;

TEST(AppAccountJourney, SignsInUnlocksAnAchievementDoesATaskAndRedeemsAReward) {
    zel::engine::testing::StandinServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    zel::engine::testing::TempFolder data{"zel-account-journey"};
    const auto& o = service.GetOptions();
    const std::vector<std::string> environment = {"ZEL_SERVER=" + service.Address(), "ZEL_APP_ID=" + o.appId, "ZEL_APP_KEY=" + o.appKey,
                                                  "ZEL_PROJECT=" + o.project, "ZEL_WECHAT_INSTALLED=true"};
    const std::string log = (data.Path() / "journey.log").string();
    const int code = RunZelglobe({ZELGLOBE_EXECUTABLE, "--frames", "1600", "--size", "750x1334", "--data-dir", (data.Path() / "run").string(),
                                  "--settings", std::string(ZEL_SOURCE_DIR) + "/data/settings.sample.json", "--input",
                                  std::string(ZEL_SOURCE_DIR) + "/tools/input-scripts/account-journey.json"},
                                 environment, log);
    const std::string text = zel::engine::files::ReadAll(log).value_or("");
    EXPECT_EQ(code, 0) << text;
    const char* steps[] = {
        "[ZelAccountManager] signed in with WeChat as user",
        "[ZelAchievement] achievement ACHV_KNOW_WONDERS unlocked",
        "[ZelTask] task TASK_DAILY_SIGNIN done",
        "[ZelUserActivityManager] redeeming reward REWARD_GEO_TRIAL: success",
    };
    std::size_t at = 0;
    for (const char* step : steps) {
        const std::size_t found = text.find(step, at);
        EXPECT_NE(found, std::string::npos) << "the log lacks, in order: " << step << "\n" << text;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(text.find("not registered"), std::string::npos) << text;
    EXPECT_EQ(text.find("no shown part"), std::string::npos) << "every scripted tap found its part\n" << text;
}
