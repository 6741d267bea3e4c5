/*
 * Checks the turntable models from two ends: the meshes built from parts and the JSON text that
 * describes them. The geometry tests wrap one part in a model, build its mesh and compare triangle
 * count, winding, extents and shaded colours with values worked out by hand. The reading test
 * feeds small JSON texts to the reader and compares how many models survive and how many problems
 * are reported. Tables of named rows drive two of the tests, and the row name goes into the
 * failure messages.
 */
#include "interaction/ZelTurnTableModels.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zel;
using engine::Vec3;

namespace {

// With the defaults this is a unit part standing unrotated at the origin. The part's colour stays
// at its own default, so a test that cares about colour sets it afterwards.
ZelTurnTableModel One(ZelTurnTableModelPart::Shape shape, Vec3 size = Vec3(1), Vec3 position = Vec3(0), Vec3 rotation = Vec3(0)) {
    ZelTurnTableModelPart part;
    part.shape = shape;
    part.size = size;
    part.position = position;
    part.rotation = rotation;
    return {"One", {part}};
}

// Every triangle of a convex part faces away from the part's middle (clockwise seen from outside
// under the left-handed convention), so back-face culling keeps the outside.
void ExpectFacesOutward(const ZelTurnTableModelMesh& mesh, Vec3 middle, const char* what) {
    // A failed ASSERT leaves only this helper, which is enough to keep the loop from reading
    // indices past the end of an incomplete last triangle.
    ASSERT_EQ(mesh.triangles.size() % 3, 0u);
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]], c = mesh.vertices[mesh.triangles[t + 2]];
        // The cross product's sign follows the order of the three indices. Its dot product with
        // the line from the middle to the triangle's centre is positive only when the face points
        // outward, so swapping two indices fails the check.
        const Vec3 normal = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(normal, (a + b + c) / 3.0f - middle), 0.0f) << what << " triangle " << t / 3;
    }
}

}  // namespace

TEST(ZelTurnTableModels, TheSolidsStandOnTheirBaseAndFaceOutward) {
    using Shape = ZelTurnTableModelPart::Shape;
    // Positions mark the centre of a part's base, not its middle: a box 1 high spans y 0 to 1. The
    // pyramid's middle is its centroid, a quarter of its height up, 3 / 4 = 0.75. It has 4 side
    // triangles and 2 for the base; a cylinder with n sides has n - 2 per cap and 2 per side.
    // Turning happens about the base too, so the box 2 high, turned 90 degrees about z, reaches
    // from x = -2 to 0.
    struct Row {
        const char* name;
        ZelTurnTableModel model;
        Vec3 middle, min, max;
        std::size_t triangles;
    } rows[] = {
        {"box", One(Shape::Box, {2, 1, 4}), {0, 0.5f, 0}, {-1, 0, -2}, {1, 1, 2}, 12},
        {"pyramid", One(Shape::Pyramid, {2, 3, 2}), {0, 0.75f, 0}, {-1, 0, -1}, {1, 3, 1}, 6},
        {"cylinder", One(Shape::Cylinder, {1, 2, 1}), {0, 1, 0}, {-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f},
         2 * (ZelTurnTableModels::kCylinderSides - 2) + 2 * ZelTurnTableModels::kCylinderSides},
        {"moved box", One(Shape::Box, {1, 1, 1}, {3, 1, 0}), {3, 1.5f, 0}, {2.5f, 1, -0.5f}, {3.5f, 2, 0.5f}, 12},
        {"box turned on its side", One(Shape::Box, {1, 2, 1}, {0, 0, 0}, {0, 0, 90}), {-1, 0, 0}, {-2, -0.5f, -0.5f}, {0, 0.5f, 0.5f}, 12},
    };
    for (const Row& row : rows) {
        const ZelTurnTableModelMesh mesh = ZelTurnTableModels::BuildMesh(row.model);
        EXPECT_EQ(mesh.triangles.size() / 3, row.triangles) << row.name;
        EXPECT_EQ(mesh.colors.size(), mesh.vertices.size()) << row.name;
        ExpectFacesOutward(mesh, row.middle, row.name);
        // The starting values lie far outside every row's extents, so the first vertex replaces
        // both.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& v : mesh.vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], row.min[k], 1e-4f) << row.name << " axis " << k;
            EXPECT_NEAR(hi[k], row.max[k], 1e-4f) << row.name << " axis " << k;
        }
    }
}

TEST(ZelTurnTableModels, FacesAreShadedLightestOnTopAndTowardTheViewer) {
    EXPECT_FLOAT_EQ(ZelTurnTableModels::Shade({0, 1, 0}), 1.0f);
    EXPECT_FLOAT_EQ(ZelTurnTableModels::Shade({0, -1, 0}), 0.5f);
    EXPECT_FLOAT_EQ(ZelTurnTableModels::Shade({0, 0, -1}), 0.9f) << "the side the camera sees first";
    EXPECT_FLOAT_EQ(ZelTurnTableModels::Shade({0, 0, 1}), 0.6f);
    // A part's colour is shaded per face, its alpha kept.
    ZelTurnTableModel red = One(ZelTurnTableModelPart::Shape::Box);
    // Pure red at half alpha separates the effects: shading may change only red, green must stay 0
    // and alpha 0.5.
    red.parts[0].color = {1, 0, 0, 0.5f};
    const ZelTurnTableModelMesh mesh = ZelTurnTableModels::BuildMesh(red);
    float brightest = 0;
    for (const auto& c : mesh.colors) {
        EXPECT_FLOAT_EQ(c.g, 0.0f);
        EXPECT_FLOAT_EQ(c.a, 0.5f);
        brightest = std::max(brightest, c.r);
    }
    // The top face has shade 1, so its red stays at the full 1.0.
    EXPECT_FLOAT_EQ(brightest, 1.0f);
}

// A bad part costs its whole model but not the models after it: with the unknown shape, A is
// dropped with one problem and B is still read, as one box with default values. The size 1e39 is
// valid JSON but above the largest float, about 3.4e38, so it must be refused, not turned into
// infinity.
TEST(ZelTurnTableModels, EntriesAreReadAsOneBoxOrAsPartsAndBrokenOnesAreReportedAndSkipped) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t models, problems;
    } cases[] = {
        {"one box", R"({"models": [{"name": "Box", "size": [1, 2, 3], "color": [1, 0, 0, 1]}]})", 1, 0},
        {"parts of every shape", R"({"models": [{"name": "Giza", "parts": [
            {"shape": "box", "size": [6, 0.1, 4]}, {"shape": "pyramid", "size": [2, 1.3, 2], "position": [0, 0.1, 0]},
            {"shape": "cylinder", "size": [0.2, 1, 0.2], "position": [2, 0, 1], "rotation": [0, 45, 0], "color": [1, 1, 1, 1]}]}]})", 1, 0},
        {"an unknown shape", R"({"models": [{"name": "A", "parts": [{"shape": "torus"}]}, {"name": "B"}]})", 1, 1},
        {"a part that is no object", R"({"models": [{"name": "A", "parts": [1]}]})", 0, 1},
        {"no parts at all", R"({"models": [{"name": "A", "parts": []}]})", 0, 1},
        {"a short position", R"({"models": [{"name": "A", "parts": [{"position": [1, 2]}]}]})", 0, 1},
        {"a size beyond floats", R"({"models": [{"name": "A", "size": [1e39, 1, 1]}]})", 0, 1},
        {"no name", R"({"models": [{"parts": [{"shape": "box"}]}]})", 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const auto models = ZelTurnTableModels::Read(c.text, &problems);
        EXPECT_EQ(models.size(), c.models) << c.name;
        EXPECT_EQ(problems.size(), c.problems) << c.name;
        // Each message has to name the data file, so that whoever edits it knows where to look.
        for (const std::string& p : problems) EXPECT_NE(p.find("TurnTableModels.json"), std::string::npos) << c.name << ": " << p;
    }
    std::string many = R"({"models": [{"name": "Many", "parts": [)";
    // The loop includes kMaxParts itself and so writes kMaxParts + 1 parts, the smallest count
    // that is over the limit.
    for (std::size_t i = 0; i <= ZelTurnTableModels::kMaxParts; ++i) many += R"({"shape": "box"},)";
    // Every part ends in a comma; the last one becomes the bracket that closes the parts array,
    // which keeps the text valid JSON. The only thing wrong with it is then the number of parts.
    many.back() = ']';
    many += "}]}";
    std::vector<std::string> problems;
    EXPECT_TRUE(ZelTurnTableModels::Read(many, &problems).empty()) << "too many parts";
    EXPECT_EQ(problems.size(), 1u);
}
