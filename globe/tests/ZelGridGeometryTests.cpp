// The grid's line geometry: circles, meridians, densified lines and the line of control.
#include "globe/ZelGridGeometry.h"

#include "engine/core/Log.h"
#include "globe/ZelConversion.h"
#include "globe/ZelGeoCalculator.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <set>

using namespace zel;

namespace {

// The point is first brought back to the radius-0.5 sphere, so lines lifted by an elevation ratio
// can be measured with the same helper. GetLatLonFromSpherePoint returns latitude in x and
// longitude in y.
float LongitudeOf(glm::vec3 p) { return ZelConversion::GetLatLonFromSpherePoint(glm::normalize(p) * 0.5f).y; }
float LatitudeOf(glm::vec3 p) { return ZelConversion::GetLatLonFromSpherePoint(glm::normalize(p) * 0.5f).x; }

}  // namespace

TEST(ZelGridGeometryTest, ACircleOfLatitudeHasAVertexEveryStepAndClosesOnItsFirst) {
    // Both vectors start with a stale entry. The exact sizes asserted below hold only if the call
    // replaces old contents instead of appending to them.
    std::vector<glm::vec3> points{glm::vec3(9)};
    std::vector<std::uint32_t> indices{7};
    // A step of 4 degrees gives 360 / 4 = 90 segments. The closing vertex is stored again at the
    // end, hence 91 points, two indices per segment and a last index of 0 + 90.
    const int last = ZelGridGeometry::GetLatitudePointsAndIndices(0.0f, 30.0f, 4, points, indices, 0);
    ASSERT_EQ(points.size(), 91u);
    EXPECT_EQ(indices.size(), 180u);
    EXPECT_EQ(last, 90);
    EXPECT_NEAR(glm::distance(points.front(), points.back()), 0.0f, 1e-6f);
    // Vertex b lies at longitude b - 90, on the radius-0.5 sphere at latitude 30.
    EXPECT_NEAR(LongitudeOf(points[0]), -90.0f, 1e-3f);
    // Index 45 is 45 * 4 = 180 degrees along the circle, and 180 - 90 = 90.
    EXPECT_NEAR(LongitudeOf(points[45]), 90.0f, 1e-3f);
    EXPECT_NEAR(LatitudeOf(points[10]), 30.0f, 1e-3f);
    EXPECT_NEAR(glm::length(points[10]), 0.5f, 1e-6f);
    // Lifted by an elevation ratio of 0.1 the circle lies on radius 0.55.
    ZelGridGeometry::GetLatitudePointsAndIndices(0.1f, 30.0f, 4, points, indices, 5);
    EXPECT_NEAR(glm::length(points[3]), 0.55f, 1e-6f);
    // The last argument is the index given to the circle's first vertex. It lets several circles
    // share one vertex array, each starting where the one before it ended.
    EXPECT_EQ(indices.front(), 5u);
}

TEST(ZelGridGeometryTest, LatitudeCirclesShareOneGeometryAndNoSegmentJoinsTwoCircles) {
    // Three circles of 91 vertices and 180 indices each: 273 and 540.
    const ZelLineGeometry three = ZelGridGeometry::LatitudeCircles(0.0f, {-30.0f, 0.0f, 45.0f}, 4);
    EXPECT_EQ(three.vertices.size(), 273u);
    ASSERT_EQ(three.indices.size(), 540u);
    for (size_t i = 0; i < three.indices.size(); i += 2) {
        EXPECT_EQ(three.indices[i + 1], three.indices[i] + 1);
        // Dividing an index by 91 gives the number of its circle. A segment from 90 to 91 would
        // pass the check above, yet draw a chord from the end of one circle to the start of the
        // next.
        EXPECT_EQ(three.indices[i] / 91, three.indices[i + 1] / 91) << "segment " << i / 2 << " joins two circles";
    }
    // An empty list of angles is valid input and gives empty geometry.
    const ZelLineGeometry none = ZelGridGeometry::LatitudeCircles(0.0f, {}, 4);
    EXPECT_TRUE(none.vertices.empty());
    EXPECT_TRUE(none.indices.empty());
}

TEST(ZelGridGeometryTest, MeridiansComeInGreatCirclesOfTwo) {
    struct Row {
        float stepping;
        float apart;
    };
    // The stepping is the number of great circles, not an angle. 15 circles lie 180 / 15 = 12
    // degrees apart, and since each is made of two opposite meridians, they draw 30 meridians.
    for (const Row row : {Row{15.0f, 12.0f}, Row{12.0f, 15.0f}}) {
        SCOPED_TRACE(row.stepping);
        const ZelLineGeometry line = ZelGridGeometry::MeridianCircles(0.0f, row.stepping, 4);
        const size_t circles = static_cast<size_t>(row.stepping);
        ASSERT_EQ(line.vertices.size(), circles * 91);
        EXPECT_EQ(line.indices.size(), circles * 180);
        // Longitudes are stored as rounded tenths of a degree, so float noise can't make one
        // meridian count as two.
        std::set<long> meridians;
        for (size_t c = 0; c < circles; ++c) {
            // d = 0 and d = 180 are the circle's two crossings of the equator.
            meridians.insert(std::lround(LongitudeOf(line.vertices[c * 91]) * 10));
            // With a step of 4 degrees, vertex 45 is 180 degrees past vertex 0, on the opposite
            // meridian.
            meridians.insert(std::lround(LongitudeOf(line.vertices[c * 91 + 45]) * 10));
        }
        // A circle drawn twice, or one that repeats another's opposite meridian, would make the
        // set smaller than two per circle.
        EXPECT_EQ(meridians.size(), circles * 2);
        EXPECT_TRUE(meridians.count(0)) << "Greenwich";
        // The next meridian west of Greenwich must lie one spacing away, at -120 tenths for a
        // stepping of 15.
        EXPECT_TRUE(meridians.count(std::lround(-row.apart * 10)));
        for (size_t i = 0; i < line.indices.size(); i += 2)
            EXPECT_EQ(line.indices[i] / 91, line.indices[i + 1] / 91) << "segment " << i / 2 << " joins two circles";
    }
}

TEST(ZelGridGeometryTest, StepsThatWouldNeverEndALoopAreRefused) {
    engine::LogCapture log;
    std::vector<glm::vec3> points;
    std::vector<std::uint32_t> indices;
    // A refused call hands back the start index it was given, so a caller that chains circles can
    // go on from the same place.
    EXPECT_EQ(ZelGridGeometry::GetLatitudePointsAndIndices(0.0f, 10.0f, 0, points, indices, 3), 3);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(ZelGridGeometry::LatitudeCircles(0.0f, {10.0f}, -4).vertices.empty());
    EXPECT_TRUE(ZelGridGeometry::MeridianCircles(0.0f, 0.0f, 4).vertices.empty());
    EXPECT_TRUE(ZelGridGeometry::MeridianCircles(0.0f, 15.0f, 0).vertices.empty());
    ZelGeoCalculator calc;
    // For a polyline the step is a distance on the sphere, not an angle, but 0 is refused in the
    // same way.
    EXPECT_TRUE(ZelGridGeometry::DensifiedPolyline(calc, 0.5f, 0.0f, ZelGridGeometry::IdlCoordinates()).vertices.empty());
    // One warning for each of the five refused calls above.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is not above 0"), 5);
    // A stepping so fine that the sum stops growing ends with a log line instead of hanging.
    EXPECT_EQ(ZelGridGeometry::MeridianCircles(0.0f, INFINITY, 90).vertices.size(), 5u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "too fine"), 1);
}

TEST(ZelGridGeometryTest, TheDateLineIsDensifiedAndCrossesTheAntimeridianTheShortWay) {
    ZelGeoCalculator calc;
    const float step = 0.0087309f;
    const ZelLineGeometry idl = ZelGridGeometry::DensifiedPolyline(calc, 0.5f, step, ZelGridGeometry::IdlCoordinates());
    // The table has 24 points, so a larger count shows that vertices were put in between them.
    ASSERT_GT(idl.vertices.size(), 24u);
    EXPECT_NEAR(LatitudeOf(idl.vertices.front()), 85.0f, 1e-3f);
    // The antimeridian may read as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::abs(LongitudeOf(idl.vertices.front())), 180.0f, 1e-3f);
    EXPECT_NEAR(LatitudeOf(idl.vertices.back()), -85.0f, 1e-3f);
    // The line is open: n vertices make n - 1 segments, with none leading back to the start.
    EXPECT_EQ(idl.indices.size(), 2 * (idl.vertices.size() - 1));
    for (size_t i = 1; i < idl.vertices.size(); ++i) {
        // Points along the chord are lifted onto the sphere, which spreads them on long segments.
        EXPECT_LE(glm::distance(idl.vertices[i - 1], idl.vertices[i]), step * 1.15f) << i;
        EXPECT_NEAR(glm::length(idl.vertices[i]), 0.5f, 1e-5f);
        // Every vertex keeps to the Pacific: the line never swings through longitude 0.
        EXPECT_GT(std::abs(LongitudeOf(idl.vertices[i])), 149.0f) << i;
    }
    // Every table point stands once, in order: the first NDL dash keeps its two ends.
    const auto& dash = ZelGridGeometry::NineDashLineCoordinates()[0];
    const ZelLineGeometry one = ZelGridGeometry::DensifiedPolyline(calc, 0.5f, step, dash);
    EXPECT_NEAR(glm::distance(one.vertices.front(), ZelGridGeometry::GetSphereLocation(calc, 0.5f, dash[0])), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(one.vertices.back(), ZelGridGeometry::GetSphereLocation(calc, 0.5f, dash[1])), 0.0f, 1e-6f);
}

TEST(ZelGridGeometryTest, TheLineOfControlBecomesTwoLinesEitherSideOfItsCentre) {
    ZelGeoCalculator calc;
    const auto centre = ZelGridGeometry::SpherePoints(calc, 0.5f, ZelGridGeometry::LineOfControlCoordinates());
    std::vector<glm::vec3> india, pakistan;
    // The offset is the distance from the centre line to each side, not the distance between the
    // two sides.
    ZelGridGeometry::OffsetLines(centre, 0.002f, india, pakistan);
    ASSERT_EQ(india.size(), 41u);
    ASSERT_EQ(pakistan.size(), 41u);
    for (size_t k = 0; k < centre.size(); ++k) {
        EXPECT_NEAR(glm::distance(india[k], centre[k]), 0.002f, 1e-5f);
        EXPECT_NEAR(glm::distance(pakistan[k], centre[k]), 0.002f, 1e-5f);
        // Two points that each lie 0.002 from the centre can be 0.004 apart only when they are on
        // opposite sides of it. This is the check that would catch both lines moved the same way.
        EXPECT_NEAR(glm::distance(india[k], pakistan[k]), 0.004f, 1e-5f);
    }
    // These sizes are pinned because the grid manager's tests expect lines with the same numbers
    // of points.
    EXPECT_EQ(ZelGridGeometry::IndiaOccupiedKashmirBorder().size(), 21u);
    EXPECT_EQ(ZelGridGeometry::PakistanOccupiedKashmirBorder().size(), 27u);
    EXPECT_EQ(ZelGridGeometry::NineDashLineCoordinates().size(), 10u);
    EXPECT_EQ(ZelGridGeometry::IdlCoordinates().size(), 24u);
}
