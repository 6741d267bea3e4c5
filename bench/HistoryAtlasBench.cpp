// Targets on the committed history atlas (data/HistoryAtlas):
// - a change to the next display year (the statements, the surfaces of the regions that appear, the
//   labels), border files parsed: <= 30 ms median over consecutive years;
// - a year's first draw with the parsing of its border files: <= 150 ms;
// - border parsing: >= 50 MB/s, each file parsed once per run;
// - the two-level spreading of 500 places: <= 5 ms.
// Each measured run reports its figures as counters; the first two also log one line per year.
#include "engine/assets/AssetDelivery.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Templates.h"
#include "frame/ZelSignals.h"
#include "globe/ZelConversion.h"
#include "history/ZelHistoryAtlasBorderFile.h"
#include "history/ZelHistoryAtlasDatabase.h"
#include "history/ZelHistoryAtlasManager.h"
#include "history/ZelPlaceBoxSpreading.h"
#include "history/ZelThemeDrawSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace zel;
using namespace zel::engine;

namespace {

// Measures the history atlas at three levels: year changes driven through a running engine, border
// text parsed alone, and the spreading of places alone. The two year benchmarks use an AtlasScene,
// which opens the atlas while it is built and then turns each selector report into a wait for the
// drawing's completion signal, stepping frames by hand. Durations are read from steady_clock,
// while the engine runs on a manual clock that moves a sixtieth of a second per step. Signals and
// their listeners are shared by the whole process, so scenes are made one after another and never
// overlap.
const std::filesystem::path kData = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes its own copy because nth_element reorders the values. An even count gives the upper of the
// two middle values, not their mean: for 4, 1, 3, 2 the index is 2 and the result 3. An empty list
// gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// An engine over the sample content with the atlas manager, its database template and a root for
// its surfaces, stepped by a manual clock.
class AtlasScene {
public:
    // Builds in a fixed order: old listeners are dropped before the engine exists, the database
    // template is registered before the manager that names it, and the completion listener is
    // added before the theme change is dispatched.
    AtlasScene() {
        Signals::RemoveAllListeners();
        EngineConfig config;
        config.persistPreferences = false;
        config.packagedPath = kData;
        config.dataPath = std::filesystem::temp_directory_path() / "zel-history-bench";
        clock_ = std::make_shared<ManualClock>();
        config.clock = clock_;
        engine_ = std::make_unique<Engine>(config);
        engine_->Templates().Register("HistoryAtlasDatabase", [](GameObject& o) {
            o.AddComponentWith<ZelHistoryAtlasDbAccess>([](ZelHistoryAtlasDbAccess& a) { a.databaseFile = "HistoryAtlas/HistoryAtlas.sqlite"; });
        });
        GameObject* root = Objects::Create("HistoryAtlasSurfacesRoot");
        manager = Objects::Create("HistoryAtlas")->AddComponentWith<ZelHistoryAtlasManager>([root](ZelHistoryAtlasManager& m) {
            m.atlasDatabaseRef = "HistoryAtlasDatabase";
            m.HistoryAtlasSurfacesRoot = root;
            m.countryColoredAlphaMat = std::make_shared<Material>();
        });
        Signals::Get<HistoryAtlasDrawSurfacesCompletedSignal>().AddListener(this, &AtlasScene::Completed);
        Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::HistoryEarth);
        // Waits at most 600 steps, ten seconds on the manual clock, and then goes on without an
        // error. The benchmarks notice an atlas that did not open by its count of zero years.
        for (int i = 0; i < 600 && !manager->dbReady; ++i) Step();
    }
    ~AtlasScene() {
        // The engine goes while the listeners are still registered. Removing them afterwards also
        // drops this scene's own Completed, which would otherwise be left pointing at a destroyed
        // object.
        engine_.reset();
        Signals::RemoveAllListeners();
    }
    void Step() {
        clock_->Advance(1.0 / 60.0);
        engine_->StepFrame();
    }
    // Milliseconds from the selector's report to the drawing's end, frames of loading included.
    double Switch(int index) {
        // Cleared before the dispatch, because the drawing may complete inside it. Clearing the
        // flag afterwards would lose that signal and run the loop to its limit.
        completed_ = false;
        const auto start = Clock::now();
        Signals::Get<HistoryAtlasSelectorIndexChangedSignal>().Dispatch(index);
        for (int frame = 0; !completed_ && frame < 6000; ++frame) Step();
        // After 6000 frames, 100 seconds on the manual clock, the process ends, so a drawing that
        // never completed can't be reported as a time.
        if (!completed_) std::abort();
        return Millis(Clock::now() - start);
    }
    // A missing list counts as no years. The result is also used as a selector index: one past the
    // last year selects the mixed view.
    int Years() const { return manager->allDisplayYears ? static_cast<int>(manager->allDisplayYears->size()) : 0; }

    ZelHistoryAtlasManager* manager = nullptr;

private:
    void Completed(const std::string&) { completed_ = true; }
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<Engine> engine_;
    bool completed_ = false;
};

// Reads the manager's last drawing, so it must be called straight after the switch whose time it
// prints.
void Report(const ZelHistoryAtlasManager& m, double ms) {
    const auto& d = m.LastDraw();
    std::printf("  %-9s %4d regions (%4d built), %4d labels, %3d border files: %6.2f ms\n", d.displayYear.c_str(), d.regions, d.built, d.labels,
                d.borderFiles, ms);
}

void BM_NextDisplayYear(benchmark::State& state) {
    Log::SetEchoEnabled(false);
    AtlasScene scene;
    if (scene.Years() == 0) return state.SkipWithError("the atlas did not open");
    // Every border file parsed once, then the years in selector order from the mixed view.
    for (int i = 0; i < scene.Years(); ++i) scene.Switch(i);
    // Counted after the warm-up pass. Any rise by the end means that loading got into the measured
    // times, and the run is marked as failed.
    const int loads = AssetDelivery::Get().LoadsStarted();
    std::vector<double> times;
    for (auto _ : state) {
        // The return to the mixed view is left out of the list of times but counts in the
        // benchmark's own total. The list starts afresh on each pass, so the median and maximum
        // describe the last pass.
        scene.Switch(scene.Years());
        times.clear();
        for (int i = 0; i < scene.Years(); ++i) {
            times.push_back(scene.Switch(i));
            if (state.iterations() == 0) Report(*scene.manager, times.back());
        }
    }
    if (AssetDelivery::Get().LoadsStarted() != loads) state.SkipWithError("a border file was loaded again");
    state.counters["median_ms"] = Median(times);
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end());
    state.counters["files"] = static_cast<double>(scene.manager->ParsedBorderFiles().size());
}
BENCHMARK(BM_NextDisplayYear)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstDrawWithParsing(benchmark::State& state) {
    Log::SetEchoEnabled(false);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        int years = 0;
        {
            // The probe only supplies the number of years. Its own block ends it before the first
            // measured scene is made, since its destructor removes every listener and would cut
            // off a scene living beside it.
            AtlasScene probe;
            years = probe.Years();
        }
        for (int i = 0; i < years; ++i) {
            // Each year gets a new scene, so its manager has drawn nothing yet. The building is
            // not in the listed times, which cover the switch alone, though the benchmark's total
            // includes it.
            AtlasScene scene;
            times.push_back(scene.Switch(i));
            if (state.iterations() == 0) Report(*scene.manager, times.back());
        }
    }
    // This return also protects the maximum below, which dereferences an iterator into the list.
    if (times.empty()) return state.SkipWithError("the atlas did not open");
    state.counters["median_ms"] = Median(times);
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end());
}
BENCHMARK(BM_FirstDrawWithParsing)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BorderParsing(benchmark::State& state) {
    std::vector<std::string> files;
    size_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kData / "HistoryAtlas/Borders")) {
        // Files are read whole before the timed loop, keeping the disk out of the figure. Binary
        // mode makes the counted bytes those of the file itself, without newline translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        bytes += text.str().size();
        files.push_back(text.str());
    }
    for (auto _ : state) {
        std::map<std::string, ZelHistoryAtlasBorderFile::Regions> all;
        for (const std::string& file : files) {
            ZelHistoryAtlasBorderFile::Regions regions;
            const auto result = ZelHistoryAtlasBorderFile::Parse(file, "bench", regions);
            all[result.colorText] = std::move(regions);
        }
        benchmark::DoNotOptimize(all);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_BorderParsing)->Unit(benchmark::kMillisecond);

void BM_SpreadingOf500Places(benchmark::State& state) {
    // Places in clumps as history puts them: capitals and battlefields near each other, some at one spot.
    std::mt19937 random(27);
    std::uniform_real_distribution<float> lat(20, 50), lon(-10, 140), jitter(-1.5f, 1.5f);
    std::vector<ZelPlaceBoxSpreading::Place> places;
    // Fills 100 clumps of five. The second place of a clump copies the one just pushed, so each
    // clump has two places at exactly the same spot; the others lie up to 1.5 degrees from the
    // clump's centre on each axis.
    while (places.size() < 500) {
        const float a = lat(random), b = lon(random);
        for (int k = 0; k < 5 && places.size() < 500; ++k) {
            const float pa = k == 1 ? places.back().latitude : a + jitter(random);
            const float pb = k == 1 ? places.back().longitude : b + jitter(random);
            places.push_back({pa, pb, ZelConversion::GetSpherePointFromLatLon(pa, pb, 0.0f)});
        }
    }
    // The spreading gets the same places in two orders, north to south and west to east. Stable
    // sorting keeps places at equal coordinates in the order they were made, and both sorts stay
    // outside the timed loop.
    std::vector<ZelPlaceBoxSpreading::Place> north = places, east = places;
    std::stable_sort(north.begin(), north.end(), [](const auto& x, const auto& y) { return x.latitude > y.latitude; });
    std::stable_sort(east.begin(), east.end(), [](const auto& x, const auto& y) { return x.longitude < y.longitude; });
    std::ifstream in(kData / "Editor/ThemeDrawSettings.json");
    std::ostringstream text;
    text << in.rdbuf();
    auto settings = ZelThemeDrawSettings::FromJsonText(text.str(), "ThemeDrawSettings.json", nullptr);
    if (!settings) return state.SkipWithError("no draw settings");
    size_t moved = 0;
    for (auto _ : state) {
        const auto result = ZelPlaceBoxSpreading::Spread(north, east, settings->historicalPlaceItemBoxDrawSetting);
        moved = result.newCoordinates.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["moved"] = static_cast<double>(moved);
}
BENCHMARK(BM_SpreadingOf500Places)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
