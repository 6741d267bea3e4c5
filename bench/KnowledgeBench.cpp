// Targets of the details windows' shared logic on the sample content: the geography window's next
// drawn place over all sample geography places <= 0.1 ms (worst cases: a map mode that draws few
// of them, and one that draws none, a whole pass), and the capital clock's frame <= 0.05 ms, its
// native time bridge (the desktop side over the tz database) asked at most once a second.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "content/MaroviDataAssets.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/platform/NativeBridge.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "knowledge/ZelCapitalClock.h"
#include "knowledge/ZelGeoPlaceSiblings.h"

namespace {

using namespace zel;

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::Log::SetEchoEnabled(false);
    engine::EngineConfig config;
    config.persistPreferences = false;
    config.platform = engine::RuntimePlatform::Android;
    config.packagedPath = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
    config.dataPath = std::filesystem::temp_directory_path() / "zel-knowledge-bench";
    return std::make_unique<engine::Engine>(config);
}

// Every sample geography place with its globe item, as the globe scene makes them.
struct GeoPlaces {
    GeoPlaces() : engine(MakeEngine()) {
        data = ZelContentDataSets::LoadPackaged<MaroviGeoPlaceDataAsset>("MaroviGeoPlaceDataAsset.json");
        if (!data) std::abort();
        for (const auto& place : data->GeoPlaces) {
            auto* item = engine::Objects::Create(place->itemID)->AddComponentWith<ZelGeoPlaceItem>([](ZelGeoPlaceItem& i) {
                i.themeDrawCondition = eIndividualSurfaceItemThemeDrawCondition::GeographyEarth;
            });
            item->SetGeoPlaceData(*place);
            places.push_back(place.get());
        }
    }
    // The mode that draws the fewest places but at least one, so a step walks the farthest.
    eGeographyEarthMode SparsestMode() const {
        eGeographyEarthMode best = eGeographyEarthMode::PoliticalMapMode;
        std::size_t fewest = places.size() + 1;
        for (int m = 0; m < static_cast<int>(eGeographyEarthMode::Count); ++m) {
            const auto mode = static_cast<eGeographyEarthMode>(m);
            std::size_t drawn = 0;
            for (const ZelGeoPlaceData* p : places) drawn += ZelGeoPlaceSiblings::IsDrawn(*p, eEarthTheme::GeographyEarth, mode);
            if (drawn > 0 && drawn < fewest) {
                fewest = drawn;
                best = mode;
            }
        }
        return best;
    }
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<MaroviGeoPlaceDataAsset> data;
    std::vector<ZelGeoPlaceData*> places;
};

void BM_NextDrawnGeographyPlace(benchmark::State& state) {
    GeoPlaces g;
    const eGeographyEarthMode mode = g.SparsestMode();
    std::size_t from = 0;
    for (auto _ : state) {
        ZelGeoPlaceData* next = ZelGeoPlaceSiblings::Next(g.places, g.places[from], true, eEarthTheme::GeographyEarth, mode);
        benchmark::DoNotOptimize(next);
        from = (from + 1) % g.places.size();
    }
    state.counters["places"] = static_cast<double>(g.places.size());
    state.SetLabel("target <= 0.1 ms");
}
BENCHMARK(BM_NextDrawnGeographyPlace)->Unit(benchmark::kMicrosecond);

// No place drawn at all: the search makes its one whole pass and stays.
void BM_NextDrawnGeographyPlaceWhenNoneIsDrawn(benchmark::State& state) {
    GeoPlaces g;
    for (auto _ : state) {
        ZelGeoPlaceData* next = ZelGeoPlaceSiblings::Next(g.places, g.places.front(), false, eEarthTheme::GeographyEarth, eGeographyEarthMode::None);
        benchmark::DoNotOptimize(next);
    }
    state.SetLabel("target <= 0.1 ms");
}
BENCHMARK(BM_NextDrawnGeographyPlaceWhenNoneIsDrawn)->Unit(benchmark::kMicrosecond);

// One frame of the clock at 60 frames a second: the bridge call once every 60 frames included.
void BM_CapitalClockFrame(benchmark::State& state) {
    auto engine = MakeEngine();
    engine::ScopedNativeSide native(std::make_shared<engine::DesktopNativeSide>());
    ZelCountryPlaceData country;
    country.CapitalTimeZone = "Asia/Shanghai";
    double seconds = 0;
    ZelCapitalClock clock([&country] { return country.GetCapitalTime(); }, [&seconds] { return seconds; });
    long long frames = 0;
    for (auto _ : state) {
        seconds += 1.0 / 60.0;
        benchmark::DoNotOptimize(clock.Update());
        ++frames;
    }
    state.counters["bridgeCallsPerSecond"] = frames > 0 ? clock.AskCount() / (frames / 60.0) : 0.0;
    state.SetLabel("target <= 0.05 ms, <= 1 bridge call a second");
}
BENCHMARK(BM_CapitalClockFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
