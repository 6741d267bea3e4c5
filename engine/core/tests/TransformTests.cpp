/*
 * Checks the transform hierarchy through real engine objects: cached world poses first, then path
 * lookup. The cache tests change a parent or child, then read matrices, positions and version
 * numbers, which must reflect the change on the next read without a frame being stepped. The
 * lookup test builds one template instance nested in another and resolves a table of paths from
 * its root. Each test creates its own engine, so no objects carry over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace zel::engine {
namespace {

// Turns preference persistence off, so the tests neither depend on stored preferences nor leave
// any behind.
EngineConfig Headless() {
    EngineConfig config;
    config.persistPreferences = false;
    return config;
}

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// The world matrix is translation * rotation * scale of each level, whatever the scale's signs.
TEST(TransformCache, TheWorldMatrixIsTheProductOfEachLevelsTranslationRotationAndScale) {
    struct Pose {
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    // The poses cover identity, uneven scale under rotation, a mirrored axis and a scale of zero
    // on x. Every pose is used for both parent and child, which gives 16 pairs. A zero scale has
    // no inverse, so this test compares forward matrices alone.
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, -2, 3}, {30, 45, 60}, {2, 0.5f, 3}},
        {{-4, 0.5f, 2}, {-90, 10, 170}, {-1, 1, 2}},
        {{0, 7, 0}, {0, 180, 0}, {0, 1, 1}},
    };
    Engine engine(Headless());
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", &parent->GetTransform());
    // Builds the expected matrix directly from the pose, without the transform's cache. Scale
    // applies first, then rotation, then translation.
    auto trs = [](const Pose& p) {
        return glm::translate(Mat4(1), p.position) * glm::mat4_cast(math::Euler(p.euler)) * glm::scale(Mat4(1), p.scale);
    };
    for (const Pose& a : poses)
        for (const Pose& b : poses) {
            // The same two objects are reused for all pairs, so a matrix left in the cache from
            // the previous pair would show up as a mismatch.
            parent->GetTransform().SetLocalPose(a.position, math::Euler(a.euler), a.scale);
            child->GetTransform().SetLocalPose(b.position, math::Euler(b.euler), b.scale);
            const Mat4 expected = trs(a) * trs(b);
            const Mat4& actual = child->GetTransform().LocalToWorldMatrix();
            // glm matrices are indexed by column first, then row.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-4f) << "column " << c << " row " << r;
        }
}

// Every way a pose can change must reach the cached world pose of the subtree below it.
TEST(TransformCache, EveryChangeAboveReachesTheChildsWorldPose) {
    Engine engine(Headless());
    GameObject* root = engine.CreateObject("root");
    GameObject* mid = engine.CreateObject("mid", &root->GetTransform());
    GameObject* leaf = engine.CreateObject("leaf", &mid->GetTransform());
    leaf->GetTransform().SetLocalPosition({0, 0, 1});
    Transform& t = leaf->GetTransform();
    ExpectNear(t.Position(), {0, 0, 1});

    // One change to the hierarchy and the leaf's world position after it. The steps build on each
    // other, so moving or removing one changes the expected positions of those that follow.
    struct Step {
        const char* name;
        std::function<void()> change;
        Vec3 leafPosition;
    };
    // Traced: the leaf sits 1 along z, and the root at x 5 puts it at (5,0,1). Scaling mid by 3
    // gives (5,0,3). Turning the root 90 degrees about y swings that offset onto x, giving 5 + 3 =
    // 8, and mid's world turn of -90 swings it back. Resetting mid's pose leaves the root's turn
    // in force, hence (1,1,0). In the last step the root rises from y 1 to 2, and the leaf rises
    // by 1 with it.
    const Step steps[] = {
        {"root moves", [&] { root->GetTransform().SetLocalPosition({5, 0, 0}); }, {5, 0, 1}},
        {"mid scales", [&] { mid->GetTransform().SetLocalScale({1, 1, 3}); }, {5, 0, 3}},
        {"root turns about y", [&] { root->GetTransform().SetLocalEulerAngles({0, 90, 0}); }, {8, 0, 0}},
        {"mid rotates about a world axis", [&] { mid->GetTransform().Rotate({0, 1, 0}, -90, Space::World); }, {5, 0, 3}},
        {"root set in world space", [&] { root->GetTransform().SetPosition({0, 1, 0}); }, {0, 1, 3}},
        {"pose at once", [&] { mid->GetTransform().SetLocalPose({0, 0, 0}, math::Identity(), {1, 1, 1}); }, {1, 1, 0}},
        {"leaf re-parented keeping local values", [&] { t.SetParent(nullptr, false); }, {0, 0, 1}},
        {"leaf re-parented keeping world pose", [&] { t.SetParent(&root->GetTransform(), true); }, {0, 0, 1}},
        {"root moves again", [&] { root->GetTransform().SetLocalPosition({0, 2, 0}); }, {0, 1, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        std::uint64_t version = t.WorldVersion();
        s.change();
        // The version is read before any position, so this call must notice the change by itself.
        // It must grow even in the step that re-parents the leaf and keeps its world pose, where
        // the position stays the same.
        EXPECT_GT(t.WorldVersion(), version);
        ExpectNear(t.Position(), s.leafPosition);
        // The fourth column holds the translation, so the matrix and the position must agree.
        ExpectNear(Vec3(t.LocalToWorldMatrix()[3]), s.leafPosition);
        // The leaf's own world position maps back to its local origin, which checks the inverse
        // after each change too.
        ExpectNear(t.InverseTransformPoint(s.leafPosition), {0, 0, 0});
    }
}

TEST(TransformCache, ReadsWithoutChangesKeepTheVersionAndSiblingsStayClean) {
    Engine engine(Headless());
    GameObject* parent = engine.CreateObject("parent");
    GameObject* a = engine.CreateObject("a", &parent->GetTransform());
    GameObject* b = engine.CreateObject("b", &parent->GetTransform());
    // These first reads bring both caches up to date and give the baselines for the comparisons
    // below.
    std::uint64_t va = a->GetTransform().WorldVersion();
    std::uint64_t vb = b->GetTransform().WorldVersion();
    for (int i = 0; i < 3; ++i) (void)a->GetTransform().LocalToWorldMatrix();
    EXPECT_EQ(a->GetTransform().WorldVersion(), va);

    a->GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_GT(a->GetTransform().WorldVersion(), va);
    EXPECT_EQ(b->GetTransform().WorldVersion(), vb) << "a sibling's move leaves b alone";
    EXPECT_EQ(parent->GetTransform().Position(), Vec3(0));

    // A change while the child is dirty and unread still counts once it is read.
    std::uint64_t before = b->GetTransform().WorldVersion();
    parent->GetTransform().SetLocalPosition({0, 1, 0});
    // This second move finds the child already marked as changed, with no read in between. The
    // child must still report a newer version and the last position, y 2 and not 1.
    parent->GetTransform().SetLocalPosition({0, 2, 0});
    EXPECT_GT(b->GetTransform().WorldVersion(), before);
    EXPECT_EQ(b->GetTransform().Position(), Vec3(0, 2, 0));
    EXPECT_EQ(b->GetTransform().LossyScale(), Vec3(1));
}

// One resolver for every path: names step through children (the first same-named sibling whose
// rest resolves), empty steps are skipped, and "#id" finds the object an instance's template gave
// that id, in that instance only.
TEST(TransformFind, NamesEmptyStepsAndTemplateIdsResolveOneWay) {
    Engine engine(Headless());
    auto make = [&](const char* name, GameObject* parent) { return engine.CreateObject(name, parent ? &parent->GetTransform() : nullptr); };
    GameObject* root = make("Root", nullptr);
    GameObject* rowA = make("Row", root);  // a first "Row" without "Label"
    GameObject* rowB = make("Row", root);
    GameObject* label = make("Label", rowB);
    GameObject* page = make("Page", root);  // the root of a nested template instance
    GameObject* content = make("Content", page);
    GameObject* close = make("Close", content);
    // Two scopes stand for two template instances, so the same id can exist once in each.
    const std::uint32_t outer = Transform::NewTemplateScope(), inner = Transform::NewTemplateScope();
    root->GetTransform().SetOpensTemplateScope(outer);
    for (GameObject* o : {rowA, rowB, label, page}) o->GetTransform().SetTemplateScope(outer);
    page->GetTransform().SetTemplateId("page", outer);
    // The page belongs to the outer scope and opens the inner one: its own id is looked up in the
    // outer scope, while ids in steps below it are looked up in the inner.
    page->GetTransform().SetOpensTemplateScope(inner);
    content->GetTransform().SetTemplateId("content", inner);
    close->GetTransform().SetTemplateId("close", outer);  // the outer template's child, placed in the page's slot
    label->GetTransform().SetTemplateId("content", outer);  // the same id in the outer template

    struct Row {
        const char* path;
        GameObject* expected;
    };
    // "Row/Label" has to back out of the first Row, which has no Label, and try the second.
    // "#content" from the root gives the outer label, while after "#page" or "Page" it gives the
    // inner object. "#close" resolves from the root but not after "#page", because its id belongs
    // to the outer scope although it sits below the page. By name, the same object can be reached
    // through the page.
    const Row rows[] = {
        {"", root},
        {"/", root},
        {"Row/Label", label},
        {"Row//Label/", label},
        {"Row/Missing", nullptr},
        {"#page", page},
        {"#close", close},
        {"#content", label},
        {"#page/#content", content},
        {"#page/Content/Close", close},
        {"Page/#content", content},
        {"#page/#close", nullptr},
        {"#nothing", nullptr},
        {"#", nullptr},
    };
    for (const Row& row : rows) {
        Transform* found = root->GetTransform().Find(row.path);
        EXPECT_EQ(found ? &found->GetGameObject() : nullptr, row.expected) << "'" << row.path << "'";
    }
    // This row opens no scope of its own, so the id is looked up in the outer scope that it
    // belongs to.
    EXPECT_EQ(rowB->GetTransform().Find("#content"), &label->GetTransform()) << "from inside, the template the object belongs to";
}

}  // namespace
}  // namespace zel::engine
