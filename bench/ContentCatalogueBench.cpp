// Target on the sample content: creating the content catalogue with its lookup tables <= 10 ms
// (the data sets read beforehand, as the scene loads them). Reading the data sets is measured too.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "content/MaroviDataAssets.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelContentServices.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace zel;

namespace {

// Times two things apart: building a catalogue component from data sets already in memory, and
// reading those ten sets from their JSON files. Both benchmarks first make a quiet engine and hold
// it for the whole run, then call the same reader. The catalogue benchmark reads anew each round
// with the clock paused, then hands the sets over and queries the component at once. The bundle
// holds shared pointers, so the catalogue and the round's local copy refer to the same objects.
struct DataSets {
    std::shared_ptr<MaroviCountryDataAsset> countries;
    std::shared_ptr<MaroviAnimalDataAsset> animals;
    std::shared_ptr<MaroviWonderDataAsset> wonders;
    std::shared_ptr<MaroviTransportDataAsset> transports;
    std::shared_ptr<MaroviSceneryDataAsset> sceneries;
    std::shared_ptr<MaroviCultureDataAsset> cultures;
    std::shared_ptr<MaroviPeopleDataAsset> people;
    std::shared_ptr<MaroviCityDataAsset> cities;
    std::shared_ptr<MaroviGeoPlaceDataAsset> geo;
    std::shared_ptr<MaroviHistoricalPlaceDataAsset> history;
};

DataSets Read() {
    DataSets d;
    d.countries = ZelContentDataSets::LoadPackaged<MaroviCountryDataAsset>("MaroviCountryDataAsset.json");
    d.animals = ZelContentDataSets::LoadPackaged<MaroviAnimalDataAsset>("MaroviAnimalDataAsset.json");
    d.wonders = ZelContentDataSets::LoadPackaged<MaroviWonderDataAsset>("MaroviWonderDataAsset.json");
    d.transports = ZelContentDataSets::LoadPackaged<MaroviTransportDataAsset>("MaroviTransportDataAsset.json");
    d.sceneries = ZelContentDataSets::LoadPackaged<MaroviSceneryDataAsset>("MaroviSceneryDataAsset.json");
    d.cultures = ZelContentDataSets::LoadPackaged<MaroviCultureDataAsset>("MaroviCultureDataAsset.json");
    d.people = ZelContentDataSets::LoadPackaged<MaroviPeopleDataAsset>("MaroviPeopleDataAsset.json");
    d.cities = ZelContentDataSets::LoadPackaged<MaroviCityDataAsset>("MaroviCityDataAsset.json");
    d.geo = ZelContentDataSets::LoadPackaged<MaroviGeoPlaceDataAsset>("MaroviGeoPlaceDataAsset.json");
    d.history = ZelContentDataSets::LoadPackaged<MaroviHistoricalPlaceDataAsset>("MaroviHistoricalPlaceDataAsset.json");
    return d;
}

// Callers make the engine before the timed loop, so its construction is in neither figure. Echo is
// switched off first, which keeps echoed log lines out of the timings.
std::unique_ptr<engine::Engine> MakeEngine() {
    engine::Log::SetEchoEnabled(false);
    engine::EngineConfig config;
    config.persistPreferences = false;
    config.packagedPath = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
    config.dataPath = std::filesystem::temp_directory_path() / "zel-content-bench";
    return std::make_unique<engine::Engine>(config);
}

void BM_CatalogueCreationWithLookupTables(benchmark::State& state) {
    auto engine = MakeEngine();
    std::vector<std::string> geoNames;
    // Set once, yet right for every round: the lambda captures the vector by reference and returns
    // a copy of what it holds at the time of the call.
    engine::Services::Set(&ZelContentServices::collectedCountryGeoNames, [&] { return geoNames; });
    for (auto _ : state) {
        state.PauseTiming();
        // Fresh data sets each round: their ordered lists are built by the creation.
        DataSets d = Read();
        geoNames.clear();
        // Names follow the order of Countries, so entry 0 is the English name of the first
        // country.
        for (const auto& c : d.countries->Countries) geoNames.push_back(c->nameEN);
        state.ResumeTiming();

        auto* catalogue = engine::Objects::Create("catalogue")->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) {
            m.countryDataAsset = d.countries;
            m.animalDataAsset = d.animals;
            m.wonderDataAsset = d.wonders;
            m.transportDataAsset = d.transports;
            m.sceneryDataAsset = d.sceneries;
            m.cultureDataAsset = d.cultures;
            m.peopleDataAsset = d.people;
            m.cityDataAsset = d.cities;
            m.geoDataAsset = d.geo;
            m.historicalDataAsset = d.history;
        });
        // No frame is stepped between creation and these look-ups, so they need a catalogue that
        // is ready as soon as it is added. They stay inside the measure, so a table built on first
        // use is counted too. DoNotOptimize keeps the compiler from dropping the unused results.
        benchmark::DoNotOptimize(catalogue->GetCountryByChineseName("中国"));
        benchmark::DoNotOptimize(catalogue->GetCountryByAbbreviation("CN"));
        benchmark::DoNotOptimize(catalogue->GetNonCountryPlaceByChineseName("大熊猫"));
        benchmark::DoNotOptimize(catalogue->GetCountryByCountryGeoIndex(0));
        benchmark::DoNotOptimize(catalogue->OrderedHistoricalPlaces().size());

        state.PauseTiming();
        engine::Objects::Destroy(&catalogue->GetGameObject());
        engine->StepFrames(1);
        state.ResumeTiming();
    }
    // The registered lambda refers to the local geoNames, which is destroyed before the engine, so
    // it has to go while both still exist.
    engine::Services::Clear();
}
BENCHMARK(BM_CatalogueCreationWithLookupTables)->Unit(benchmark::kMillisecond);

void BM_ReadSampleDataSets(benchmark::State& state) {
    auto engine = MakeEngine();
    // Each round covers all ten reads and the release of the temporary bundle.
    for (auto _ : state) benchmark::DoNotOptimize(Read());
}
BENCHMARK(BM_ReadSampleDataSets)->Unit(benchmark::kMillisecond);

}  // namespace

// Stays outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
