// The standard map over the detail: the border moves on small fixtures, and the committed outlines
// against points of the standard map, with neighbours that meet without gaps or overlaps.
#include "globe/ZelFrontierDataAsset.h"
#include "globe/ZelGridGeometry.h"
#include "tools/geodata/CountryNeighbours.h"
#include "tools/geodata/StandardMapMerge.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace zel;
using namespace zel::tools;
namespace fs = std::filesystem;

namespace {

// A box as a counter-clockwise (latitude, longitude) ring.
GeoRing Box(double minLat, double minLon, double maxLat, double maxLon) {
    return {{minLat, minLon}, {minLat, maxLon}, {maxLat, maxLon}, {maxLat, minLon}};
}

double AreaOf(const std::vector<GeoRing>& rings) {
    double sum = 0.0;
    for (const GeoRing& r : rings) {
        sum += std::abs(GeoRingRepair::SignedArea(r));
    }
    return sum;
}

template <typename Ring>
bool Inside(const Ring& ring, double lat, double lon) {
    bool inside = false;
    for (size_t k = 0, j = ring.size() - 1; k < ring.size(); j = k++) {
        const double ax = ring[k].x, ay = ring[k].y, bx = ring[j].x, by = ring[j].y;
        if ((ax > lat) != (bx > lat) && lon < ay + (lat - ax) * (by - ay) / (bx - ax)) {
            inside = !inside;
        }
    }
    return inside;
}

// The point of a ring's outline nearest to p, and its distance in degrees.
template <typename Ring>
glm::dvec2 NearestOnOutline(const Ring& ring, glm::dvec2 p) {
    double best = 1e18;
    glm::dvec2 nearest = p;
    for (size_t k = 0, j = ring.size() - 1; k < ring.size(); j = k++) {
        const glm::dvec2 a(ring[j]), b(ring[k]);
        const glm::dvec2 d = b - a;
        const double len = glm::dot(d, d);
        const double t = len > 0 ? std::clamp(glm::dot(p - a, d) / len, 0.0, 1.0) : 0.0;
        const glm::dvec2 q = a + t * d;
        if (glm::dot(p - q, p - q) < best) {
            best = glm::dot(p - q, p - q);
            nearest = q;
        }
    }
    return nearest;
}

template <typename Ring>
double DistanceToOutline(const Ring& ring, glm::dvec2 p) {
    return glm::length(p - NearestOnOutline(ring, p));
}

}  // namespace

// Two units side by side along longitude 10; the standard map puts their border at 11 instead.
TEST(StandardMapMergeTest, WithinTheBoxTheBorderFollowsTheStandardMapAndNothingIsLostOrDoubled) {
    std::vector<GeoRing> a = {Box(0, 0, 10, 10)};
    std::vector<GeoRing> b = {Box(0, 10, 10, 20)};
    const std::vector<GeoRing> standardA = {Box(0, 0, 10, 11)};
    const std::vector<GeoRing> standardB = {Box(0, 11, 10, 20)};
    std::string error;
    // Only the lower half follows: the box covers latitudes 0 to 5.
    const auto moved = StandardMapMerge::FollowBorder(a, b, standardA, standardB, {-1, -1, 5, 21}, &error);
    ASSERT_TRUE(moved) << error;
    EXPECT_NEAR(*moved, 5.0, 1e-9);
    EXPECT_NEAR(AreaOf(a), 105.0, 1e-9);
    EXPECT_NEAR(AreaOf(b), 95.0, 1e-9);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_TRUE(Inside(a[0], 2.5, 10.5)) << "the lower strip moved to a";
    EXPECT_TRUE(Inside(b[0], 7.5, 10.5)) << "outside the box the detail's border stays";
    // The new border is made of the same points on both sides, so the two are still neighbours.
    const auto neighbours = CountryNeighbours::Find({a, b});
    EXPECT_TRUE(neighbours[0].count(1));
}

TEST(StandardMapMergeTest, SliversOfTheSimplifiedStandardMapStayWithTheDetail) {
    std::vector<GeoRing> a = {Box(0, 0, 10, 10)};
    std::vector<GeoRing> b = {Box(0, 10, 10, 20)};
    // A border only 1e-6 degrees off: a simplification, not a border of its own.
    const std::vector<GeoRing> standardA = {Box(0, 0, 10, 10.000001)};
    const std::vector<GeoRing> standardB = {Box(0, 10.000001, 10, 20)};
    std::string error;
    const auto moved = StandardMapMerge::FollowBorder(a, b, standardA, standardB, {-1, -1, 11, 21}, &error);
    ASSERT_TRUE(moved) << error;
    EXPECT_EQ(*moved, 0.0);
    EXPECT_NEAR(AreaOf(a), 100.0, 1e-9);
    EXPECT_NEAR(AreaOf(b), 100.0, 1e-9);
}

TEST(StandardMapMergeTest, APieceCutOffInsideTheOtherUnitGoesToTheUnitAroundIt) {
    // The standard map gives b a pocket that the box cuts off from b: it would be an island of b
    // inside a, which a region cannot hold.
    std::vector<GeoRing> a = {Box(0, 0, 10, 10)};
    std::vector<GeoRing> b = {Box(0, 10, 10, 20)};
    const std::vector<GeoRing> standardA = {{{0, 0}, {0, 10}, {4, 10}, {4, 8}, {6, 8}, {6, 10}, {10, 10}, {10, 0}}};
    const std::vector<GeoRing> standardB = {{{0, 10}, {0, 20}, {10, 20}, {10, 10}, {6, 10}, {6, 8}, {4, 8}, {4, 10}}};
    std::string error;
    const auto moved = StandardMapMerge::FollowBorder(a, b, standardA, standardB, {3, 8.5, 7, 9.5}, &error);
    ASSERT_TRUE(moved) << error;
    EXPECT_NEAR(AreaOf(a), 100.0, 1e-9);
    EXPECT_NEAR(AreaOf(b), 100.0, 1e-9);
    EXPECT_EQ(a.size(), 1u);
}

TEST(StandardMapMergeTest, AJoinedUnitBecomesPartOfItsState) {
    std::string error;
    const auto joined = StandardMapMerge::Join({Box(0, 0, 10, 10)}, {Box(0, 10, 5, 15)}, &error);
    ASSERT_TRUE(joined) << error;
    ASSERT_EQ(joined->size(), 1u);
    EXPECT_NEAR(AreaOf(*joined), 125.0, 1e-9);
    EXPECT_TRUE(Inside((*joined)[0], 2.0, 12.0));
    EXPECT_TRUE(StandardMapMerge::Overlaps(Box(1, 1, 2, 2), *joined));
    EXPECT_FALSE(StandardMapMerge::Overlaps(Box(20, 20, 21, 21), *joined)) << "an island the detail lacks";
}

TEST(StandardMapMergeTest, ADashOutlineGivesItsCentreLine) {
    // A straight dash drawn as a thin rectangle, starting at one of its ends.
    const auto straight = StandardMapMerge::CentreLineOfDash({{0, 0}, {0.02, 0}, {0.02, 1}, {0, 1}});
    ASSERT_EQ(straight.size(), 2u);
    EXPECT_NEAR(straight[0].x, 0.01, 1e-12);
    EXPECT_NEAR(std::min(straight[0].y, straight[1].y), 0.0, 1e-12);
    EXPECT_NEAR(std::max(straight[0].y, straight[1].y), 1.0, 1e-12);
    // A bent dash whose outline starts in the middle of a side.
    const GeoRing bent = {{0.01, 0.5}, {0.01, 0}, {-0.01, 0}, {-0.01, 0.5}, {-0.01, 1}, {0.5, 1.5}, {0.52, 1.48}, {0.01, 1}};
    const auto line = StandardMapMerge::CentreLineOfDash(bent);
    ASSERT_EQ(line.size(), 4u);
    EXPECT_NEAR(line[1].x, 0.0, 1e-12);
    EXPECT_TRUE(StandardMapMerge::CentreLineOfDash({{0, 0}, {1, 0}, {0, 1}}).empty()) << "three points are no dash";
}

namespace {

class CommittedOutlinesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        auto loaded = ZelFrontierDataAsset::LoadFromFile(fs::path(ZEL_SOURCE_DIR) / "data/ZelFrontierDataAsset.bin", &error);
        ASSERT_TRUE(loaded) << error;
        asset_ = new ZelFrontierDataAsset(std::move(*loaded));
    }
    static void TearDownTestSuite() { delete asset_; }

    // The smallest detailed unit whose outline holds the point, as the country search finds it.
    static std::string UnitAt(double lat, double lon) {
        std::string best;
        double bestSize = 1e18;
        for (const auto& country : asset_->hiResCountryGeoData) {
            for (const auto& r : country.regions) {
                if (lat < r.min.x || lat > r.max.x || lon < r.min.y || lon > r.max.y || !Inside(r.latlon, lat, lon)) {
                    continue;
                }
                const double size = double(r.max.x - r.min.x) * double(r.max.y - r.min.y);
                if (size < bestSize) {
                    bestSize = size;
                    best = country.name;
                }
            }
        }
        return best;
    }

    static bool OnAnOutline(glm::dvec2 p) {
        for (const auto& country : asset_->hiResCountryGeoData) {
            for (const auto& r : country.regions) {
                if (p.x >= r.min.x - 1e-3 && p.x <= r.max.x + 1e-3 && p.y >= r.min.y - 1e-3 && p.y <= r.max.y + 1e-3 &&
                    DistanceToOutline(r.latlon, p) < 1e-5) {
                    return true;
                }
            }
        }
        return false;
    }

    static ZelFrontierDataAsset* asset_;
};

ZelFrontierDataAsset* CommittedOutlinesTest::asset_ = nullptr;

}  // namespace

TEST_F(CommittedOutlinesTest, PointsOfTheStandardMapLieInTheUnitsItDrawsThemIn) {
    std::ifstream in(fs::path(ZEL_SOURCE_DIR) / "tools/sample-data/standard-map-points.tsv");
    ASSERT_TRUE(in);
    int points = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name, lat, lon, unit;
        std::getline(fields, name, '\t');
        std::getline(fields, lat, '\t');
        std::getline(fields, lon, '\t');
        std::getline(fields, unit, '\t');
        EXPECT_EQ(UnitAt(std::stod(lat), std::stod(lon)), unit) << name;
        ++points;
    }
    EXPECT_GE(points, 20);
    // The units the standard map does not print are gone.
    for (const auto& country : asset_->hiResCountryGeoData) {
        for (const char* gone : {"Kosovo", "Somaliland", "Northern Cyprus", "N. Cyprus", "Siachen Glacier"}) {
            EXPECT_NE(country.name, gone);
        }
    }
}

TEST_F(CommittedOutlinesTest, TheTenDashLineIsALineOfTheGlobeNotASurface) {
    const auto& dashes = ZelGridGeometry::NineDashLineCoordinates();
    ASSERT_EQ(dashes.size(), 10u);
    for (const auto& dash : dashes) {
        for (size_t k = 1; k < dash.size(); ++k) {
            const glm::vec2 mid = (dash[k - 1] + dash[k]) * 0.5f;
            EXPECT_EQ(UnitAt(mid.x, mid.y), "") << "a dash at " << mid.x << ", " << mid.y << " lies inside a country's surface";
        }
    }
}

TEST_F(CommittedOutlinesTest, NeighboursMeetWithoutGapsOrOverlaps) {
    std::map<std::string, const SerializedCountryGeoData*> byName;
    for (const auto& c : asset_->hiResCountryGeoData) {
        byName[c.name] = &c;
    }
    auto boxesMeet = [](const auto& r, const auto& s) {
        return r.max.x >= s.min.x && r.min.x <= s.max.x && r.max.y >= s.min.y && r.min.y <= s.max.y;
    };
    // The borders the standard map moved: there the two sides were made anew, everywhere else they are
    // the detail's own shared lines.
    std::vector<GeoBox> moved;
    {
        std::ifstream in(fs::path(ZEL_SOURCE_DIR) / "tools/sample-data/country-review.json");
        const auto review = nlohmann::json::parse(in);
        for (const auto& border : review.at("standardMap").at("borders")) {
            const auto b = border.at("box").get<std::vector<double>>();
            moved.push_back({b[0], b[1], b[2], b[3]});
        }
    }
    ASSERT_FALSE(moved.empty());
    constexpr double kOnOutline = 1e-4;  // float rounding of a shared point, in degrees
    constexpr double kGap = 0.05;        // about 5 km
    int pairs = 0;
    for (const auto& entry : asset_->countryNeighboursData) {
        const auto* a = byName.at(entry.countryName);
        for (const std::string& name : entry.neighbours) {
            const auto* b = byName.at(name);
            ++pairs;
            for (const auto& ra : a->regions) {
                for (const auto& rb : b->regions) {
                    if (!boxesMeet(ra, rb)) {
                        continue;
                    }
                    // A region wholly inside the other is an enclave (its hole is not stored).
                    int inside = 0, outside = 0;
                    std::vector<glm::dvec2> overlapping, gaps;
                    for (const glm::vec2 v : ra.latlon) {
                        if (v.x < rb.min.x - kGap || v.x > rb.max.x + kGap || v.y < rb.min.y - kGap || v.y > rb.max.y + kGap) {
                            ++outside;
                            continue;
                        }
                        const double d = DistanceToOutline(rb.latlon, glm::dvec2(v));
                        if (d <= kOnOutline) {
                            continue;
                        }
                        if (Inside(rb.latlon, v.x, v.y)) {
                            ++inside;
                            overlapping.emplace_back(v);
                            continue;
                        }
                        ++outside;
                        const bool inMovedBorder = std::any_of(moved.begin(), moved.end(), [&](const GeoBox& box) { return box.Contains(v); });
                        if (!inMovedBorder || d >= kGap) {
                            continue;
                        }
                        // Between a point of one side and the nearest point of the other lies a unit
                        // (the third at a meeting point) or an outline (where a moved border meets
                        // another midway along its edge), never nothing.
                        const glm::dvec2 from(v);
                        const glm::dvec2 to = NearestOnOutline(rb.latlon, from);
                        bool empty = true;
                        for (const double t : {0.3, 0.5, 0.7}) {
                            const glm::dvec2 p = from + (to - from) * t;
                            empty = empty && UnitAt(p.x, p.y).empty() && !OnAnOutline(p);
                        }
                        if (empty) {
                            gaps.push_back((from + to) * 0.5);
                        }
                    }
                    if (inside > 0 && outside == 0) {
                        continue;
                    }
                    EXPECT_TRUE(overlapping.empty()) << entry.countryName << " overlaps " << name << " near " << overlapping.front().x << ", "
                                                     << overlapping.front().y;
                    EXPECT_TRUE(gaps.empty()) << entry.countryName << " and " << name << " leave a gap near " << gaps.front().x << ", "
                                              << gaps.front().y;
                }
            }
        }
    }
    EXPECT_GT(pairs, 600);
}
