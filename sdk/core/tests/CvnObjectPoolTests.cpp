/*
 * Checks a pool of copies made from a registered template on a headless engine: when it fills,
 * when it grows, which copy it hands out and how it takes one back. Each test makes its own pool
 * with MakePool and fills it by stepping a frame or by calling SpawnPool. The tests take a copy by
 * activating or reparenting it themselves, because those two states decide whether the pool sees
 * it as free.
 */
#include "sdk/core/CvnObjectPool.h"

#include "engine/testing/HeadlessEngine.h"

using namespace Corvana::Core;
using zel::engine::GameObject;

namespace {

class PoolTest : public zel::engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The empty callback adds nothing to a copy. The name must match objectToPool in MakePool.
        engine->Templates().Register("Sign", [](GameObject&) {});
    }
    CvnObjectPool* MakePool(int amount, bool atStart = true) {
        auto* object = Create("pool");
        return object->AddComponentWith<CvnObjectPool>([&](CvnObjectPool& p) {
            p.objectToPool = "Sign";
            p.amountToPool = amount;
            p.spawnPoolAtStart = atStart;
        });
    }
};

}  // namespace

TEST_F(PoolTest, FillsItselfWhenStartedWithParkedCopies) {
    auto* pool = MakePool(3);
    EXPECT_FALSE(pool->HasSpawnedPool());
    EXPECT_EQ(pool->GetPooledObject(true), nullptr) << "not filled yet, even with extra allowed";
    // The pool has to live through a frame before it fills itself; until then even a request that
    // allows an extra copy gets null.
    engine->StepFrame();
    ASSERT_TRUE(pool->HasSpawnedPool());
    ASSERT_EQ(pool->PooledObjects()->size(), 3u);
    for (const auto& ref : *pool->PooledObjects()) {
        EXPECT_FALSE(ref->IsActiveSelf());
        EXPECT_EQ(ref->GetTransform().Parent(), &pool->GetTransform());
    }
    EXPECT_FALSE(pool->SpawnPool()) << "a second fill makes nothing";
    EXPECT_EQ(pool->PooledObjects()->size(), 3u);
}

TEST_F(PoolTest, AnEmptyPoolGrowsOneCopyPerRequest) {
    auto* pool = MakePool(0, false);
    EXPECT_FALSE(pool->SpawnExtraSingle()) << "before filling";
    // A fill of zero copies still reports true, and from then on the pool may grow; before it,
    // SpawnExtraSingle refuses.
    EXPECT_TRUE(pool->SpawnPool());
    EXPECT_TRUE(pool->PooledObjects()->empty());
    EXPECT_EQ(pool->GetPooledObject(false), nullptr);
    GameObject* a = pool->GetPooledObject(true);
    ASSERT_NE(a, nullptr);
    // Without this the first copy would still be free, and the next request could return it
    // instead of growing the pool to two.
    a->SetActive(true);
    GameObject* b = pool->GetPooledObject(true);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->PooledObjects()->size(), 2u);
}

TEST_F(PoolTest, FreeMeansInactiveAndUnderThePool) {
    auto* pool = MakePool(2, false);
    pool->SpawnPool();
    GameObject* first = pool->GetPooledObject(false);
    GameObject* second = (*pool->PooledObjects())[1].Get();
    ASSERT_EQ(first, (*pool->PooledObjects())[0].Get());

    auto* elsewhere = Create("elsewhere");
    first->GetTransform().SetParent(&elsewhere->GetTransform());
    // Inactive, but its parent is now another object, so the search passes over it and reaches the
    // second copy.
    first->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject(false), second) << "deactivated elsewhere is still in use";
    second->SetActive(true);
    EXPECT_EQ(pool->GetPooledObject(false), nullptr) << "active under the pool is in use";

    first->GetTransform().SetLocalPosition({1, 2, 3});
    pool->SetPooledObjectNotInUse(first);
    EXPECT_EQ(first->GetTransform().Parent(), &pool->GetTransform());
    EXPECT_EQ(first->GetTransform().LocalPosition(), zel::engine::Vec3(1, 2, 3)) << "local values are kept";
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_EQ(pool->GetPooledObject(false), first) << "the given-back object is the first free one";
}

TEST_F(PoolTest, AnInactivePoolStillHandsOutItsCopies) {
    auto* pool = MakePool(1, false);
    pool->SpawnPool();
    GameObject* copy = (*pool->PooledObjects())[0].Get();
    copy->SetActive(true);
    // The copy's own flag stays on, but the inactive parent makes it inactive in the hierarchy.
    // The pool still returns it, so its test for a free copy is activity in the hierarchy, not the
    // copy's own flag.
    pool->GetGameObject().SetActive(false);
    EXPECT_FALSE(copy->IsActiveInHierarchy());
    EXPECT_EQ(pool->GetPooledObject(false), copy);
}
