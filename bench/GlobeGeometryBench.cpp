// Targets on the detailed (50m) sample set:
// - reading the frontier data <= 200 ms;
// - the country under a point over 100,000 random points on the sphere: <= 1 us median, <= 10 us p99,
//   and faster than the peer in the same run, an R-tree of country rectangles with the even-odd test
//   of every candidate region; both must give the same country on every point;
// - every country surface (extra points, triangulation, welding) <= 60 ms in total on this machine's
//   cores and <= 15 ms for the largest country; the peer is a bare single-thread triangulation of the
//   same rings with the same extra points, and all of them ready takes <= 0.5x its time (all_over_peer).
#include "engine/core/Log.h"
#include "globe/ZelConversion.h"
#include "globe/ZelCountryGeoCollection.h"
#include "globe/ZelDrawing.h"
#include "globe/ZelFrontierDataAsset.h"
#include "globe/ZelRegionTriangulator.h"
#include "globe/ZelTriangulation.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>

using namespace zel;
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

const std::filesystem::path kFrontier = std::filesystem::path(ZEL_SOURCE_DIR) / "data/ZelFrontierDataAsset.bin";
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }
double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    const size_t k = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

void BM_ReadFrontierData(benchmark::State& state) {
    for (auto _ : state) {
        auto asset = ZelFrontierDataAsset::LoadFromFile(kFrontier);
        if (!asset) {
            state.SkipWithError("frontier data missing");
            return;
        }
        ZelCountryGeoCollection geo;
        geo.Read(*asset);
        benchmark::DoNotOptimize(geo);
    }
}
BENCHMARK(BM_ReadFrontierData)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The peer: country rectangles in an R-tree; candidates in size order, each region by the even-odd test.
class RTreePeer {
public:
    using Box = bg::model::box<bg::model::point<float, 2, bg::cs::cartesian>>;
    using Value = std::pair<Box, int>;

    explicit RTreePeer(const ZelCountryGeoCollection& geo) : geo_(geo) {
        std::vector<Value> values;
        const auto& order = geo.CountriesBySize();
        for (size_t rank = 0; rank < order.size(); ++rank) {
            const Rect& r = geo.HiRes()[static_cast<size_t>(order[rank])]->regionsRect2D();
            values.emplace_back(Box({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}), static_cast<int>(rank));
        }
        tree_ = bgi::rtree<Value, bgi::quadratic<16>>(values.begin(), values.end());
    }

    int CountryUnder(glm::vec2 latlon) {
        hits_.clear();
        tree_.query(bgi::intersects(bg::model::point<float, 2, bg::cs::cartesian>(latlon.x, latlon.y)), std::back_inserter(hits_));
        std::sort(hits_.begin(), hits_.end(), [](const Value& a, const Value& b) { return a.second < b.second; });
        for (const Value& v : hits_) {
            const int index = geo_.CountriesBySize()[static_cast<size_t>(v.second)];
            const ZelCountryGeo& country = *geo_.HiRes()[static_cast<size_t>(index)];
            if (country.hidden || !country.regionsRect2D().Contains(latlon)) continue;
            for (const auto& region : country.regions())
                if (region->Contains(latlon)) return geo_.GetCountryGeoIndex(country.name());
        }
        return -1;
    }

private:
    const ZelCountryGeoCollection& geo_;
    bgi::rtree<Value, bgi::quadratic<16>> tree_;
    std::vector<Value> hits_;
};

void BM_CountryUnderPoint(benchmark::State& state) {
    engine::Log::SetEchoEnabled(false);
    auto asset = ZelFrontierDataAsset::LoadFromFile(kFrontier);
    if (!asset) {
        state.SkipWithError("frontier data missing");
        return;
    }
    ZelCountryGeoCollection geo;
    geo.Read(*asset);
    RTreePeer peer(geo);
    // Points spread evenly over the sphere, so land and sea come in their real shares.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    std::vector<glm::vec3> points;
    for (int i = 0; i < 100000; ++i) {
        const float lat = std::asin(unit(random)) * ZelConversion::kRad2Deg;
        points.push_back(ZelConversion::GetSpherePointFromLatLon(glm::vec2(lat, angle(random))));
    }
    std::vector<double> ours(points.size()), theirs(points.size());
    std::vector<int> ourAnswer(points.size()), theirAnswer(points.size());
    for (auto _ : state) {
        for (size_t i = 0; i < points.size(); ++i) {
            const auto start = Clock::now();
            int country = -1, region = -1;
            geo.CountryUnderLatLon(ZelConversion::GetLatLonFromSpherePoint(points[i]), -1, country, region);
            ours[i] = Micros(Clock::now() - start);
            ourAnswer[i] = country;
        }
        for (size_t i = 0; i < points.size(); ++i) {
            const auto start = Clock::now();
            theirAnswer[i] = peer.CountryUnder(ZelConversion::GetLatLonFromSpherePoint(points[i]));
            theirs[i] = Micros(Clock::now() - start);
        }
    }
    size_t mismatches = 0, land = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        mismatches += ourAnswer[i] != theirAnswer[i];
        land += ourAnswer[i] >= 0;
    }
    state.counters["median_us"] = Percentile(ours, 0.5);
    state.counters["p99_us"] = Percentile(ours, 0.99);
    state.counters["peer_median_us"] = Percentile(theirs, 0.5);
    state.counters["peer_p99_us"] = Percentile(theirs, 0.99);
    double ourTotal = 0, theirTotal = 0;
    for (size_t i = 0; i < points.size(); ++i) ourTotal += ours[i], theirTotal += theirs[i];
    state.counters["peer_over_ours_mean"] = theirTotal / ourTotal;
    state.counters["land_share"] = static_cast<double>(land) / static_cast<double>(points.size());
    state.counters["mismatches"] = static_cast<double>(mismatches);
    if (mismatches) state.SkipWithError("the index and the peer disagree");
}
BENCHMARK(BM_CountryUnderPoint)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

// The surface jobs of every country in use, with the grid step the country layer gives each region.
std::vector<ZelRegionTriangulator::Job> SurfaceJobs(const ZelCountryGeoCollection& geo, const ZelCountryGeo* only = nullptr) {
    std::vector<ZelRegionTriangulator::Job> jobs;
    for (const auto& country : geo.Collected()) {
        if (only && country.get() != only) continue;
        for (const auto& region : country->regions()) {
            if (region->latlon().size() < 3) continue;
            const bool dense = geo.DenseGridSurfaceNames().count(ZelCountryGeoCollection::SurfaceName(country->name(), region->regionIndex));
            jobs.push_back({region.get(), dense ? ZelRegionTriangulator::kDenseGridStep : ZelRegionTriangulator::kGridStep});
        }
    }
    return jobs;
}

// As the earth geo manager builds them: each region welded on the worker that triangulated it.
size_t BuildSurfaces(const std::vector<ZelRegionTriangulator::Job>& jobs) {
    std::atomic<size_t> vertices{0};
    ZelRegionTriangulator::BuildAll(jobs, 0, [&](size_t, ZelRegionTriangulator::Result& result) {
        if (!result.ok) return;
        const ZelSurfaceMeshData mesh = ZelDrawing::WeldSurface(result.triangles.points, result.triangles.maxIndex, false);
        vertices += mesh.vertices.size();
        result.triangles = {};
    });
    return vertices;
}

void BM_AllCountrySurfaces(benchmark::State& state) {
    engine::Log::SetEchoEnabled(false);
    auto asset = ZelFrontierDataAsset::LoadFromFile(kFrontier);
    if (!asset) {
        state.SkipWithError("frontier data missing");
        return;
    }
    ZelCountryGeoCollection geo;
    geo.Read(*asset);
    const auto jobs = SurfaceJobs(geo);
    // The largest country: the one with the most vertices in use.
    const ZelCountryGeo* largest = nullptr;
    size_t largestVertices = 0;
    for (const auto& country : geo.Collected()) {
        size_t n = 0;
        for (const auto& r : country->regions()) n += r->latlon().size();
        if (n > largestVertices) largest = country.get(), largestVertices = n;
    }
    const auto largestJobs = SurfaceJobs(geo, largest);

    std::vector<double> all, one, peer;
    size_t vertices = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        vertices = BuildSurfaces(jobs);
        all.push_back(Millis(Clock::now() - start));
        start = Clock::now();
        benchmark::DoNotOptimize(BuildSurfaces(largestJobs));
        one.push_back(Millis(Clock::now() - start));
        // The peer: the same rings and extra points, one thread, no welding.
        start = Clock::now();
        std::vector<glm::dvec2> extra, corners;
        for (const auto& job : jobs) {
            ZelRegionTriangulator::CollectExtraPoints(*job.region, job.step, extra);
            std::vector<glm::dvec2> polygon(job.region->latlon().begin(), job.region->latlon().end());
            ZelTriangulation::Triangulate(polygon, extra, corners);
            benchmark::DoNotOptimize(corners.data());
        }
        peer.push_back(Millis(Clock::now() - start));
    }
    state.counters["all_ms"] = Percentile(all, 0.5);
    state.counters["largest_ms"] = Percentile(one, 0.5);
    state.counters["peer_single_thread_ms"] = Percentile(peer, 0.5);
    state.counters["all_over_peer"] = Percentile(all, 0.5) / Percentile(peer, 0.5);
    state.counters["regions"] = static_cast<double>(jobs.size());
    state.counters["vertices"] = static_cast<double>(vertices);
    state.SetLabel("largest: " + (largest ? largest->name() : std::string("none")));
}
BENCHMARK(BM_AllCountrySurfaces)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
