// The bundled sample's split into packaged and remote content, over the generated narration and
// content host (made by the zel_sample_content build step into the build folder).

#include <gtest/gtest.h>

#include <filesystem>

#include "content/ZelAddressableManager.h"
#include "content/ZelEarthMapMaterialReferences.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/assets/AssetDelivery.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/Waiting.h"

using namespace zel;
using namespace zel::engine;
namespace fs = std::filesystem;

namespace {

// Runs the real delivery over the sample data and the generated content host. Each test gets a
// fresh cache folder, so a download size of 0 means packaged content and not a pack left by an
// earlier test.
class SampleContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host exists only after the sample content step, so without it the tests are skipped
        // and do not fail. TearDown still runs then, with delivery null, which its reset accepts.
        if (!fs::exists(generated / "ContentHost/catalog.json"))
            GTEST_SKIP() << "the sample content host is not generated (build with ZEL_SAMPLE_CONTENT=ON)";
        MainThreadQueue::Get().Clear();
        Log::SetEchoEnabled(false);
        AssetDeliveryConfig c;
        c.packagedPath = data;
        c.generatedPath = generated;
        c.cachePath = cache / "ContentCache";
        c.contentHost = "ContentHost";
        delivery = std::make_unique<AssetDelivery>(c);
        // The catalogue must be in place before a test asks for sizes or remote keys: first the
        // check, then the update with what the check found. Both are asserted, so no test body
        // runs on a delivery that is half set up.
        auto check = Wait(delivery->CheckForCatalogUpdates());
        ASSERT_TRUE(check.Succeeded()) << check.Error();
        ASSERT_TRUE(Wait(delivery->UpdateCatalogs(*check.Result())).Succeeded());
    }
    void TearDown() override {
        // The delivery goes first, so that anything it may still post while it is destroyed is
        // cleared with the queue.
        delivery.reset();
        MainThreadQueue::Get().Clear();
        Log::SetEchoEnabled(true);
    }
    // Pumps until the handle is done. If the wait runs out, the expectation fails and the
    // unfinished handle is returned, so callers still check Succeeded.
    template <class T>
    AssetHandle<T> Wait(AssetHandle<T> h) {
        EXPECT_TRUE(engine::testing::PumpUntil([&] { return h.IsDone(); }));
        return h;
    }
    // Gives what is still to be downloaded for a key or a label: 0 when nothing is, and -1 when
    // the query failed, so that a failure cannot pass for packaged content.
    std::int64_t Size(const std::string& keyOrLabel) {
        auto h = Wait(delivery->GetDownloadSize(keyOrLabel));
        return h.Succeeded() ? *h.Result() : -1;
    }

    fs::path data = fs::path(ZEL_SOURCE_DIR) / "data";
    // The sample's spoken clips and content host, made by this build.
    fs::path generated = DefaultGeneratedPath();
    engine::testing::TempFolder cache;
    std::unique_ptr<AssetDelivery> delivery;
};

}  // namespace

TEST_F(SampleContentTest, EachOfTheSevenLabelsHasARemotePack) {
    ZelAddressableManager labels;
    // A size above 0 rules out both a failed query and a label that needs no download.
    for (const auto& label : labels.remoteAssetsLabels) EXPECT_GT(Size(label), 0) << label;
}

TEST_F(SampleContentTest, SkinsOfTheKnowledgeAndHistoryThemesArePackagedTheOthersRemote) {
    auto text = files::ReadAll(data / "Editor/EarthSkinMaterials.json");
    ASSERT_TRUE(text);
    std::vector<std::string> warnings;
    auto skins = ZelEarthMapMaterialReferences::FromJsonText(*text, &warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(skins.twelveMonthsMapMaterials_L.size(), 12u);
    for (auto* ref : skins.All()) EXPECT_TRUE(delivery->Exists(ref->AssetGUID(), AssetType::Material)) << ref->AssetGUID();
    // These three must need no download. The expected 0 also demands that the query succeeds, as a
    // failed one gives -1.
    for (auto* ref : {&skins.earthKnowledgeMapMaterial_L, &skins.nonA8EarthSatelliteMapMaterial_R, &skins.historicalEarthMapMaterial_L})
        EXPECT_EQ(Size(ref->AssetGUID()), 0) << ref->AssetGUID();
    // The size asked for one skin is that of its whole pack, so equal sizes tie the skin to the
    // label whose pack holds it.
    EXPECT_EQ(Size(skins.earthNightMapMaterial_L.AssetGUID()), Size(ZelAddressableManager::kRemoteAssetLabel_geoMapMaterials));
    EXPECT_EQ(Size(skins.primordialEarthMapMaterials.LateCretaceousMapMaterial_R.AssetGUID()),
              Size(ZelAddressableManager::kRemoteAssetLabel_dinosaurMapMaterials));
    // Loaded with no download before it, which works because this skin is packaged.
    auto knowledge = Wait(delivery->LoadAsset<Material>(skins.earthKnowledgeMapMaterial_L.AssetGUID()));
    ASSERT_TRUE(knowledge.Succeeded()) << knowledge.Error();
    EXPECT_GT(knowledge.Result()->MainTexture()->Width(), 0);
}

TEST_F(SampleContentTest, CountriesSpeakFromThePackagedClipsAndPlacesFromTheirPacks) {
    // A null label stands for a packaged clip with an expected size of 0. Otherwise the size must
    // equal that of the label's pack.
    struct Row {
        const char* key;
        const char* label;
    } rows[] = {
        {"flags_China_NameCN", nullptr},
        {"flags_China_DescriptionEN", nullptr},
        {"animals_GiantPanda_DescriptionCN", ZelAddressableManager::kRemoteAssetLabel_knowledgePlacesAssets},
        {"geoplaces_TibetanPlateau_NameCN", ZelAddressableManager::kRemoteAssetLabel_geoPlacesAssets},
        {"historicalplaces_ZhengHeVoyages2_videodescriptionCN", ZelAddressableManager::kRemoteAssetLabel_historicalPlaceItemAssets},
        {"dinoplaces_Tyrannosaurus_NameEN", ZelAddressableManager::kRemoteAssetLabel_dinosaurPlaceItemAssets},
        {"prmdmapevt_TriassicJurassicExtinction_DescriptionCN", ZelAddressableManager::kRemoteAssetLabel_primordialMapEventAssets},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(delivery->Exists(row.key, AssetType::AudioClip)) << row.key;
        EXPECT_EQ(Size(row.key), row.label ? Size(row.label) : 0) << row.key;
    }
    auto clip = Wait(delivery->LoadAsset<AudioClip>("flags_China_DescriptionCN"));
    ASSERT_TRUE(clip.Succeeded()) << clip.Error();
    EXPECT_GT(clip.Result()->Length(), 2.0f) << "a spoken description, not a placeholder";
    // A key that was never made must be reported as absent, or the Exists checks above would prove
    // nothing.
    EXPECT_FALSE(delivery->Exists("flags_China_DescriptionCN_missing", AssetType::AudioClip));
    EXPECT_FALSE(delivery->Exists("geoplaces_TibetanPlateau_DescriptionEN", AssetType::AudioClip)) << "geography places have no English description clip";
}

TEST_F(SampleContentTest, ContentPicturesOfPlacesAreRemoteAndDinosaurMarkersPackaged) {
    EXPECT_GT(Size("knowplace_GiantPanda_image"), 0);
    EXPECT_EQ(Size("dinoplace_Tyrannosaurus_marker"), 0);
    EXPECT_GT(Size("dinoplace_Tyrannosaurus_image"), 0);
    // The marker needs no download, while the picture needs its pack. Once the pack is fetched by
    // its label, the picture loads by its own key.
    auto download = Wait(delivery->DownloadDependencies({ZelAddressableManager::kRemoteAssetLabel_dinosaurPlaceItemAssets}));
    ASSERT_TRUE(download.Succeeded()) << download.Error();
    auto picture = Wait(delivery->LoadAsset<Sprite>("dinoplace_Tyrannosaurus_image"));
    ASSERT_TRUE(picture.Succeeded()) << picture.Error();
    EXPECT_GT(picture.Result()->Rect().width, 0);
}
