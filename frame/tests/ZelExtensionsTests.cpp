/*
 * Exercises the small helpers for numbers, text, characters, dates, delayed calls and transforms,
 * mostly through tables of inputs and expected results. The pure helpers need no setup. Delayed
 * calls and transform helpers work on live objects, so those tests first build an engine on the
 * stack and create their objects while it exists. Time passes only when frames are stepped with an
 * explicit length, which makes the delays exact enough to check.
 */
#include "frame/ZelExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"

using namespace zel;
using namespace zel::engine;

namespace {

EngineConfig HeadlessConfig() {
    EngineConfig config;
    config.persistPreferences = false;
    return config;
}

// An empty component that serves as owner for delayed calls, whose life is tied to the component
// they were made on.
class Host : public Component {};

// A unit cube mesh (corners at +-0.5) drawn by a mesh renderer on `object`.
void AddCube(GameObject& object) {
    auto mesh = std::make_shared<Mesh>("cube");
    std::vector<Vec3> corners;
    // The three bits of i choose the sign of x, y and z. For example i = 5 (binary 101) gives
    // (0.5, -0.5, 0.5), and i = 0 and i = 7 are opposite corners.
    for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mesh->SetVertices(corners);
    // Two triangles are enough for the bounds tests: they use corners 0 and 7, which already span
    // the cube on every axis.
    mesh->SetTriangles({0, 1, 2, 5, 6, 7});
    object.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    object.AddComponent<MeshRenderer>();
}

}  // namespace

TEST(ZelMathTest, RemapIsLinearAndUnclamped) {
    // In both ranges the maximum is passed before the minimum. Here 5 lies halfway from 0 to 10
    // and maps to 0.5, while 15 maps to 1.5 because nothing is clamped.
    EXPECT_FLOAT_EQ(ZelMath::RemapFromRange(5, 10, 0, 1, 0), 0.5f);
    EXPECT_FLOAT_EQ(ZelMath::RemapFromRange(15, 10, 0, 1, 0), 1.5f);
    EXPECT_FLOAT_EQ(ZelMath::RemapFromRange(-5, 10, 0, 1, 0), -0.5f);
    EXPECT_FLOAT_EQ(ZelMath::RemapFromRange(2, 4, 2, 100, 50), 50.0f) << "the minimum maps to the minimum";
}

TEST(ZelMathTest, Clamp0360BringsAnglesIntoOneTurn) {
    // The result includes 0 but not 360. Negative angles wrap upwards (-90 + 360 = 270) and
    // several turns are removed at once (725 - 720 = 5).
    const std::vector<std::pair<float, float>> rows = {
        {-90, 270}, {360, 0}, {725, 5}, {0, 0}, {-720, 0}, {359.5f, 359.5f}, {-0.5f, 359.5f}, {1080.25f, 0.25f},
    };
    for (auto [angle, expected] : rows) EXPECT_NEAR(ZelMath::Clamp0360(angle), expected, 1e-3f) << angle;
}

TEST(StringExtensionsTest, TruncateByWidthBudget) {
    struct Row {
        const char* name;
        std::string text;
        float budget;
        std::string expected;
    };
    // The rows follow one rule. Weight is added up until it reaches the budget less one, the place
    // kept for the ellipsis, and the text is cut there if more than one unit remains. At budget 5,
    // six Chinese characters reach 4 after the fourth with two left, so they are cut; five leave
    // one and stay whole. Twelve ASCII letters reach 4 after the eighth.
    const std::vector<Row> rows = {
        {"eight Chinese characters", "一二三四五六七八", 5, "一二三四…"},
        {"five Chinese characters stay whole", "一二三四五", 5, "一二三四五"},
        {"six: two remain after the fourth", "一二三四五六", 5, "一二三四…"},
        {"empty", "", 5, ""},
        {"ASCII letters weigh a half", "abcdefghijkl", 5, "abcdefgh…"},
        {"spaces and punctuation weigh one", "a b,c d.e f", 5, "a b,c …"},
        {"mixed nickname at the settings budget", "Tom和Jerry的好朋友们一起玩耍", 12, "Tom和Jerry的好朋友们一…"},
        {"a text under the budget is never cut", "abc", 3, "abc"},
        {"a tiny budget keeps the first character", "abc", 1, "a…"},
    };
    for (const Row& row : rows) EXPECT_EQ(stringExtensions::Truncate(row.text, row.budget), row.expected) << row.name;
}

// An emoji is two 16-bit units; the budget runs out on its first unit, and the cut moves
// past the whole character instead of leaving half of it.
TEST(StringExtensionsTest, TruncateNeverCutsInsideACharacter) {
    // The letters weigh 1 together and the first emoji brings the sum to 3. The first unit of the
    // second emoji reaches 4, so the cut falls after that emoji, with two units left.
    EXPECT_EQ(stringExtensions::Truncate("ab😀😀😀", 5), "ab😀😀…");
    EXPECT_EQ(stringExtensions::Truncate("😀😀😀😀", 4), "😀😀…");
    // What remains is counted in units: one emoji after the third character is two units more.
    EXPECT_EQ(stringExtensions::Truncate("一二三四", 4), "一二三四");
    EXPECT_EQ(stringExtensions::Truncate("一二三😀", 4), "一二三…");
}

TEST(StringExtensionsTest, HasDigitAcceptsDigitsOfAnyScript) {
    EXPECT_TRUE(stringExtensions::HasDigit("abc1"));
    EXPECT_TRUE(stringExtensions::HasDigit("第٣章"));  // Arabic-Indic three
    EXPECT_TRUE(stringExtensions::HasDigit("ＡＢ５"));  // full-width five
    EXPECT_FALSE(stringExtensions::HasDigit("一二三"));  // Chinese numerals are not digits
    // A fraction and a superscript have numeric values but are not decimal digits, so they do not
    // count.
    EXPECT_FALSE(stringExtensions::HasDigit("½²"));
    EXPECT_FALSE(stringExtensions::HasDigit(""));
}

TEST(CharExtensionsTest, AsciiAlphaNumericOnly) {
    for (char32_t c : {U'0', U'9', U'A', U'Z', U'a', U'z'}) EXPECT_TRUE(charExtensions::IsAsciiAlphaNumeric(c));
    // The first six are the direct neighbours of the ranges 0-9, A-Z and a-z, where a bound wrong
    // by one would show. The full-width five passes HasDigit but must fail here.
    for (char32_t c : {U'/', U':', U'@', U'[', U'`', U'{', U' ', U'é', U'５', U'中'})
        EXPECT_FALSE(charExtensions::IsAsciiAlphaNumeric(c));
}

// Whole dates are compared: the same day of the year in another year is not the next day.
TEST(DateTimeExtensionsTest, IsNextDayOfComparesWholeDates) {
    struct Row {
        const char* name;
        ZelDateTime now, date;
        bool expected;
    };
    // The time of day carries no weight: 23:59 to 00:01 is two minutes and counts as the next day,
    // while 22 hours within one date do not.
    const std::vector<Row> rows = {
        {"next morning", MakeZelDateTime(2024, 3, 2, 0, 1), MakeZelDateTime(2024, 3, 1, 23, 59), true},
        {"same day", MakeZelDateTime(2024, 3, 1, 23, 0), MakeZelDateTime(2024, 3, 1, 1, 0), false},
        {"two days on", MakeZelDateTime(2024, 3, 3), MakeZelDateTime(2024, 3, 1), false},
        {"new year", MakeZelDateTime(2024, 1, 1, 8), MakeZelDateTime(2023, 12, 31, 22), true},
        {"new year after a leap year", MakeZelDateTime(2025, 1, 1), MakeZelDateTime(2024, 12, 31), true},
        {"leap day", MakeZelDateTime(2024, 2, 29), MakeZelDateTime(2024, 2, 28), true},
        {"a year and a day later", MakeZelDateTime(2025, 3, 2), MakeZelDateTime(2024, 3, 1), false},
        {"day 1 of a later year", MakeZelDateTime(2026, 1, 1), MakeZelDateTime(2024, 12, 31), false},
        {"backwards", MakeZelDateTime(2024, 3, 1), MakeZelDateTime(2024, 3, 2), false},
    };
    for (const Row& row : rows) EXPECT_EQ(dateTimeExtensions::IsNextDayOf(row.now, row.date), row.expected) << row.name;
}

TEST(BehaviourExtensionsTest, DelayedExecuteRunsOnTheNextFrameOrAfterTheDelay) {
    Engine engine(HeadlessConfig());
    Host* host = Objects::Create("host")->AddComponent<Host>();
    int immediate = 0, delayed = 0;
    behaviourExtensions::DelayedExecute(*host, 0.0f, [&] { ++immediate; });
    behaviourExtensions::DelayedExecute(*host, 0.5f, [&] { ++delayed; });
    behaviourExtensions::DelayedExecute(*host, 0.0f, nullptr);  // no action: nothing to call
    EXPECT_EQ(immediate, 0) << "never at once";
    engine.StepFrames(1, 0.1f);
    EXPECT_EQ(immediate, 1);
    // Four frames make 0.4 s, short of the 0.5 s delay, and two more make 0.6 s. The frame around
    // 0.5 s itself is left unchecked, as rounding of the summed steps could move it.
    engine.StepFrames(3, 0.1f);
    EXPECT_EQ(delayed, 0);
    engine.StepFrames(2, 0.1f);
    EXPECT_EQ(delayed, 1);
    engine.StepFrames(10, 0.1f);
    EXPECT_EQ(immediate + delayed, 2) << "each runs once";
}

TEST(BehaviourExtensionsTest, DelayedExecuteDiesWithItsOwner) {
    Engine engine(HeadlessConfig());
    GameObject* deactivated = Objects::Create("deactivated");
    GameObject* destroyed = Objects::Create("destroyed");
    int runs = 0;
    behaviourExtensions::DelayedExecute(*deactivated->AddComponent<Host>(), 0.2f, [&] { ++runs; });
    behaviourExtensions::DelayedExecute(*destroyed->AddComponent<Host>(), 0.2f, [&] { ++runs; });
    deactivated->SetActive(false);
    Objects::Destroy(destroyed);
    // Thirty frames are 3 s, far beyond the 0.2 s delay, so a call that had merely been put off
    // would have run by now.
    engine.StepFrames(30, 0.1f);
    EXPECT_EQ(runs, 0);
}

TEST(TransformExtensionsTest, FullHierarchyNameRunsFromTheRoot) {
    Engine engine(HeadlessConfig());
    GameObject* root = Objects::Create("Earth");
    GameObject* child = Objects::Create("Markers", &root->GetTransform());
    GameObject* leaf = Objects::Create("长城", &child->GetTransform());
    EXPECT_EQ(transformExtensions::getFullHierarchyName(leaf->GetTransform()), "Earth/Markers/长城");
    EXPECT_EQ(transformExtensions::getFullHierarchyName(root->GetTransform()), "Earth");
}

TEST(TransformExtensionsTest, TotalMeshBoundsHoldTheRootsOwnRenderersAndThoseBelow) {
    Engine engine(HeadlessConfig());
    GameObject* model = Objects::Create("model");
    model->GetTransform().SetPosition({10, 0, 0});
    AddCube(*model);
    GameObject* arm = Objects::Create("arm", &model->GetTransform());
    arm->GetTransform().SetLocalPosition({0, 2, 0});
    AddCube(*arm);
    GameObject* hidden = Objects::Create("hidden", &model->GetTransform());
    // Placed far off on z so that counting it by mistake would push the maximum to 50.5. The other
    // two cubes join into y from -0.5 to 2.5, which puts the centre at y = 1.
    hidden->GetTransform().SetLocalPosition({0, 0, 50});
    AddCube(*hidden);
    hidden->SetActive(false);

    const Bounds b = transformExtensions::getTotalMeshBounds(model->GetTransform());
    EXPECT_EQ(b.Min(), Vec3(9.5f, -0.5f, -0.5f)) << "the root's own cube counts";
    EXPECT_EQ(b.Max(), Vec3(10.5f, 2.5f, 0.5f)) << "an inactive child does not";
    EXPECT_EQ(b.center, Vec3(10, 1, 0));
}

TEST(TransformExtensionsTest, TotalMeshBoundsWithoutRenderersAreEmpty) {
    Engine engine(HeadlessConfig());
    GameObject* lone = Objects::Create("lone");
    // Neither object stands at the origin, so the two empty results can be told apart: without
    // children the position is ignored, with a child it becomes the centre.
    lone->GetTransform().SetPosition({3, 4, 5});
    GameObject* parent = Objects::Create("parent");
    parent->GetTransform().SetPosition({1, 2, 3});
    Objects::Create("child", &parent->GetTransform());

    const Bounds alone = transformExtensions::getTotalMeshBounds(lone->GetTransform());
    EXPECT_EQ(alone.center, Vec3(0)) << "no children: at the origin";
    EXPECT_EQ(alone.extents, Vec3(0));
    const Bounds withChild = transformExtensions::getTotalMeshBounds(parent->GetTransform());
    EXPECT_EQ(withChild.center, Vec3(1, 2, 3)) << "children but no renderer: at the transform";
    EXPECT_EQ(withChild.extents, Vec3(0));
}
