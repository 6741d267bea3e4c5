// Targets on the detailed (50m) sample set: the country under a point, through the region rectangles
// first, <= 20 us median; reading the frontier data <= 200 ms.
#include "engine/core/Log.h"
#include "globe/ZelConversion.h"
#include "globe/ZelFrontierDataAsset.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <random>

using namespace zel;

namespace {

const std::filesystem::path kFrontier = std::filesystem::path(ZEL_SOURCE_DIR) / "data/ZelFrontierDataAsset.bin";

struct Countries {
    std::vector<std::shared_ptr<ZelCountryGeo>> hiRes;
    std::vector<size_t> bySize;  // indices, smallest main-region rectangle first
};

Countries Read(const ZelFrontierDataAsset& asset) {
    Countries out;
    for (const auto& record : asset.hiResCountryGeoData) {
        out.hiRes.push_back(ZelFrontierDataAsset::MakeCountryGeo(record));
    }
    out.bySize.resize(out.hiRes.size());
    for (size_t i = 0; i < out.bySize.size(); ++i) {
        out.bySize[i] = i;
    }
    std::sort(out.bySize.begin(), out.bySize.end(),
              [&out](size_t a, size_t b) { return out.hiRes[a]->mainRegionArea() < out.hiRes[b]->mainRegionArea(); });
    return out;
}

// The country search of the country layer: smallest first, the countries' rectangles before any
// polygon test, stopping at the first country not smaller than the best hit.
int CountryUnder(const Countries& countries, glm::vec3 spherePoint, int& regionPosition) {
    const glm::vec2 latlon = ZelConversion::GetLatLonFromSpherePoint(spherePoint);
    const float bound = std::numeric_limits<float>::max();
    for (size_t index : countries.bySize) {
        const ZelCountryGeo& country = *countries.hiRes[index];
        if (bound <= country.regionsRect2DArea()) {
            break;
        }
        if (country.hidden || !country.regionsRect2D().Contains(latlon)) {
            continue;
        }
        const RegionList& regions = country.regions();
        for (size_t r = 0; r < regions.size(); ++r) {
            if (regions[r]->Contains(latlon)) {
                regionPosition = static_cast<int>(r);
                return static_cast<int>(index);
            }
        }
    }
    return -1;
}

void BM_ReadFrontierData(benchmark::State& state) {
    for (auto _ : state) {
        auto asset = ZelFrontierDataAsset::LoadFromFile(kFrontier);
        if (!asset) {
            state.SkipWithError("frontier data missing");
            return;
        }
        Countries countries = Read(*asset);
        for (const auto& record : asset->lowResCountryGeoData) {
            benchmark::DoNotOptimize(ZelFrontierDataAsset::MakeCountryGeo(record));
        }
        benchmark::DoNotOptimize(countries);
    }
}
BENCHMARK(BM_ReadFrontierData)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CountryUnderPoint(benchmark::State& state) {
    auto asset = ZelFrontierDataAsset::LoadFromFile(kFrontier);
    if (!asset) {
        state.SkipWithError("frontier data missing");
        return;
    }
    const Countries countries = Read(*asset);
    // Points spread evenly over the sphere, so land and sea come in their real shares.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    std::vector<glm::vec3> points;
    for (int i = 0; i < 4096; ++i) {
        const float lat = std::asin(unit(random)) * ZelConversion::kRad2Deg;
        points.push_back(ZelConversion::GetSpherePointFromLatLon(glm::vec2(lat, angle(random))));
    }
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        int region = -1;
        const int country = CountryUnder(countries, points[next], region);
        hits += country >= 0;
        benchmark::DoNotOptimize(country);
        next = (next + 1) % points.size();
    }
    state.counters["land share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CountryUnderPoint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
