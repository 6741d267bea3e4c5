#pragma once
// The stand-in web service (tools/standin, the executable zel_standin_service) started for one
// test: a process of its own on a free port of 127.0.0.1, with a fresh state folder and the test's
// app id, key and project, ended when the object goes (and by the system should the test process
// die first). The control calls tell it to fail, delay or cut answers and to move its clock.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/testing/TempFolder.h"

namespace zel::engine::testing {

class StandinServiceProcess {
public:
    struct Options {
        std::string appId = "standintest";
        std::string appKey = "k3y0fth3st4nd1ntest0";
        std::string project = "zelglobe";
        // The sample catalogue of data/Service when empty.
        std::filesystem::path catalogue;
        // A folder of the object's own when empty (kept over a restart of the same object).
        std::filesystem::path stateDir;
    };

    enum class FaultKind { Fail, Delay, Cut };

    StandinServiceProcess();
    explicit StandinServiceProcess(Options options);
    // Ends the process (SIGTERM, then SIGKILL after a few seconds) and waits for it.
    ~StandinServiceProcess();
    StandinServiceProcess(const StandinServiceProcess&) = delete;
    StandinServiceProcess& operator=(const StandinServiceProcess&) = delete;

    // Whether the service started and still runs; Error() says why it did not start.
    bool Running() const;
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const Options& GetOptions() const { return options_; }
    // Ends the process and starts it again on the same state (a new port).
    bool Restart();
    // Kills the process at once (SIGKILL), as a crash would.
    void Kill();

    // The answers of paths matching the regular expression (of the path after project and API
    // version, "users/[0-9]+/tasks/.*"), for `times` answers (all when below 0).
    bool AddFault(const std::string& pathPattern, FaultKind kind, int status = 500, int delayMs = 0, int times = -1,
                  const std::string& method = "*");
    bool ClearFaults();
    // Moves the service's clock (task resets, weeks) by the offset from the real time.
    bool SetClockOffset(std::chrono::seconds offset);
    // A control call's answer body (JSON text); none when it failed.
    std::optional<std::string> Control(const std::string& method, const std::string& what, const std::string& body = "{}");

    // The executable: ZEL_STANDIN_SERVICE when set, else the build's.
    static std::filesystem::path Executable();

private:
    bool Start();
    void Stop(bool kill);

    Options options_;
    std::unique_ptr<TempFolder> folder_;
    int pid_ = -1;
    int port_ = 0;
    std::string error_;
};

}  // namespace zel::engine::testing
