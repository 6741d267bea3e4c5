/*
 * Runs the service executable as a child process and talks to it over HTTP. The constructor fills
 * in the options, writes the settings file and calls Start, which forks, executes the program and
 * reads its output through a pipe until the port is known. Control sends its requests to that
 * port, and the fault and clock calls are thin wrappers around it. Stop is the one place that ends
 * the process, shared by the destructor, Restart, Kill and a failed start.
 */
#include "engine/testing/StandinServiceProcess.h"

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#ifndef ZEL_STANDIN_SERVICE_EXECUTABLE
// execv does no search along PATH, so this fallback is found only relative to the working
// directory.
#define ZEL_STANDIN_SERVICE_EXECUTABLE "zel_standin_service"
#endif
#ifndef ZEL_STANDIN_CATALOGUE
#define ZEL_STANDIN_CATALOGUE "data/Service/StandinCatalogue.json"
#endif

namespace zel::engine::testing {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr std::string_view kListening = "listening on http://127.0.0.1:";

}  // namespace

std::filesystem::path StandinServiceProcess::Executable() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ZEL_STANDIN_SERVICE"); env && *env) return env;
    return ZEL_STANDIN_SERVICE_EXECUTABLE;
}

StandinServiceProcess::StandinServiceProcess() : StandinServiceProcess(Options{}) {}

StandinServiceProcess::StandinServiceProcess(Options options) : options_(std::move(options)) {
    folder_ = std::make_unique<TempFolder>("zel-standin");
    // Defaults are stored in options_ itself, so GetOptions() shows the paths in use and Restart
    // finds the same state folder again.
    if (options_.catalogue.empty()) options_.catalogue = ZEL_STANDIN_CATALOGUE;
    if (options_.stateDir.empty()) options_.stateDir = folder_->Path() / "state";
    nlohmann::json settings = {{"appId", options_.appId}, {"appKey", options_.appKey}, {"project", options_.project}};
    folder_->Write("settings.json", settings.dump());
    Start();
}

// Stop waits for the process before the members go, so folder_ is removed only once the service
// has ended.
StandinServiceProcess::~StandinServiceProcess() { Stop(false); }

bool StandinServiceProcess::Running() const {
    if (pid_ <= 0) return false;
    // 0 means the child still runs. The call that finds it ended also collects its exit status;
    // later calls get -1, which reads as not running too.
    return ::waitpid(pid_, nullptr, WNOHANG) == 0;
}

bool StandinServiceProcess::Start() {
    error_.clear();
    port_ = 0;
    const std::string exe = Executable().string();
    const std::string settings = (folder_->Path() / "settings.json").string();
    const std::string catalogue = options_.catalogue.string();
    const std::string state = options_.stateDir.string();
    std::vector<std::string> args = {exe, "--port", "0", "--state", state, "--settings", settings, "--catalogue", catalogue, "--quiet"};
    // The pointers lead into the strings of args, which must stay unchanged until execv. Building
    // them before the fork leaves the child only system calls to make.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) {
        error_ = "no pipe for the service's output";
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        error_ = "cannot start a process";
        return false;
    }
    if (pid == 0) {
        // The service goes with the test process, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, its death signal would never come; a
        // changed parent id shows this.
        if (::getppid() != parent) ::_exit(3);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    pid_ = pid;

    // The first line names the port.
    std::string line;
    const auto end = std::chrono::steady_clock::now() + kStartLimit;
    // A pipe may deliver the line in pieces, so reading goes on to the newline; stopping earlier
    // could cut the port's digits.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) {
            if (!Running()) break;
            continue;
        }
        char buffer[256];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        // 0 is the end of the output, for instance when execv failed and the child left with 127,
        // so the wait ends well before the limit.
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    const auto at = line.find(kListening);
    if (at == std::string::npos) {
        error_ = "the stand-in service (" + exe + ") did not start";
        Stop(true);
        return false;
    }
    port_ = std::atoi(line.c_str() + at + kListening.size());
    return port_ > 0;
}

void StandinServiceProcess::Stop(bool kill) {
    // Guards kill as well: a pid of -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, kill ? SIGKILL : SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Checks every 5 ms for up to 5 seconds, then forces the end and waits without a limit.
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

bool StandinServiceProcess::Restart() {
    Stop(false);
    return Start();
}

void StandinServiceProcess::Kill() { Stop(true); }

std::optional<std::string> StandinServiceProcess::Control(const std::string& method, const std::string& what, const std::string& body) {
    if (port_ <= 0) return std::nullopt;
    httplib::Client http("127.0.0.1", port_);
    const std::string path = "/__control/" + what;
    // Any method other than GET and DELETE goes out as POST, the only case that sends the body.
    httplib::Result res = method == "GET"      ? http.Get(path.c_str())
                          : method == "DELETE" ? http.Delete(path.c_str())
                                               : http.Post(path.c_str(), body, "application/json");
    if (!res || res->status != 200) return std::nullopt;
    return res->body;
}

bool StandinServiceProcess::AddFault(const std::string& pathPattern, FaultKind kind, int status, int delayMs, int times,
                                     const std::string& method) {
    // Same order as FaultKind, whose value is the index: Delay is 1 and gives "delay". A new kind
    // needs its name here.
    const char* names[] = {"fail", "delay", "cut"};
    nlohmann::json body = {{"path", pathPattern}, {"kind", names[static_cast<int>(kind)]}, {"status", status},
                           {"delayMs", delayMs},  {"times", times},                         {"method", method}};
    return Control("POST", "faults", body.dump()).has_value();
}

bool StandinServiceProcess::ClearFaults() { return Control("DELETE", "faults").has_value(); }

bool StandinServiceProcess::SetClockOffset(std::chrono::seconds offset) {
    return Control("POST", "clock", nlohmann::json{{"offsetSeconds", offset.count()}}.dump()).has_value();
}

}  // namespace zel::engine::testing
