// zelglobe against the stand-in web service whose answers are held back: every run ends with its
// requests still in flight, and every run exits 0.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "engine/testing/StandinServiceProcess.h"
#include "engine/testing/TempFolder.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// Starts args[0] as a path, without a PATH search, and blocks until the child ends. Gives the
// child's exit code, or -1 when it could not be started or waited for.
int RunZelglobe(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    // The pointer lists are filled after the strings are complete, since a string vector that
    // grows would move its strings and leave the pointers dangling. Both lists end in a null
    // pointer, as posix_spawn requires.
    std::vector<char*> argv, envp;
    std::vector<std::string> all = args;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The runs' logs are not the test's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A killed child maps to 128 plus the signal, so signal 11 gives 139 and cannot pass for a
    // clean 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST(AppWebServiceExit, TenRunsWithRequestsInFlightAtExitAllExitCleanly) {
    zel::engine::testing::StandinServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    // Every answer of the service waits 4 s: the runs end long before.
    ASSERT_TRUE(service.AddFault(".*", zel::engine::testing::StandinServiceProcess::FaultKind::Delay, 0, 4000));
    zel::engine::testing::TempFolder data{"zel-exit-runs"};
    const auto& o = service.GetOptions();
    const std::vector<std::string> environment = {"ZEL_SERVER=" + service.Address(), "ZEL_APP_ID=" + o.appId, "ZEL_APP_KEY=" + o.appKey,
                                                  "ZEL_PROJECT=" + o.project};
    // The runs last 240, 250 and so on up to 330 frames, so that the exit falls at a different
    // moment each time.
    for (int run = 0; run < 10; ++run) {
        const int code = RunZelglobe({ZELGLOBE_EXECUTABLE, "--frames", std::to_string(240 + 10 * run), "--data-dir", data.Path().string(),
                                      "--settings", std::string(ZEL_SOURCE_DIR) + "/data/settings.sample.json"},
                                     environment);
        EXPECT_EQ(code, 0) << "run " << run;
    }
    // Shows that the service outlived the runs, so they did not exit cleanly merely because it had
    // gone.
    EXPECT_TRUE(service.Running());
}
