/*
 * Checks how the manager loads clips, sprites, atlases, textures and map materials, shares them
 * between requests, and gives them back. A first request finishes during later frames, whereas an
 * asset already held is answered inside the call; the tests show the difference by stepping frames
 * or leaving them out. The delivery layer's counts of loads and references serve as the second
 * witness: they reveal a load started twice or a reference nobody gives back, which the manager's
 * own tables would not show.
 */
#include "content/ZelAddressableManager.h"

#include "content/tests/AddressableFixture.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::AddressableTest;
using eEarthMapType = ZelAddressableManager::eEarthMapType;

namespace {

class AssetManagerTest : public AddressableTest {
protected:
    // Steps up to five frames until the action is called. A null result after a call means that
    // the load failed, while no call at all is reported as an error. The action writes to locals,
    // so it must not come after this method has returned.
    std::shared_ptr<AudioClip> LoadClip(const std::string& key) {
        std::shared_ptr<AudioClip> got;
        bool called = false;
        manager->LoadAudioClipAsync(key, [&](const std::shared_ptr<AudioClip>& c) {
            got = c;
            called = true;
        });
        for (int i = 0; i < 5 && !called; ++i) Frame();
        EXPECT_TRUE(called) << key;
        return got;
    }
    void LoadAllSkins() {
        // The references are loaded directly, past the manager's choice by map, so that skins of
        // different themes are held at the same time.
        for (auto* r : manager->earthSkinMaterials.All()) r->LoadAssetAsync();
        Frame(2);
    }
    static std::vector<std::string> Loaded(const std::vector<AssetReferenceMaterial*>& refs) {
        std::vector<std::string> out;
        // A reference is valid while it holds a load, so this lists what has not been released, in
        // the order of the given list.
        for (auto* r : refs)
            if (r->IsValid()) out.push_back(r->AssetGUID());
        return out;
    }
};

}  // namespace

TEST_F(AssetManagerTest, ClipsLoadByKeyAndAreRecorded) {
    Start();
    bool unknownCalled = false;
    // The flag is checked with no frame in between, so the answer has to come inside the call.
    manager->LoadAudioClipAsync("animals_Nobody_NameCN", [&](const std::shared_ptr<AudioClip>& c) {
        unknownCalled = true;
        EXPECT_FALSE(c);
    });
    EXPECT_TRUE(unknownCalled) << "a key no catalogue knows answers none at once";
    EXPECT_FALSE(manager->AddressableResourceExists("animals_Nobody_NameCN", AssetType::AudioClip));
    EXPECT_TRUE(manager->AddressableResourceExists("animals_Panda_NameCN", AssetType::AudioClip));

    EXPECT_FALSE(manager->FindLoadedAudioClip("animals_Panda_NameCN"));
    auto clip = LoadClip("animals_Panda_NameCN");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 0.5f, 1e-3);
    EXPECT_EQ(manager->FindLoadedAudioClip("animals_Panda_NameCN"), clip);

    // LoadClip has made sure that the action was called, so the null here is the answer of a
    // failed load and not a missing one.
    EXPECT_FALSE(LoadClip("damaged_clip")) << "a failed load answers none";
    EXPECT_EQ(manager->allLoadedClipOps.count("damaged_clip"), 0u);
    EXPECT_EQ(Delivery().LoadedAssetCount(), 1u) << "nothing of the failed load is held";
}

TEST_F(AssetManagerTest, RequestsForAClipOnItsWayShareOneLoadAndReplacedRecordsAreReleased) {
    Start();
    int answers = 0;
    // The three requests are made without a frame between them, so the first load is still on its
    // way when the others arrive.
    for (int i = 0; i < 3; ++i)
        manager->LoadAudioClipAsync("voice", [&](const std::shared_ptr<AudioClip>& c) { answers += c ? 1 : 0; });
    Frame(3);
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(Delivery().LoadsStarted(), 1);
    EXPECT_EQ(Delivery().ReferenceCount("voice", AssetType::AudioClip), 1);

    // A playback that did not ask first loads the clip again: the older record is given back.
    LoadClip("voice");
    // The count stays at 1 because the new load takes a reference and the replaced record returns
    // its own. Without that return it would grow with each playback.
    EXPECT_EQ(Delivery().ReferenceCount("voice", AssetType::AudioClip), 1);
}

TEST_F(AssetManagerTest, UnusedClipsGoTenSecondsAfterTheLastRequestExceptThosePlaying) {
    Start();
    for (const char* k : {"animals_Panda_NameCN", "music_a", "music_b", "voice"}) ASSERT_TRUE(LoadClip(k));
    playing = {"music_a", "", "voice"};
    Signals::Get<DelayedRequestToUnloadUnusedAudioClipAssetsSignal>().Dispatch();
    // The second signal comes 6 s after the first. If the first wait still counted, it would end 4
    // s into the 9.9 s stepped next, and the unused clips would be gone too early.
    Eng().StepFrames(60, 0.1f);  // 6 s
    Signals::Get<DelayedRequestToUnloadUnusedAudioClipAssetsSignal>().Dispatch();
    Eng().StepFrames(99, 0.1f);  // 9.9 s after the second request
    EXPECT_EQ(manager->allLoadedClipOps.size(), 4u) << "the first request's wait was replaced";
    // Two more steps bring the time since the second signal to 10.1 s, just past the wait.
    Eng().StepFrames(2, 0.1f);
    // The two clips that are not playing have gone; a playing clip is matched by its key in the
    // list set above.
    EXPECT_EQ(manager->allLoadedClipOps.size(), 2u);
    EXPECT_TRUE(manager->FindLoadedAudioClip("music_a"));
    EXPECT_TRUE(manager->FindLoadedAudioClip("voice"));
    EXPECT_EQ(Delivery().ReferenceCount("music_b", AssetType::AudioClip), 0);
    EXPECT_FALSE(manager->unloadAudioClipAssetsRoutine.IsRunning());
    Eng().StepFrames(200, 0.1f);
    EXPECT_EQ(manager->allLoadedClipOps.size(), 2u) << "one release per wait";
}

TEST_F(AssetManagerTest, ThemeChangesReleaseTheSkinsOfOtherThemesButNeverTheKnowledgeSkin) {
    Start();
    struct Row {
        eEarthTheme theme;
        bool geography, history, primordial;
    } rows[] = {
        {eEarthTheme::KnowledgeEarth, false, false, false},
        {eEarthTheme::GeographyEarth, true, false, false},
        {eEarthTheme::HistoryEarth, false, true, false},
        {eEarthTheme::PrimordialEarth, false, false, true},
        {eEarthTheme::None, true, true, true},
    };
    for (const Row& row : rows) {
        // The previous row has released skins, so they are loaded again before each theme change.
        LoadAllSkins();
        // No frame follows the signal, so the release has to happen while it is being dispatched.
        Signals::Get<ThemeChangeBeganSignal>().Dispatch(row.theme);
        const int theme = static_cast<int>(row.theme);
        // Thirty materials are three pairs, satellite, night and water, and twelve months in two
        // halves: 6 + 24. The twelve primordial ones are six maps of two halves each.
        EXPECT_EQ(Loaded(manager->geographyThemeEarthMapMaterials).size(), row.geography ? 30u : 0u) << theme;
        EXPECT_EQ(Loaded(manager->historyThemeEarthMapMaterials).size(), row.history ? 2u : 0u) << theme;
        EXPECT_EQ(Loaded(manager->primordialThemeEarthMapMaterials).size(), row.primordial ? 12u : 0u) << theme;
        EXPECT_TRUE(manager->earthSkinMaterials.earthKnowledgeMapMaterial_L.IsValid()) << theme;
        // The skin for devices without A8 is kept as well, since it takes the place of the
        // knowledge skin there.
        EXPECT_TRUE(manager->earthSkinMaterials.nonA8EarthSatelliteMapMaterial_R.IsValid()) << theme;
    }
    EXPECT_EQ(manager->geographyThemeEarthMapMaterials.front()->AssetGUID(), "satellite_L");
    EXPECT_EQ(manager->geographyThemeEarthMapMaterials[6]->AssetGUID(), "month0_L") << "months follow the water skin";
    EXPECT_EQ(manager->geographyThemeEarthMapMaterials[18]->AssetGUID(), "month0_R") << "all left months, then all right ones";
}

TEST_F(AssetManagerTest, MapMaterialsArePickedByMapAndIndex) {
    Start();
    // The index matters only for maps that come in a series: months take 0 to 11 and primordial
    // maps 0 to 5, and an index outside hands over nothing. Satellite with index 3 still gives its
    // single pair. The map types can be combined as flags, but a combination matches no map.
    struct Row {
        const char* name;
        eEarthMapType map;
        int index;
        std::vector<std::string> handed;
    } rows[] = {
        {"knowledge", eEarthMapType::KnowledgeMap, 0, {"L:knowledge_L", "R:knowledge_R"}},
        {"political uses the satellite pair", eEarthMapType::PoliticalMap, 0, {"L:satellite_L", "R:satellite_R"}},
        {"satellite", eEarthMapType::SatelliteMap, 3, {"L:satellite_L", "R:satellite_R"}},
        {"night", eEarthMapType::NightViewMap, 0, {"L:night_L", "R:night_R"}},
        {"water", eEarthMapType::WaterMap, 0, {"L:water_L", "R:water_R"}},
        {"month 12", eEarthMapType::TweleveMonthsMap, 11, {"L:month11_L", "R:month11_R"}},
        {"month index 12", eEarthMapType::TweleveMonthsMap, 12, {}},
        {"month index -1", eEarthMapType::TweleveMonthsMap, -1, {}},
        {"history", eEarthMapType::HistoryMap, 0, {"L:history_L", "R:history_R"}},
        {"middle jurassic", eEarthMapType::PrimordialEarthMap, 2, {"L:epoch2_L", "R:epoch2_R"}},
        {"primordial index 6", eEarthMapType::PrimordialEarthMap, 6, {}},
        {"no map", eEarthMapType::None, 0, {}},
        {"two flags at once", eEarthMapType::NightViewMap | eEarthMapType::WaterMap, 0, {}},
    };
    for (const Row& row : rows) {
        handedOver.clear();
        manager->LoadEarthMapMaterial(row.map, row.index, HandOver(), nullptr);
        Frame(2);
        EXPECT_EQ(handedOver, row.handed) << row.name;
    }
    // A loaded pair is handed over at once, left first.
    handedOver.clear();
    // The night pair was loaded by a row above, and no frame is stepped here, so both halves must
    // arrive within the call.
    manager->LoadEarthMapMaterial(eEarthMapType::NightViewMap, 0, HandOver(), nullptr);
    EXPECT_EQ(handedOver, (std::vector<std::string>{"L:night_L", "R:night_R"}));
}

TEST_F(AssetManagerTest, KnowledgeSkinFollowsTheDeviceAndAMissingHalfLoadsNothing) {
    Start();
    // The flag is static and outlives the test object, so it matters that it is set back to true
    // further down.
    ZelDeviceManager::HasA8 = false;
    EXPECT_EQ(manager->GetKnowledgeMapMaterial_L().AssetGUID(), "nonA8_L");
    EXPECT_FALSE(manager->HasLoadedDefaultEarthSkinMaterials());
    manager->LoadEarthMapMaterial(eEarthMapType::KnowledgeMap, 0, HandOver(), nullptr);
    Frame(2);
    EXPECT_EQ(handedOver, (std::vector<std::string>{"L:nonA8_L", "R:nonA8_R"}));
    EXPECT_TRUE(manager->HasLoadedDefaultEarthSkinMaterials());
    ZelDeviceManager::HasA8 = true;
    EXPECT_FALSE(manager->HasLoadedDefaultEarthSkinMaterials()) << "the capable skin is not loaded yet";

    handedOver.clear();
    // An empty reference stands for the missing right half. The left half could be loaded, but a
    // half alone is of no use, so it must not be requested either.
    manager->earthSkinMaterials.earthWaterMapMaterial_R = AssetReferenceMaterial();
    manager->LoadEarthMapMaterial(eEarthMapType::WaterMap, 0, HandOver(), nullptr);
    Frame(2);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_FALSE(manager->earthSkinMaterials.earthWaterMapMaterial_L.IsValid());
}

TEST_F(AssetManagerTest, SpritesAreReusedByKeyAndFailuresAreHandedOver) {
    Start();
    int calls = 0;
    // The same counter also serves the empty reference at the end, so its final 0 covers both
    // cases.
    manager->LoadSpriteAsset("", [&](const AssetHandle<Sprite>&) { ++calls; });
    Frame(2);
    EXPECT_EQ(calls, 0) << "the empty key never calls the action";

    AssetHandle<Sprite> first, second, joined;
    manager->LoadSpriteAsset("pic_a", [&](const AssetHandle<Sprite>& h) { first = h; });
    // Requested before a frame has passed, while the first load is still unfinished.
    manager->LoadSpriteAsset("pic_a", [&](const AssetHandle<Sprite>& h) { joined = h; });
    Frame(2);
    ASSERT_TRUE(first.Succeeded());
    EXPECT_EQ(joined, first) << "a second request while the first is on its way joins it";
    manager->LoadSpriteAsset("pic_a", [&](const AssetHandle<Sprite>& h) { second = h; });
    EXPECT_EQ(second, first) << "a completed key answers at once with the same handle";
    EXPECT_EQ(Delivery().LoadsStarted(), 1);
    // Three requests leave a single reference, which belongs to the manager's record; the callers
    // receive the same handle and add no count of their own.
    EXPECT_EQ(Delivery().ReferenceCount("pic_a", AssetType::Sprite), 1);

    AssetHandle<Sprite> bad;
    manager->LoadSpriteAsset("pic_damaged", [&](const AssetHandle<Sprite>& h) { bad = h; });
    Frame(2);
    // Sprites differ from clips and atlases here: the action receives the failed handle and must
    // look at its status before using the result.
    EXPECT_EQ(bad.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(manager->loadedSprites.count("pic_damaged"), 1u) << "a failed load is recorded and handed over";

    AssetReferenceSprite ref("pic_b");
    AssetHandle<Sprite> byRef;
    manager->LoadSpriteAsset(ref, [&](const AssetHandle<Sprite>& h) { byRef = h; });
    manager->LoadSpriteAsset(AssetReferenceSprite(), [&](const AssetHandle<Sprite>&) { ++calls; });
    Frame(2);
    EXPECT_TRUE(byRef.Succeeded());
    EXPECT_EQ(calls, 0);
}

TEST_F(AssetManagerTest, UnloadingSpritesKeepsExcludedOnesRecordedSoTheyAreReleasedLater) {
    Start();
    manager->LoadSpriteAsset("pic_a", nullptr);
    manager->LoadSpriteAsset("pic_b", nullptr);
    Frame(2);
    // The list names what to keep. The kept sprite must stay in the table, because the second call
    // can release only what is still recorded.
    manager->UnloadAllLoadedSpriteAssets({"pic_b"});
    EXPECT_EQ(Delivery().ReferenceCount("pic_a", AssetType::Sprite), 0);
    EXPECT_EQ(Delivery().ReferenceCount("pic_b", AssetType::Sprite), 1);
    EXPECT_EQ(manager->loadedSprites.count("pic_b"), 1u);
    manager->UnloadAllLoadedSpriteAssets();
    EXPECT_EQ(Delivery().LoadedAssetCount(), 0u) << "no sprite is left without an owner";
    EXPECT_TRUE(manager->loadedSprites.empty());
}

TEST_F(AssetManagerTest, AtlasesAndReadableCopies) {
    Start();
    AssetReferenceAtlas icons("icons");
    AssetHandle<SpriteAtlas> got, again;
    manager->LoadSpriteAtlasAsset(icons, [&](const AssetHandle<SpriteAtlas>& h) { got = h; });
    Frame(2);
    ASSERT_TRUE(got.Succeeded());
    EXPECT_EQ(got.Result()->GetSprite("a")->Rect().width, 2);
    // The atlas is already loaded, so the handle is expected without stepping a frame.
    manager->LoadSpriteAtlasAsset(icons, [&](const AssetHandle<SpriteAtlas>& h) { again = h; });
    EXPECT_EQ(again, got);
    int calls = 0;
    AssetReferenceAtlas missing("no_atlas");
    manager->LoadSpriteAtlasAsset(missing, [&](const AssetHandle<SpriteAtlas>&) { ++calls; });
    Frame(2);
    EXPECT_EQ(calls, 0) << "a failed atlas load calls nothing";
    // The failed atlas leaves no record.
    EXPECT_EQ(manager->loadedSpriteAtlases.count("no_atlas"), 0u);
    manager->UnloadAllLoadedSpriteAtlasAssets();
    // The load is held by the caller's own reference object, so unloading through the manager
    // makes that object invalid as well.
    EXPECT_FALSE(icons.IsValid());
    EXPECT_EQ(Delivery().LoadedAssetCount(), 0u);

    auto red = std::make_shared<Texture>(2, 2, false);
    auto blue = std::make_shared<Texture>(3, 3, false);
    auto copy = manager->CreateReadableTexture("piece", red);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsReadable());
    // The key alone decides: blue is a different texture of 3 by 3, yet the copy made from red
    // comes back. A caller with new content needs a new key or has to unload first.
    EXPECT_EQ(manager->CreateReadableTexture("piece", blue), copy) << "a used key answers the first copy";
    manager->UnloadReadableTextures();
    // The old copy is still held by the local pointer, so its address cannot be reused and unequal
    // pointers prove that a new copy was made.
    EXPECT_NE(manager->CreateReadableTexture("piece", blue), copy);
}

TEST_F(AssetManagerTest, AnyAssetLoadsForItsCallerAndTheManagerReleasesWhatItRecordedWhenItGoes) {
    Start();
    AssetHandle<TextAsset> text;
    // This load is not recorded by the manager. The returned handle belongs to the caller, who has
    // to release it, unlike the sprite and the clip requested next.
    auto owned = manager->LoadAssetAsync<TextAsset>("border_text", [&](const AssetHandle<TextAsset>& h) { text = h; });
    manager->LoadSpriteAsset("pic_a", nullptr);
    LoadClip("voice");
    for (auto* r : manager->earthSkinMaterials.All()) r->LoadAssetAsync();
    Frame(2);
    ASSERT_TRUE(text.Succeeded());
    EXPECT_EQ(owned, text);
    // Destroying the object has to release the recorded clip and sprite as well as the skins,
    // which were loaded through the manager's references. The frame afterwards lets the
    // destruction take effect.
    Objects::Destroy(&manager->GetGameObject());
    Frame();
    EXPECT_EQ(Delivery().LoadedAssetCount(), 1u) << "only the caller's own handle is left";
    owned.Release();
    EXPECT_EQ(Delivery().LoadedAssetCount(), 0u);
}

TEST_F(AssetManagerTest, ASecondManagerDestroysItselfAndLeavesTheFirstAlone) {
    auto* first = Start();
    GameObject* other = Objects::Create("Other");
    // The weak reference becomes empty once the object is destroyed, which shows that the whole
    // object goes and not just the added component.
    WeakRef<GameObject> weak(other);
    other->AddComponent<ZelAddressableManager>();
    EXPECT_EQ(ZelAddressableManager::Instance, first);
    // The second manager is still there until this frame has passed, so the instance is checked
    // both before and after it: neither its arrival nor its removal may change the first.
    Frame();
    EXPECT_FALSE(weak);
    EXPECT_EQ(ZelAddressableManager::Instance, first);
}
