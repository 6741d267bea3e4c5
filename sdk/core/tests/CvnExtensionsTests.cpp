/*
 * Checks the child counter and the delayed actions on a headless engine, where time moves only
 * when a test steps frames. Delayed actions are tied to the component that started them and stop
 * when it is destroyed.
 */
#include "sdk/core/CvnExtensions.h"

#include "engine/core/Time.h"
#include "engine/testing/HeadlessEngine.h"

using namespace Corvana;

namespace {
class Host : public zel::engine::Component {};
class ExtensionsTest : public zel::engine::testing::EngineTest {};
}  // namespace

TEST_F(ExtensionsTest, ActiveChildCountLooksAtTheChildrensOwnFlags) {
    auto* parent = Create("parent");
    auto* a = Create("a", &parent->GetTransform());
    Create("b", &parent->GetTransform());
    auto* c = Create("c", &parent->GetTransform());
    Create("grandchild", &a->GetTransform());
    c->SetActive(false);
    // a and b count; c is switched off, and the grandchild is not a direct child.
    EXPECT_EQ(TransformExtensions::GetActiveChildCount(parent->GetTransform()), 2);
    parent->SetActive(false);
    EXPECT_EQ(TransformExtensions::GetActiveChildCount(parent->GetTransform()), 2) << "the parent's state does not matter";
}

TEST_F(ExtensionsTest, DelayedExecuteWaitsGameTimeAndZeroMeansNextFrame) {
    auto* host = Create("host")->AddComponent<Host>();
    int soon = 0, later = 0;
    BehaviourExtensions::DelayedExecute(*host, 0, [&] { ++soon; });
    BehaviourExtensions::DelayedExecute(*host, 0.5f, [&] { ++later; });
    BehaviourExtensions::DelayedExecute(*host, 0.1f, nullptr);  // no action: nothing to run
    EXPECT_EQ(soon, 0);
    engine->StepFrames(1, 0.1f);
    EXPECT_EQ(soon, 1);
    // Four frames make 0.4 s, short of the 0.5 s delay. The next check comes at 0.6 s, so it does
    // not depend on how five steps of 0.1 round.
    engine->StepFrames(3, 0.1f);
    EXPECT_EQ(later, 0);
    engine->StepFrames(2, 0.1f);
    EXPECT_EQ(later, 1);
}

TEST_F(ExtensionsTest, DelayedExecuteEndsWithItsComponent) {
    auto* object = Create("host");
    auto* host = object->AddComponent<Host>();
    int runs = 0;
    BehaviourExtensions::DelayedExecute(*host, 0.2f, [&] { ++runs; });
    engine->Destroy(object);
    // Runs to 0.5 s, well past the 0.2 s delay.
    engine->StepFrames(5, 0.1f);
    EXPECT_EQ(runs, 0);
}

TEST_F(ExtensionsTest, OnlyTheEditorCountsAsEditor) { EXPECT_FALSE(CvnUtils::IsWin10OrEditor()); }
