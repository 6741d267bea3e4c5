// The triangle list of a region: extra grid points, the constrained triangulation and its refusals.
#include "globe/ZelRegionTriangulator.h"

#include "engine/core/Log.h"
#include "globe/ZelConversion.h"
#include "globe/ZelFrontierDataAsset.h"
#include "globe/ZelRegionGeo.h"
#include "globe/ZelTriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

using namespace zel;

namespace {

// Uses UpdatePointsAndRect because the grid of extra points is laid out from the bounding box as
// well as the vertices.
ZelRegionGeo Region(std::vector<glm::vec2> latlon) {
    ZelRegionGeo region;
    region.UpdatePointsAndRect(std::move(latlon));
    return region;
}

// Positive when a, b, c run counter-clockwise with latitude as x and longitude as y.
double SignedArea(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) { return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0; }

// The shoelace sum. j trails i and starts at the last vertex, which adds the closing edge. The
// absolute value makes the result independent of the ring's winding.
double PolygonArea(const std::vector<glm::vec2>& ring) {
    double sum = 0.0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += static_cast<double>(ring[j].x) * ring[i].y - static_cast<double>(ring[i].x) * ring[j].y;
    return std::abs(sum) / 2.0;
}

// Checks that the triangles cover exactly the polygon: same area, every triangle inside, every polygon
// vertex and extra point used.
void ExpectExactCover(const ZelRegionGeo& region, const std::vector<glm::dvec2>& extra, const std::vector<glm::dvec2>& corners) {
    // Corners are a flat list, three per triangle. The check must stop the function here, because
    // the loop reads i + 1 and i + 2.
    ASSERT_EQ(corners.size() % 3, 0u);
    double area = 0.0;
    std::set<std::pair<double, double>> used;
    for (size_t i = 0; i < corners.size(); i += 3) {
        const double a = SignedArea(corners[i], corners[i + 1], corners[i + 2]);
        // With every area positive, an overlap can't be cancelled by a flipped triangle, so the
        // total below is meaningful.
        EXPECT_GT(a, 0.0) << "triangle " << i / 3 << " is not counter-clockwise";
        area += a;
        const glm::dvec2 centroid = (corners[i] + corners[i + 1] + corners[i + 2]) / 3.0;
        // An equal total alone could hide a triangle outside the polygon that makes up for a gap
        // inside it.
        EXPECT_TRUE(region.Contains(glm::vec2(centroid))) << "triangle " << i / 3 << " lies outside";
        for (int k = 0; k < 3; ++k) used.emplace(corners[i + k].x, corners[i + k].y);
    }
    // The tolerance grows with the area for large regions and stays at 1e-6 below an area of 1.
    EXPECT_NEAR(area, PolygonArea(region.latlon()), 1e-6 * std::max(1.0, area));
    // Vertices are matched by exact value. That works because widening a float to a double loses
    // nothing, so a corner that was passed through unchanged compares equal.
    for (const glm::vec2 v : region.latlon()) EXPECT_TRUE(used.count({v.x, v.y})) << "vertex (" << v.x << ", " << v.y << ") dropped";
    for (const glm::dvec2 p : extra) EXPECT_TRUE(used.count({p.x, p.y})) << "extra point (" << p.x << ", " << p.y << ") dropped";
}

}  // namespace

TEST(ZelRegionTriangulatorTest, ExtraPointsFollowTheGridHalfAStepInsideTheRectangle) {
    // A 10 x 10 degree square with step 3: 1.5, 4.5, 7.5 on each axis (10.5 is past max - 1.5).
    const ZelRegionGeo square = Region({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    // The stale point must be gone afterwards: the function replaces the contents of the vector.
    std::vector<glm::dvec2> extra{{99, 99}};
    ZelRegionTriangulator::CollectExtraPoints(square, 3.0f, extra);
    // Three values on each axis make 3 * 3 = 9 points, all inside the square.
    ASSERT_EQ(extra.size(), 9u);
    EXPECT_EQ(extra.front(), glm::dvec2(1.5, 1.5));
    // Latitude is the outer loop.
    EXPECT_EQ(extra[1], glm::dvec2(1.5, 4.5));
    EXPECT_EQ(extra.back(), glm::dvec2(7.5, 7.5));

    // Narrower than the step in either direction: no extra points.
    const ZelRegionGeo thin = Region({{0, 0}, {0, 10}, {2.5f, 10}, {2.5f, 0}});
    // On the narrow axis the first value would be 1.5, already past 2.5 - 1.5 = 1. The nine points
    // from the call before must be cleared as well.
    ZelRegionTriangulator::CollectExtraPoints(thin, 3.0f, extra);
    EXPECT_TRUE(extra.empty());
}

TEST(ZelRegionTriangulatorTest, TheScanLineGridKeepsExactlyThePointsTheRegionContains) {
    // The path is built from the source directory, so the test doesn't depend on where it is
    // started.
    auto asset = ZelFrontierDataAsset::LoadFromFile(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ZelFrontierDataAsset.bin");
    ASSERT_TRUE(asset);
    std::vector<glm::dvec2> extra;
    size_t regions = 0, points = 0;
    for (const auto& record : asset->hiResCountryGeoData) {
        const auto country = ZelFrontierDataAsset::MakeCountryGeo(record);
        for (const auto& region : country->regions()) {
            for (const float step : {3.0f, 1.2f}) {
                ZelRegionTriangulator::CollectExtraPoints(*region, step, extra);
                // The point-by-point form of the same grid.
                std::vector<glm::dvec2> expected;
                const Rect& r = region->latlonRect2D();
                // The expected values are summed up in float, just as the loops below step.
                // Computing a value as start + n * step could round differently and break the
                // exact comparison.
                const float h = step / 2.0f;
                for (float lat = r.xMin() + h; lat < r.xMax() - h; lat += step)
                    for (float lon = r.yMin() + h; lon < r.yMax() - h; lon += step)
                        if (region->Contains(lat, lon)) expected.emplace_back(lat, lon);
                // Compares exact values and order, latitude first. The same vector is reused for
                // each region, so leftovers would show up here too.
                ASSERT_EQ(extra, expected) << country->name() << " region " << region->regionIndex << " step " << step;
                points += extra.size();
            }
            ++regions;
        }
    }
    // Without these lower bounds the test would pass on a file with no regions or a grid that came
    // out empty.
    EXPECT_GT(regions, 1000u);
    EXPECT_GT(points, 10000u);
}

TEST(ZelRegionTriangulatorTest, TrianglesCoverExactlyAConcavePolygonAndKeepEveryVertexAndExtraPoint) {
    // An L shape: its notch must stay empty.
    const ZelRegionGeo shape = Region({{0, 0}, {0, 12}, {4, 12}, {4, 4}, {12, 4}, {12, 0}});
    std::vector<glm::dvec2> extra;
    ZelRegionTriangulator::CollectExtraPoints(shape, 1.2f, extra);
    // Guards the test itself: with no extra points, the cover check would say nothing about
    // keeping them.
    ASSERT_FALSE(extra.empty());
    // The triangulation works in doubles, and the float vertices are widened without change.
    std::vector<glm::dvec2> polygon(shape.latlon().begin(), shape.latlon().end());
    std::vector<glm::dvec2> corners;
    std::string error;
    ASSERT_TRUE(ZelTriangulation::Triangulate(polygon, extra, corners, &error)) << error;
    ExpectExactCover(shape, extra, corners);
}

TEST(ZelRegionTriangulatorTest, RealRegionsAreCoveredExactly) {
    auto asset = ZelFrontierDataAsset::LoadFromFile(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ZelFrontierDataAsset.bin");
    ASSERT_TRUE(asset);
    // Real outlines bring many vertices, long thin shapes and countries made of several regions,
    // which the hand-made shapes don't.
    for (const char* name : {"China", "Chile", "Norway", "Lesotho", "Fiji"}) {
        SCOPED_TRACE(name);
        auto found = std::find_if(asset->hiResCountryGeoData.begin(), asset->hiResCountryGeoData.end(),
                                  [&](const SerializedCountryGeoData& c) { return c.name == name; });
        // Must stop the test here, since the iterator is dereferenced below.
        ASSERT_NE(found, asset->hiResCountryGeoData.end());
        const auto country = ZelFrontierDataAsset::MakeCountryGeo(*found);
        for (const auto& region : country->regions()) {
            std::vector<glm::dvec2> extra;
            ZelRegionTriangulator::CollectExtraPoints(*region, 3.0f, extra);
            std::vector<glm::dvec2> polygon(region->latlon().begin(), region->latlon().end());
            std::vector<glm::dvec2> corners;
            std::string error;
            ASSERT_TRUE(ZelTriangulation::Triangulate(polygon, extra, corners, &error)) << error;
            ExpectExactCover(*region, extra, corners);
        }
    }
}

TEST(ZelRegionTriangulatorTest, RefusedRegionsGiveNoTrianglesAndAReason) {
    struct Row {
        const char* name;
        std::vector<glm::vec2> ring;
        const char* reason;
    };
    const Row rows[] = {
        {"two vertices", {{0, 0}, {1, 1}}, "fewer than three"},
        {"collinear ring", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "no area"},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, "cross"},
    };
    // The bow tie's signed area also adds up to 0, as -100 and 100 cancel. Its reason must still
    // be the crossing edges, which meet at (5, 5), and not the missing area.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ZelRegionGeo region = Region(row.ring);
        std::vector<glm::dvec2> scratch;
        // The list starts with a point and a maxIndex of 0, so the checks below show that a
        // refusal resets it to empty and -1 instead of leaving old data behind.
        ZelTriangleList list{{glm::vec3(1)}, 0};
        std::string error;
        EXPECT_FALSE(ZelRegionTriangulator::BuildTriangleList(region, 3.0f, scratch, list, &error));
        // Looks for a part of the message, so the rest of the wording may change.
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
        EXPECT_TRUE(list.points.empty());
        EXPECT_EQ(list.maxIndex, -1);
    }
}

TEST(ZelRegionTriangulatorTest, ASmallTriangleBecomesOneTriangleOfSpherePoints) {
    // The box is 1 by 1 degree, narrower than the step of 3, so no extra points are added and a
    // single triangle is left.
    const ZelRegionGeo region = Region({{10, 20}, {10, 21}, {11, 20}});
    std::vector<glm::dvec2> scratch;
    ZelTriangleList list;
    ASSERT_TRUE(ZelRegionTriangulator::BuildTriangleList(region, 3.0f, scratch, list));
    ASSERT_EQ(list.points.size(), 3u);
    // The highest index into the points, 3 - 1 = 2.
    EXPECT_EQ(list.maxIndex, 2);
    for (const glm::vec3 p : list.points) EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 0.5f, 1e-6f);
    std::set<std::pair<float, float>> corners;
    for (const glm::vec3 p : list.points) {
        const glm::vec2 ll = ZelConversion::GetLatLonFromSpherePoint(p);
        // Rounding to whole degrees removes the error of the trip to the sphere and back. The set
        // ignores which corner the triangle starts with.
        corners.emplace(std::round(ll.x), std::round(ll.y));
    }
    EXPECT_EQ(corners, (std::set<std::pair<float, float>>{{10, 20}, {10, 21}, {11, 20}}));
}

TEST(ZelRegionTriangulatorTest, WorkerThreadsGiveTheSameListsInJobOrder) {
    std::vector<ZelRegionGeo> regions;
    // Sides from 5 to 16 degrees give jobs of different length, so workers can finish out of
    // order.
    for (int i = 0; i < 12; ++i) regions.push_back(Region({{0, 0}, {0, 5.0f + i}, {5.0f + i, 5.0f + i}, {5.0f + i, 0}}));
    // A collinear ring is refused, which tests that a failed job keeps its place in the results.
    regions.push_back(Region({{0, 0}, {1, 1}, {2, 2}}));
    std::vector<ZelRegionTriangulator::Job> jobs;
    // Jobs point into the regions vector. It must be complete before this loop, because a later
    // push_back could move its elements.
    for (const auto& r : regions) jobs.push_back({&r, 1.2f});
    const auto single = ZelRegionTriangulator::BuildAll(jobs, 1);
    const auto parallel = ZelRegionTriangulator::BuildAll(jobs, 4);
    ASSERT_EQ(parallel.size(), jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parallel[i].ok, single[i].ok);
        // Exact equality: the number of threads must not affect a single bit of the result.
        EXPECT_EQ(parallel[i].triangles.points, single[i].triangles.points);
        EXPECT_EQ(parallel[i].triangles.maxIndex, single[i].triangles.maxIndex);
    }
    EXPECT_TRUE(parallel[0].ok);
    // The 16 degree square holds more grid points than the 5 degree one. Results put in the wrong
    // places would break this even if both runs were wrong alike.
    EXPECT_GT(parallel[11].triangles.points.size(), parallel[0].triangles.points.size());
    EXPECT_FALSE(parallel.back().ok);
}
