// Whole-process figures of the real executable, as a user starts it: zelglobe is run with
// --timings on a fresh data folder each time, and the time from the exec to the arrival of its
// "[Timing]" log lines is taken here (so the dynamic loading before main() counts too).
// - exec to the home screen laid out over the globe, headless (goal <= 200 ms);
// - exec to the first frame written with --screenshot at 1280x720 (goal <= 400 ms);
// - the most memory of a 600-frame run, headless and with the renderer (goals <= 100 MiB and
//   <= 200 MiB), from the child's resource usage.
// Each figure is the median of the runs (min and max beside it). Pin the runs with taskset on a
// shared machine: the child inherits the mask.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct RunResult {
    bool ok = false;
    std::string error;
    // Milliseconds from the fork to the line that ends the run's measure, and its frame.
    double millis = 0;
    long long frame = -1;
    double maxRssMiB = 0;
};

// The frame number of a "[Timing] ... at frame N, ..." line.
long long FrameOf(const std::string& line) {
    const auto at = line.find(" at frame ");
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + 10);
}

// Runs zelglobe with `args` (and --timings, a fresh data folder, the sample settings). With `until`
// set, the run ends (SIGTERM) once a line holding it arrives; else it runs to its end.
RunResult RunZelglobe(std::vector<std::string> args, const std::optional<std::string>& until) {
    RunResult result;
    std::string pattern = (fs::temp_directory_path() / "zel-cold-start-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    const fs::path data = folder / "data";
    for (std::string& a : args)
        if (a == "@shot") a = (folder / "shot.png").string();
    std::vector<std::string> command = {ZEL_ZELGLOBE,
                                        "--timings",
                                        "--data-dir",
                                        data.string(),
                                        "--settings",
                                        std::string(ZEL_SOURCE_DIR) + "/data/settings.sample.json"};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        result.error = "no pipe";
        return result;
    }
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::FILE* in = ::fdopen(pipeFds[0], "r");
    char buffer[4096];
    bool stopped = false;
    while (in && std::fgets(buffer, sizeof buffer, in)) {
        const std::string line = buffer;
        if (!until || stopped || line.find(*until) == std::string::npos) continue;
        result.millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        result.frame = FrameOf(line);
        result.ok = true;
        stopped = true;
        ::kill(child, SIGTERM);
    }
    if (in) std::fclose(in);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!until) {
        result.millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!result.ok) result.error = "zelglobe failed";
    } else if (!result.ok) {
        result.error = "zelglobe ended without '" + *until + "'";
    }
    result.maxRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::error_code ec;
    fs::remove_all(folder, ec);
    return result;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// Every iteration is one run; the figures are over all of them.
void Runs(benchmark::State& state, const std::vector<std::string>& args, const std::optional<std::string>& until) {
    std::vector<double> millis, rss;
    long long frame = -1;
    for (auto _ : state) {
        const RunResult r = RunZelglobe(args, until);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        state.SetIterationTime(r.millis / 1000.0);
        millis.push_back(r.millis);
        rss.push_back(r.maxRssMiB);
        frame = r.frame;
    }
    state.counters["median_ms"] = Median(millis);
    state.counters["min_ms"] = *std::min_element(millis.begin(), millis.end());
    state.counters["max_ms"] = *std::max_element(millis.begin(), millis.end());
    state.counters["max_rss_MiB"] = Median(rss);
    if (frame >= 0) state.counters["frame"] = static_cast<double>(frame);
}

void BM_ExecToHomeScreenHeadless(benchmark::State& state) {
    Runs(state, {"--frames", "600"}, "[Timing] home bars laid out");
}
BENCHMARK(BM_ExecToHomeScreenHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_ExecToFirstScreenshot(benchmark::State& state) {
    Runs(state, {"--frames", "1", "--screenshot", "@shot", "--size", "1280x720"}, "[Timing] screenshot written");
}
BENCHMARK(BM_ExecToFirstScreenshot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// The home screen's own picture: the run writes its screenshot at the frame the headless run laid
// the home bars out in (a guide: the frame a renderer's run reaches it may differ).
void BM_ExecToHomeScreenScreenshot(benchmark::State& state) {
    const RunResult home = RunZelglobe({"--frames", "600"}, "[Timing] home bars laid out");
    if (!home.ok) {
        state.SkipWithError(home.error.c_str());
        return;
    }
    Runs(state, {"--frames", std::to_string(home.frame), "--screenshot", "@shot", "--size", "1280x720"},
         "[Timing] screenshot written");
}
BENCHMARK(BM_ExecToHomeScreenScreenshot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A 600-frame run to its end; max_rss_MiB is the figure.
void BM_Run600FramesHeadless(benchmark::State& state) { Runs(state, {"--frames", "600"}, std::nullopt); }
BENCHMARK(BM_Run600FramesHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Run600FramesWithRenderer(benchmark::State& state) {
    Runs(state, {"--frames", "600", "--screenshot", "@shot", "--size", "1280x720"}, std::nullopt);
}
BENCHMARK(BM_Run600FramesWithRenderer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
