/*
 * Tests the addressable manager against a fake delivery that logs each request and leaves it open
 * until the test completes it. The fixture installs the fake before each test and takes it out
 * afterwards. Routine tests alternate FinishAll, which supplies results, with engine frames, which
 * let the routine go on and ask for the next operation. The log and the recorded hooks then show
 * which steps ran and in what order.
 */
#include "sdk/gameplay/CvnAddressableManager.h"

#include <map>

#include "sdk/gameplay/tests/GameFrameFixture.h"
#include "sdk/core/tests/SdkTestSupport.h"

using namespace sdktest;

namespace {

// A delivery system whose operations complete when the test says so.
class FakeDelivery : public ICvnAssetDelivery {
public:
    std::vector<std::string> calls;
    std::vector<std::string> catalogsWithUpdates;
    std::map<std::string, std::vector<std::string>> locations;
    // Unfinished operations, each stored with its call text, since FinishAll picks the result type
    // from that text.
    std::vector<std::pair<std::string, CvnAssetHandlePtr>> open;
    bool sizeFails = false;

    // Logs the request and returns a handle that is still pending, so nothing completes inside the
    // call that asked for it.
    CvnAssetHandlePtr Track(const std::string& call) {
        calls.push_back(call);
        auto h = std::make_shared<CvnAssetHandle>();
        open.emplace_back(call, h);
        return h;
    }
    // Completes every operation asked for so far, each with the result of its kind.
    void FinishAll() {
        using Status = CvnAssetHandle::Status;
        // The list is moved out first because completing a handle can run callbacks that ask for
        // new operations. Those land in the emptied list and wait for the next FinishAll instead
        // of disturbing this loop.
        auto pending = std::move(open);
        for (auto& [call, h] : pending) {
            // The value must have the type the reader of each kind expects: a list of catalogue
            // ids, a 64-bit size or a bool. Initialising, updating, loading and downloading share
            // the plain string.
            if (call == "check") h->Complete(Status::Succeeded, catalogsWithUpdates);
            else if (call == "size") h->Complete(sizeFails ? Status::Failed : Status::Succeeded, int64_t{4096});
            else if (call == "clear") h->Complete(Status::Succeeded, true);
            else h->Complete(Status::Succeeded, std::string("asset"));
        }
    }

    CvnAssetHandlePtr Initialize() override { return Track("init"); }
    CvnAssetHandlePtr CheckForCatalogUpdates() override { return Track("check"); }
    CvnAssetHandlePtr UpdateCatalogs(const std::vector<std::string>& ids) override { return Track("update " + std::to_string(ids.size())); }
    CvnAssetHandlePtr LoadAsset(const std::string& key, std::type_index) override { return Track("load " + key); }
    CvnAssetHandlePtr DownloadDependencies(const std::vector<std::string>& keys) override { return Track("download " + std::to_string(keys.size())); }
    std::vector<std::string> LocatePrimaryKeys(const std::string& k) override {
        auto it = locations.find(k);
        return it == locations.end() ? std::vector<std::string>{} : it->second;
    }
    // The type is ignored, so a key exists here for whatever type is asked.
    bool Locates(const std::string& key, std::type_index) const override { return locations.count(key) != 0; }
    CvnAssetHandlePtr GetDownloadSize(const std::vector<std::string>&) override { return Track("size"); }
    CvnAssetHandlePtr ClearDependencyCache(const std::vector<std::string>&) override { return Track("clear"); }
};

class Assets : public CvnAddressableManager {
public:
    // Records the two completion hooks in the order they fire.
    std::vector<std::string> hooks;
    void OnAddressableManualInitializationDone() override { hooks.push_back("initialised"); }
    void OnAddressableCatalogUpdateDone() override { hooks.push_back("updated"); }
};

class AddressableTest : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        delivery = std::make_shared<FakeDelivery>();
        CvnAddressableManager::SetAssetDelivery(delivery);
    }
    void TearDown() override {
        // The delivery is set on the class and not on one manager, so without this reset the fake
        // would carry over into the next test.
        CvnAddressableManager::SetAssetDelivery(nullptr);
        GameFrameTest::TearDown();
    }
    std::shared_ptr<FakeDelivery> delivery;
};

}  // namespace

TEST_F(AddressableTest, ManualInitializeUpdatesOnlyCataloguesWithUpdates) {
    auto* assets = Create("assets")->AddComponent<Assets>();
    delivery->catalogsWithUpdates = {"main", "extra"};
    (void)assets->StartRoutine(assets->ManualInitialize(true));
    // Each pair of FinishAll and StepFrame completes one stage: first the initialisation, then the
    // check that yields two ids, then the update. The "initialised" hook fires after the first
    // pair, before the catalogues are checked.
    delivery->FinishAll();
    engine->StepFrame();
    EXPECT_EQ(assets->hooks, std::vector<std::string>{"initialised"});
    delivery->FinishAll();
    engine->StepFrame();
    delivery->FinishAll();
    engine->StepFrame();
    EXPECT_EQ(assets->hooks, (std::vector<std::string>{"initialised", "updated"}));
    // The number in "update 2" is the count of ids passed on, here "main" and "extra".
    EXPECT_EQ(delivery->calls, (std::vector<std::string>{"init", "check", "update 2"}));
}

TEST_F(AddressableTest, ManualInitializeWithoutUpdatesSkipsTheUpdate) {
    auto* assets = Create("assets")->AddComponent<Assets>();
    (void)assets->StartRoutine(assets->ManualInitialize(true));
    // Two rounds cover the initialisation and the check; the third would complete an update if one
    // had been asked for. The "updated" hook is expected even though there was nothing to update.
    for (int i = 0; i < 3; ++i) {
        delivery->FinishAll();
        engine->StepFrame();
    }
    EXPECT_EQ(assets->hooks, (std::vector<std::string>{"initialised", "updated"}));
    EXPECT_EQ(delivery->calls, (std::vector<std::string>{"init", "check"}));
    assets->hooks.clear();
    (void)assets->StartRoutine(assets->ManualInitialize(false));
    // With false, the routine is expected to end after the initialisation, so only the first hook
    // fires.
    delivery->FinishAll();
    engine->StepFrames(2);
    EXPECT_EQ(assets->hooks, std::vector<std::string>{"initialised"});
}

TEST_F(AddressableTest, TheFirstManagerClaimsTheInstance) {
    auto* first = Create("a")->AddComponent<Assets>();
    auto* second = Create("b")->AddComponent<Assets>();
    EXPECT_EQ(CvnAddressableManager::Instance(), first);
    // No frame is stepped before this check, so the second component can still be reached through
    // its pointer while its object is marked for destruction.
    EXPECT_TRUE(second->GetGameObject().IsBeingDestroyed());
}

TEST_F(AddressableTest, LookupsAndHandles) {
    // The repeated "k1" shows that duplicates are dropped and the first-seen order is kept.
    delivery->locations["label"] = {"k1", "k2", "k1"};
    delivery->locations["guid-1"] = {"pictures/a"};
    EXPECT_EQ(CvnAddressableManager::GetAssetKeysFromAssetLabel("label"), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_FALSE(CvnAddressableManager::GetAssetKeysFromAssetLabel("none")) << "none, not an empty list";
    EXPECT_EQ(CvnAddressableManager::GetAddressFromAssetReference({"guid-1"}), "pictures/a");
    // A reference without an id gives an empty address and not an error.
    EXPECT_EQ(CvnAddressableManager::GetAddressFromAssetReference({}), "");
    EXPECT_TRUE(CvnAddressableManager::AddressableResourceExists("label", typeid(int)));

    std::string loaded;
    // The callback runs while FinishAll completes the handle, so the loaded value can be checked
    // without stepping a frame.
    auto handle = CvnAddressableManager::LoadAssetAsync<std::string>("pictures/a", [&](CvnAssetHandle& h) {
        loaded = std::any_cast<std::string>(h.Result());
    });
    delivery->FinishAll();
    EXPECT_EQ(loaded, "asset");
    EXPECT_TRUE(CvnAddressableManager::UnloadAsset(handle));
    EXPECT_FALSE(CvnAddressableManager::UnloadAsset(handle)) << "released already";
}

TEST_F(AddressableTest, DownloadSizeIsMinusOneOnFailure) {
    // The three requests in this test also cover the three ways to name assets: a single key, a
    // list of keys and an asset reference.
    auto size = CvnAddressableManager::GetDownloadSizeAsync(std::string("k"));
    delivery->FinishAll();
    ASSERT_TRUE(PumpUntilDone(size));
    EXPECT_EQ(size.Get(), 4096);
    // The fake reads this flag when it completes the operation, so it has to be set before
    // FinishAll, not before the request.
    delivery->sizeFails = true;
    auto failed = CvnAddressableManager::GetDownloadSizeAsync(std::vector<std::string>{"k"});
    delivery->FinishAll();
    ASSERT_TRUE(PumpUntilDone(failed));
    EXPECT_EQ(failed.Get(), -1);
    // With no delivery installed there is no operation to finish, yet the task still has to
    // complete, with -1.
    CvnAddressableManager::SetAssetDelivery(nullptr);
    auto none = CvnAddressableManager::GetDownloadSizeAsync(CvnAssetReference{"g"});
    ASSERT_TRUE(PumpUntilDone(none));
    EXPECT_EQ(none.Get(), -1);
}

TEST_F(AddressableTest, DeleteAssetCacheReportsTheResult) {
    // Starting from false means that true can only come from the callback, which passes on the
    // result the fake gives for "clear".
    bool result = false;
    CvnAddressableManager::DeleteAssetCache({"knowledgePlacesAssets"}, [&](bool ok) { result = ok; });
    delivery->FinishAll();
    EXPECT_TRUE(result);
}
