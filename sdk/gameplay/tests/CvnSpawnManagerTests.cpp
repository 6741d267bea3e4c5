/*
 * Feeds a spawn manager with prepared entries and checks which are spawned, in what order, and
 * when the manager counts as initialised. A test fills the static entry list first and then adds
 * the Spawner component, because spawning begins during that call. Entries report back through
 * their hooks into the fixture's journal and their own result fields. Stepping frames lets the
 * started spawns finish.
 */
#include "sdk/gameplay/CvnSpawnManager.h"

#include "sdk/gameplay/tests/GameFrameFixture.h"

using namespace sdktest;
using zel::engine::GameObject;

namespace {

// Records what the manager does with one entry. The journal is borrowed and must outlive the
// entry; asset and spawnOrder are assigned in the constructor body because they belong to the
// base.
struct Entry : CvnSpawnFromAddressableData {
    Entry(std::string a, int order, uint32_t f, std::vector<std::string>* j) : flags(f), journal(j) {
        asset = std::move(a);
        spawnOrder = order;
    }
    uint32_t flags;
    std::vector<std::string>* journal;
    GameObject* spawned = nullptr;
    bool ended = false, success = false;
    uint32_t GetSpawnFlags() const override { return flags; }
    void OnSpawnStarted() override { journal->push_back(asset); }
    void OnSpawnEnded(bool ok, GameObject* object) override {
        ended = true;
        success = ok;
        spawned = object;
    }
};

// The inputs are static because the manager asks for them while AddComponent is still running,
// before a test has a pointer through which to set them.
class Spawner : public CvnSpawnManager {
public:
    static inline std::vector<std::shared_ptr<CvnSpawnFromAddressableData>> entries;
    static inline uint32_t systemFlags = 0b0101;
    uint32_t GetSystemFlags() override { return systemFlags; }
    std::vector<std::shared_ptr<CvnSpawnFromAddressableData>> GetSceneLaunchSpawns() override { return entries; }
};

class SpawnTest : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        // "Missing" is left out on purpose: the unknown asset test depends on no template having
        // that name.
        for (const char* name : {"One", "Three", "Five", "Lacking"})
            engine->Templates().Register(name, [](GameObject&) {});
        Spawner::systemFlags = 0b0101;
    }
    void TearDown() override {
        // The static list would otherwise carry entries into the next test, with journal pointers
        // into a destroyed fixture.
        Spawner::entries.clear();
        GameFrameTest::TearDown();
    }
    std::shared_ptr<Entry> Add(const char* asset, int order, uint32_t flags) {
        auto e = std::make_shared<Entry>(asset, order, flags, &journal);
        Spawner::entries.push_back(e);
        return e;
    }
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(SpawnTest, CanSpawnNeedsEverySystemBit) {
    Entry e("x", 0, 0b0111, &journal);
    EXPECT_TRUE(e.CanSpawn(0b0101));
    // 0b0111 & 0b1001 is 0b0001, so bit 3 of the system flags is not covered and the entry is
    // refused.
    EXPECT_FALSE(e.CanSpawn(0b1001)) << "a bit of the system flags is missing";
    EXPECT_FALSE(e.CanSpawn(0)) << "system flags 0 spawn nothing";
    Entry none("x", 0, 0, &journal);
    EXPECT_FALSE(none.CanSpawn(0b0101));
}

TEST_F(SpawnTest, SpawnsHighestOrderFirstAndCountsOnlyWhatPasses) {
    auto one = Add("One", 1, 0b1111);
    auto five = Add("Five", 5, 0b0101);
    auto three = Add("Three", 3, 0b0111);
    // 0b0100 lacks bit 0 of the system flags 0b0101. Despite the highest order, 9, the entry is
    // neither started nor counted in the target of 3.
    auto lacking = Add("Lacking", 9, 0b0100);
    auto* spawner = Create("spawner")->AddComponent<Spawner>();
    EXPECT_EQ(journal, (std::vector<std::string>{"Five", "Three", "One"}));
    EXPECT_EQ(spawner->targetSpawnCount, 3);
    // All three spawns have started but none has been completed yet; that takes the frames below.
    EXPECT_FALSE(spawner->HasInitialized());
    engine->StepFrames(2);
    EXPECT_TRUE(spawner->HasInitialized());
    EXPECT_TRUE(five->success);
    EXPECT_NE(five->spawned, nullptr);
    EXPECT_FALSE(lacking->ended);
    EXPECT_EQ(spawner->AllSpawned.size(), 3u);

    // Being initialised is not latched: losing one of the three objects turns it back to false.
    engine->Destroy(three->spawned);
    engine->StepFrame();
    EXPECT_FALSE(spawner->HasInitialized()) << "a spawned object was destroyed";
}

TEST_F(SpawnTest, AnUnknownAssetEndsUnsuccessfully) {
    auto bad = Add("Missing", 0, 0b0101);
    auto* spawner = Create("spawner")->AddComponent<Spawner>();
    engine->StepFrames(2);
    EXPECT_TRUE(bad->ended);
    EXPECT_FALSE(bad->success);
    // A failed spawn ends, yet does not count as spawned, so the manager stays uninitialised.
    EXPECT_FALSE(spawner->HasInitialized());
}

TEST_F(SpawnTest, AnEntryWithoutAnAssetIsNotCounted) {
    Add("", 0, 0b0101);
    auto* spawner = Create("spawner")->AddComponent<Spawner>();
    EXPECT_EQ(spawner->targetSpawnCount, 0);
    // A target of zero is met at once, without stepping a frame.
    EXPECT_TRUE(spawner->HasInitialized());
}

TEST_F(SpawnTest, DeactivatesAndFindsItsTaggedParentWhenItAppears) {
    auto entry = Add("One", 0, 0b0101);
    entry->deactivateWhenSpawn = true;
    entry->parentGameTag = "UiRoot";
    Create("spawner")->AddComponent<Spawner>();
    engine->StepFrames(2);
    ASSERT_NE(entry->spawned, nullptr);
    EXPECT_FALSE(entry->spawned->IsActiveSelf());
    // Nothing carries the tag yet. The spawn still completes, without a parent, and the object is
    // attached once a tagged one appears.
    EXPECT_EQ(entry->spawned->GetTransform().Parent(), nullptr);
    auto* root = Create("root");
    root->SetTag("UiRoot");
    engine->StepFrames(2);
    EXPECT_EQ(entry->spawned->GetTransform().Parent(), &root->GetTransform());
}
