/*
 * Computes vertices and index pairs for lines on a sphere centred on the origin and touches no
 * scene object. Circles come straight from sines and cosines, while table lines go through the
 * caller's calculator, whose input fields are overwritten for each point. Loops that advance by a
 * caller's step run only after that step has been checked. The offset lines start from points
 * already on the sphere, so the table has to be converted before it is handed to them.
 */
#include "globe/ZelGridGeometry.h"

#include "engine/core/Log.h"
#include "globe/ZelConversion.h"
#include "globe/ZelGeoCalculator.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace zel {

namespace {

// Editor values that would never end a loop are refused rather than run.
bool StepIsUsable(float step, const char* what) {
    // Written as a test for above 0, so that NaN fails it too and is refused like 0 or a negative
    // step.
    if (step > 0.0f) return true;
    engine::Log::Warning(std::string("[Grid] ") + what + " " + std::to_string(step) + " is not above 0; the line is left empty");
    return false;
}

// Vectors up to 1e-5 long become zero instead of being divided by a tiny length. In OffsetLines a
// repeated point therefore gets no offset instead of an invalid position.
glm::vec3 NormalizedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length <= 1e-5f ? glm::vec3(0.0f) : v / length;
}

}  // namespace

glm::vec3 ZelGridGeometry::GetSphereLocation(ZelGeoCalculator& calc, float r, glm::vec2 latlon) {
    // The unit is set again on each call because the calculator can be shared, and another user
    // may have left it on a different unit. The inputs must be in place before Convert, and the
    // sphere point is read after it.
    calc.fromUnit = UNIT_TYPE::DecimalDegrees;
    calc.fromLatDec = latlon.x;
    calc.fromLonDec = latlon.y;
    calc.Convert();
    return calc.toSphereLocationWithRadius(r);
}

int ZelGridGeometry::GetLatitudePointsAndIndices(float elevationRatio, float latitude, int step, std::vector<glm::vec3>& points,
                                                 std::vector<std::uint32_t>& indices, int startIndex) {
    // Both lists are emptied before the step is checked, so a refused step cannot leave the points
    // of an earlier circle in them.
    points.clear();
    indices.clear();
    if (!StepIsUsable(static_cast<float>(step), "lineDrawStep")) return startIndex;
    const float r = Radius(elevationRatio);
    // The circle's own radius shrinks with the cosine of the latitude while its height stays
    // fixed. With r = 0.5 and latitude 60, a is 0.25 and y is about 0.433.
    const float a = r * std::cos(latitude * ZelConversion::kDeg2Rad);
    const float y = r * std::sin(latitude * ZelConversion::kDeg2Rad);
    int k = startIndex;
    // The bound lets the loop reach or pass 360 degrees, which closes the circle. A step of 4 ends
    // at 360 with 91 vertices, the last on top of the first. A step of 7 ends at 364, so the line
    // overlaps its start by 4 degrees. The 64-bit counter keeps 360 + step from overflowing for a
    // large step.
    for (long long b = 0; b < 360LL + step; b += step) {
        const float radians = static_cast<float>(b) * ZelConversion::kDeg2Rad;
        points.emplace_back(a * std::cos(radians), y, a * std::sin(radians));
        if (b > 0) {
            // Here k is the index of the previous vertex. From startIndex 10, three vertices give
            // the pairs 10-11 and 11-12, and 12 is returned.
            indices.push_back(static_cast<std::uint32_t>(k));
            indices.push_back(static_cast<std::uint32_t>(k + 1));
            ++k;
        }
    }
    return k;
}

ZelLineGeometry ZelGridGeometry::LatitudeCircles(float elevationRatio, const std::vector<float>& angles, int step) {
    ZelLineGeometry line;
    std::vector<glm::vec3> points;
    std::vector<std::uint32_t> indices;
    int next = 0;
    for (const float latitude : angles) {
        // The two lists are reused because each call empties them first. The start index carries
        // the numbering on: with a step of 4 the first circle takes 0 to 90 and the second starts
        // at 91. A refused step adds nothing for any angle, so the geometry stays empty.
        const int last = GetLatitudePointsAndIndices(elevationRatio, latitude, step, points, indices, next);
        line.vertices.insert(line.vertices.end(), points.begin(), points.end());
        line.indices.insert(line.indices.end(), indices.begin(), indices.end());
        next = last + 1;
    }
    return line;
}

ZelLineGeometry ZelGridGeometry::MeridianCircles(float elevationRatio, float stepping, int step) {
    ZelLineGeometry line;
    if (!StepIsUsable(stepping, "longitudeStepping") || !StepIsUsable(static_cast<float>(step), "lineDrawStep")) return line;
    const float r = Radius(elevationRatio);
    // A stepping of 15 gives 12 degrees, so theta runs 0, 12, ... 168. The loop stops short of 180
    // because that circle would cover the one at 0 again. A stepping that is not whole rounds up:
    // 2.5 gives 72 degrees and three circles, at 0, 72 and 144.
    const float thetaStep = 180.0f / stepping;
    std::uint32_t i = 0;
    for (float theta = 0.0f; theta < 180.0f;) {
        const float t = theta * ZelConversion::kDeg2Rad;
        for (long long d = 0; d < 360LL + step; d += step) {
            const float dr = static_cast<float>(d) * ZelConversion::kDeg2Rad;
            // The angle d starts on the equator, reaches the pole at +y at 90, the opposite side
            // of the equator at 180 and the other pole at 270. This is how one circle covers two
            // opposite meridians.
            line.vertices.push_back(r * glm::vec3(std::sin(t) * std::cos(dr), std::sin(dr), std::cos(t) * std::cos(dr)));
            if (d > 0) {
                line.indices.push_back(i);
                line.indices.push_back(i + 1);
                ++i;
            }
        }
        // After the inner loop i is the index of this circle's last vertex. The extra increment
        // moves it to the first vertex of the next circle; without it a segment would join the
        // two.
        ++i;
        // Summed in single precision; a step too small to move the sum would never end the loop.
        const float next = theta + thetaStep;
        // The circles made so far are kept and only the remaining ones are dropped. An infinite
        // stepping gives a step of 0 and stops here after the first circle.
        if (!(next > theta)) {
            engine::Log::Warning("[Grid] longitudeStepping " + std::to_string(stepping) + " is too fine; meridians stop at " +
                                 std::to_string(theta) + " degrees");
            break;
        }
        theta = next;
    }
    return line;
}

ZelLineGeometry ZelGridGeometry::DensifiedPolyline(ZelGeoCalculator& calc, float r, float step, const std::vector<glm::vec2>& latlon) {
    ZelLineGeometry line;
    if (!StepIsUsable(step, "densifying step")) return line;
    auto append = [&line](glm::vec3 p) {
        // The indices are taken before the push: size - 1 is the previous vertex and size is the
        // place p is about to get. The first point has nothing to join, so it adds no pair.
        if (!line.vertices.empty()) {
            line.indices.push_back(static_cast<std::uint32_t>(line.vertices.size() - 1));
            line.indices.push_back(static_cast<std::uint32_t>(line.vertices.size()));
        }
        line.vertices.push_back(p);
    };
    // Each pass adds its start point and the points in between, but not its end, which the next
    // pass adds as its own start. Inner table points therefore appear once. A table with fewer
    // than two points gives an empty line.
    for (size_t j = 1; j < latlon.size(); ++j) {
        const glm::vec3 a = GetSphereLocation(calc, r, latlon[j - 1]);
        const glm::vec3 b = GetSphereLocation(calc, r, latlon[j]);
        append(a);
        const glm::vec3 d = b - a;
        const float lengthSquared = glm::dot(d, d);
        // Two points that coincide have no direction to walk along, so the division is skipped and
        // nothing is put between them.
        if (std::sqrt(lengthSquared) > 1e-5f) {
            const glm::vec3 u = d / std::sqrt(lengthSquared);
            for (int m = 1;; ++m) {
                // Each position is measured from a instead of from the previous point, so rounding
                // errors do not add up. It lies on the straight chord, inside the sphere, and the
                // next line pushes it out to radius r.
                const glm::vec3 q = a + u * (static_cast<float>(m) * step);
                const glm::vec3 projected = q * (r / glm::length(q));
                const glm::vec3 fromA = projected - a;
                // Stops once the point is as far from a as b is, which keeps it from landing on b
                // or beyond. For a chord of 0.02 and a step of 0.0087309, the points near 0.0087
                // and 0.0175 are added and the third, near 0.026, ends the loop.
                if (glm::dot(fromA, fromA) >= lengthSquared) break;
                append(projected);
            }
        }
        // No later pass starts at the final table point, so it is added here.
        if (j == latlon.size() - 1) append(b);
    }
    return line;
}

std::vector<glm::vec3> ZelGridGeometry::SpherePoints(ZelGeoCalculator& calc, float r, const std::vector<glm::vec2>& latlon) {
    std::vector<glm::vec3> points;
    points.reserve(latlon.size());
    for (const glm::vec2 p : latlon) points.push_back(GetSphereLocation(calc, r, p));
    return points;
}

void ZelGridGeometry::OffsetLines(const std::vector<glm::vec3>& centre, float gap, std::vector<glm::vec3>& india,
                                  std::vector<glm::vec3>& pakistan) {
    india.clear();
    pakistan.clear();
    for (size_t k = 1; k < centre.size(); ++k) {
        const glm::vec3 a = centre[k - 1], b = centre[k];
        const glm::vec3 u = NormalizedOrZero(b - a);
        // The position b points straight out from the sphere's centre, so its cross product with
        // the segment direction lies along the surface, square to the line. With b = (0, 0, 0.5)
        // and u = (0, 1, 0), n is (-1, 0, 0). The offset points are not pushed back to the radius:
        // at 0.5 with a gap of 0.002 they end up at about 0.500004.
        const glm::vec3 n = NormalizedOrZero(glm::cross(b, u));
        // The first point ends no segment, so it borrows the normal of the first one. Later points
        // use the segment that ends at them, and each side gets as many points as the centre line.
        // With fewer than two points both stay empty.
        if (k == 1) {
            india.push_back(a + gap * n);
            pakistan.push_back(a - gap * n);
        }
        india.push_back(b + gap * n);
        pakistan.push_back(b - gap * n);
    }
}

// Entries are joined in the order listed, from north to south. The jump from -179.0654 to
// 174.22818 does not send the line round the globe, because points become sphere positions before
// they are joined and these two are under 7 degrees of longitude apart.
const std::vector<glm::vec2>& ZelGridGeometry::IdlCoordinates() {
    static const std::vector<glm::vec2> table = {
        {85, -180}, {75, -180}, {67.96f, -169.074f}, {65.527f, -169.074f}, {63.95f, -173.317f}, {61.1785f, -179.0654f},
        {56.81459f, 174.22818f}, {53.04324f, 169.985f}, {48, -180}, {-1.28f, -180}, {-1.28f, -159.737f},
        {3.2916f, -159.737f}, {3.2916f, -162.7825f}, {7, -162.7825f}, {7, -156.35f}, {-9.269f, -149.73f},
        {-11.35f, -149.73f}, {-11.35f, -154.2284f}, {-10.485f, -154.2284f}, {-10.485f, -166.6627f},
        {-15.2977f, -172.483f}, {-44.3684f, -172.483f}, {-50.782f, -180}, {-85, -180}};
    return table;
}

// The ten dashes of China's standard map, from the one east of Taiwan round to the one off Vietnam:
// the centre lines of the dashes the standard map draws as thin outlines (the sample-data generator
// checks this table against them).
const std::vector<std::vector<glm::vec2>>& ZelGridGeometry::NineDashLineCoordinates() {
    // Each inner list is one dash and is drawn by itself. Merging two lists would draw a line
    // across the gap between them.
    static const std::vector<std::vector<glm::vec2>> table = {
        {{23.46322f, 122.509f}, {24.57611f, 122.7889f}},
        {{20.81187f, 121.1644f}, {21.69385f, 121.9017f}},
        {{18.01184f, 119.4649f}, {19.02881f, 120.0169f}},
        {{15.00766f, 119.0622f}, {16.04388f, 119.0627f}},
        {{11.98862f, 118.9794f}, {11.61057f, 118.8651f}, {11.18553f, 118.6956f}, {10.90774f, 118.5322f}},
        {{7.153189f, 115.537f}, {7.985746f, 116.2429f}},
        {{3.741632f, 112.8478f}, {3.588062f, 112.5182f}, {3.525248f, 112.3098f}, {3.40712f, 111.7891f}},
        {{7.075912f, 108.2344f}, {6.950183f, 108.2088f}, {6.537885f, 108.2068f}, {6.226147f, 108.2462f}, {6.093209f, 108.2698f},
         {6.01627f, 108.2995f}},
        {{12.24018f, 110.3223f}, {12.14178f, 110.3242f}, {11.94687f, 110.3183f}, {11.78535f, 110.2947f}, {11.60783f, 110.2494f},
         {11.48563f, 110.198f}, {11.36424f, 110.1371f}, {11.24803f, 110.064f}},
        {{16.20109f, 109.301f}, {15.91678f, 109.5239f}, {15.83144f, 109.583f}, {15.67055f, 109.6813f}, {15.44769f, 109.7802f},
         {15.23145f, 109.8392f}, {15.15519f, 109.855f}}};
    return table;
}

// The order of the entries also decides the sides: OffsetLines takes its normal from the direction
// of travel, so reversing this table would swap the Indian and Pakistani lines.
const std::vector<glm::vec2>& ZelGridGeometry::LineOfControlCoordinates() {
    static const std::vector<glm::vec2> table = {
        {32.798412f, 74.45533f}, {32.890045f, 74.404396f}, {32.93398f, 74.310265f}, {33.025658f, 74.313354f},
        {33.073063f, 74.16953f}, {33.212242f, 74.03923f},  {33.266197f, 73.993614f}, {33.3571f, 74.172485f},
        {33.580437f, 74.121864f}, {33.5965f, 74.01651f},   {33.714294f, 73.95752f},  {33.83099f, 74.05893f},
        {33.852795f, 74.22981f}, {33.9819f, 74.275856f},   {34.020863f, 73.94194f},  {34.12482f, 73.87731f},
        {34.22795f, 73.98504f},  {34.345703f, 73.919785f}, {34.323177f, 73.849884f}, {34.33405f, 73.77229f},
        {34.3703f, 73.75014f},   {34.42451f, 73.79869f},   {34.450565f, 73.893814f}, {34.570732f, 73.93985f},
        {34.699608f, 73.963295f}, {34.684845f, 74.14279f}, {34.765648f, 74.29679f},  {34.77057f, 74.58734f},
        {34.69833f, 74.65629f},  {34.675087f, 74.95246f},  {34.62367f, 75.243164f},  {34.565125f, 75.33323f},
        {34.52739f, 75.717255f}, {34.70331f, 76.03782f},   {34.648766f, 76.11613f},  {34.718014f, 76.2714f},
        {34.819233f, 76.476944f}, {34.769073f, 76.655235f}, {34.856056f, 76.74433f}, {34.956783f, 76.761116f},
        {34.956635f, 76.917366f}};
    return table;
}

// Drawn without added points, so neighbouring entries are joined by straight chords. Entries set
// far apart would make the line dip below its radius between them.
const std::vector<glm::vec2>& ZelGridGeometry::IndiaOccupiedKashmirBorder() {
    static const std::vector<glm::vec2> table = {
        {35.4559f, 77.84f},   {35.4564f, 77.9429f}, {35.2234f, 77.8951f}, {35.122f, 77.9804f},  {34.8481f, 78.1037f},
        {34.5819f, 78.2241f}, {34.584f, 78.436f},   {34.4918f, 78.6856f}, {34.3687f, 78.7669f}, {34.2438f, 78.8755f},
        {34.0269f, 78.6476f}, {33.8036f, 78.7181f}, {33.5407f, 78.7174f}, {33.2891f, 79.01f},   {33.2097f, 79.2568f},
        {32.9626f, 79.264f},  {32.7236f, 79.4132f}, {32.4822f, 79.1606f}, {32.3418f, 78.8439f}, {32.5917f, 78.6407f},
        {32.4709f, 78.3142f}};
    return table;
}

// Runs from west to east and ends close to where the table above begins. The two are drawn as
// separate lines, so their end points need not match.
const std::vector<glm::vec2>& ZelGridGeometry::PakistanOccupiedKashmirBorder() {
    static const std::vector<glm::vec2> table = {
        {36.8674f, 73.7838f}, {36.8655f, 73.9506f}, {36.9167f, 74.1916f}, {36.9688f, 74.4489f}, {37.0492f, 74.6617f},
        {36.9952f, 74.7685f}, {36.9955f, 74.9512f}, {36.9694f, 75.1183f}, {36.9438f, 75.285f},  {36.7322f, 75.3249f},
        {36.7862f, 75.4923f}, {36.709f, 75.625f},   {36.5811f, 75.7842f}, {36.4287f, 75.8659f}, {36.203f, 75.8983f},
        {35.9327f, 75.8692f}, {35.9588f, 75.9869f}, {35.8392f, 76.0522f}, {35.7713f, 76.2643f}, {35.8225f, 76.4414f},
        {35.6353f, 76.5556f}, {35.522f, 76.7029f},  {35.5736f, 76.908f},  {35.4867f, 77.1275f}, {35.4703f, 77.3539f},
        {35.4551f, 77.5946f}, {35.4638f, 77.8388f}};
    return table;
}

}  // namespace zel
