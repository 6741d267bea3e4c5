/*
 * Exercises AssetDelivery against content written to temporary folders, with remote packs served
 * by a local HTTP server or straight from a folder. The fixture writes the packaged files and
 * their catalogue, and BuildHost adds a host with two packs. Loads finish while the main thread
 * queue is pumped, so tests start work, pump or Wait, and then look at the handle. Remote keys are
 * unknown until UpdateCatalogue has run or a cached catalogue is there. Systems made in one test
 * share a cache folder unless the test sets another, which is how the restart cases work.
 */
#include "engine/assets/AssetDelivery.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/ContentHostBuilder.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sha256.h"
#include "engine/core/Files.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestMedia.h"
#include "engine/testing/Waiting.h"

using namespace zel::engine;
using zel::engine::testing::HttpFault;
using zel::engine::testing::LocalHttpServer;
using zel::engine::testing::MakePng;
using zel::engine::testing::MakeWav;
using zel::engine::testing::PumpUntil;
using zel::engine::testing::TempFolder;
using Fault = HttpFault;

namespace {

void Pump() { MainThreadQueue::Get().Pump(); }

// GoogleTest builds a new fixture for each test, so the folders and the catalogue start afresh,
// while the main thread queue and the log echo are process-wide and have to be reset by SetUp and
// TearDown.
class AssetDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is reached through a global Get(), so work left by an earlier test could
        // otherwise run inside this one.
        MainThreadQueue::Get().Clear();
        Log::SetEchoEnabled(false);
        // Width and height differ here, so a test that reads 4 and 2 back would notice them being
        // swapped.
        packaged.Write("Pictures/flag.png", MakePng(4, 2, Color(1, 0, 0, 1)));
        packaged.Write("Pictures/atlas.png", MakePng(8, 8, Color(0, 1, 0, 1)));
        packaged.Write("Sounds/hello.wav", MakeWav(1.25f));
        packaged.Write("Materials/globe_L.json",
                       R"({"shader": "Earth", "textures": {"_MainTex": "Pictures/flag.png"}, "floats": {"_Zoom": 0.5}, "color": [1, 1, 1, 0.5]})");
        // The sprite named outside starts at 6 and is 4 wide, so it would reach 10 in a texture of
        // 8; the atlas is expected to hold the other two.
        packaged.Write("Atlases/icons.json",
                       R"({"texture": "Pictures/atlas.png", "sprites": [{"name": "a", "rect": [0, 0, 4, 4]}, {"name": "b", "rect": [4, 4, 4, 4]},
                           {"name": "outside", "rect": [6, 6, 4, 4]}]})");
        // The literal is split because a hex escape takes in every hex digit that follows: without
        // the break, the 1 of the text would become part of the last byte mark escape.
        packaged.Write("Text/borders.txt", "\xEF\xBB\xBF" "1:2");
        packaged.Write("Skins/night_R.jpg", image::EncodeJpeg(Texture(8, 4)));
        packaged.Write("Narration/flags_CN_NameCN.wav", MakeWav(0.5f));
        // Some entries are there for special cases: globe_L can also be found by its id, night_R
        // is a material whose file is a picture, and broken calls a text file a sprite. The folder
        // entry lists no keys; its files are found by their name without the extension, as
        // flags_CN_NameCN is.
        packaged.Write("AssetCatalog.json", R"({
          "assets": [
            {"key": "flag", "type": "sprite", "path": "Pictures/flag.png", "labels": ["flags"]},
            {"key": "hello", "type": "audio", "path": "Sounds/hello.wav"},
            {"key": "globe_L", "id": "guid-globe-L", "type": "material", "path": "Materials/globe_L.json", "labels": ["skins"]},
            {"key": "icons", "type": "atlas", "path": "Atlases/icons.json"},
            {"key": "night_R", "type": "material", "path": "Skins/night_R.jpg"},
            {"key": "borders", "type": "text", "path": "Text/borders.txt"},
            {"key": "broken", "type": "sprite", "path": "Text/borders.txt"}
          ],
          "folders": [{"folder": "Narration", "type": "audio", "extension": ".wav", "labels": ["voices"]}]})");
    }
    void TearDown() override {
        MainThreadQueue::Get().Clear();
        Log::SetEchoEnabled(true);
    }

    // An empty host means packaged content alone. The cache path is the same on each call, so a
    // second system made from this in one test finds what the first one stored.
    AssetDeliveryConfig Config(const std::string& host = {}) {
        AssetDeliveryConfig c;
        c.packagedPath = packaged.Path();
        c.cachePath = data / "ContentCache";
        c.contentHost = host;
        return c;
    }

    // Two remote packs: knowledge pictures and narration, and the geography skins.
    void BuildHost(const std::string& pictureColour = "red", const std::filesystem::path& folder = {}) {
        // Any colour name but red gives blue. The colour goes into the knowledge pack alone, so
        // building again with another one changes that pack and leaves the geography pack as it
        // was.
        ContentHostBuilder b;
        Color c = pictureColour == "red" ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1);
        // The name in braces stands for the whole pack: tests pass it to size, download and clear
        // calls in place of the keys inside.
        b.AddPack("knowledge", {"knowledgePlacesAssets"})
            .Add({"knowplace_Panda_image", "sprite", "pictures/panda.png", {}, {}}, MakePng(16, 16, c))
            .Add({"animals_Panda_NameCN", "audio", "narration/animals_Panda_NameCN.wav", {}, {}}, MakeWav(2.0f))
            .AddEntry("filler.bin", std::string(200000, 'f'));
        // The night picture is added as a plain entry without a key; the material reaches it by
        // its path within the pack.
        b.AddPack("geo", {"geoMapMaterials"})
            .Add({"earthNightMap_L", "material", "materials/night_L.json", {}, "guid-night-L"},
                 R"({"textures": {"_MainTex": "textures/night.png"}, "floats": {"_Alpha": 1}})")
            .AddEntry("textures/night.png", MakePng(8, 4, Color(0, 0, 0, 1)))
            .AddEntry("filler.bin", std::string(100000, 'g'));
        std::string error;
        // A failed ASSERT leaves this helper but not the test that called it, so the test runs on
        // and may report further failures.
        ASSERT_TRUE(b.WriteTo(folder.empty() ? host.Path() : folder, &error)) << error;
    }

    // The pack's size on disk, which is the number GetDownloadSize is expected to give for a pack
    // that is not cached.
    std::int64_t PackSize(const std::string& name, const std::filesystem::path& folder = {}) {
        return static_cast<std::int64_t>(std::filesystem::file_size((folder.empty() ? host.Path() : folder) / ("packs/" + name + ".pack")));
    }

    template <class T>
    AssetHandle<T> Wait(AssetHandle<T> h) {
        // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return
        // void. A timeout is therefore recorded and the unfinished handle still comes back to the
        // caller.
        EXPECT_TRUE(PumpUntil([&] { return h.IsDone(); }));
        return h;
    }

    // Brings the remote catalogue in.
    void UpdateCatalogue(AssetDelivery& d) {
        auto check = Wait(d.CheckForCatalogUpdates());
        ASSERT_TRUE(check.Succeeded()) << check.Error();
        // Exactly one update must be on offer, so calling this helper while the catalogue is
        // already current fails the test. Cases that expect no change call CheckForCatalogUpdates
        // themselves.
        ASSERT_EQ(*check.Result(), std::vector<std::string>{AssetDelivery::kRemoteCatalogId});
        auto update = Wait(d.UpdateCatalogs(*check.Result()));
        ASSERT_TRUE(update.Succeeded()) << update.Error();
    }

    // Gives -1 when the size cannot be told, which keeps that apart from 0, nothing left to
    // download. The number is copied out before the handle that owns the result is released.
    std::int64_t SizeOf(AssetDelivery& d, const std::vector<std::string>& keys) {
        auto h = Wait(d.GetDownloadSize(keys));
        std::int64_t v = h.Succeeded() ? *h.Result() : -1;
        h.Release();
        return v;
    }

    TempFolder packaged, data, host;
};

}  // namespace

// Starts seven loads before a single Pump, including flag both as a sprite and as a texture, so
// the types are also shown not to disturb one another under one key.
TEST_F(AssetDeliveryTest, PackagedAssetsOfEveryTypeLoadByKeyInALaterPump) {
    AssetDelivery d(Config());
    auto sprite = d.LoadAsset<Sprite>("flag");
    auto clip = d.LoadAsset<AudioClip>("hello");
    auto material = d.LoadAsset<Material>("globe_L");
    auto atlas = d.LoadAsset<SpriteAtlas>("icons");
    auto text = d.LoadAsset<TextAsset>("borders");
    auto texture = d.LoadAsset<Texture>("flag");
    auto skin = d.LoadAsset<Material>("night_R");
    EXPECT_FALSE(sprite.IsDone()) << "nothing completes inside the call that starts it";
    Pump();
    for (bool done : {sprite.IsDone(), clip.IsDone(), material.IsDone(), atlas.IsDone(), text.IsDone(), texture.IsDone()}) EXPECT_TRUE(done);

    ASSERT_TRUE(sprite.Succeeded()) << sprite.Error();
    EXPECT_EQ(sprite.Result()->GetTexture()->Width(), 4);
    // A sprite made from a plain picture covers all of it, here 4 by 2 pixels.
    EXPECT_EQ(sprite.Result()->Rect(), (PixelRect{0, 0, 4, 2}));
    EXPECT_FALSE(sprite.Result()->GetTexture()->IsReadable());
    EXPECT_EQ(sprite.Result()->name, "flag");
    ASSERT_TRUE(clip.Succeeded());
    EXPECT_NEAR(clip.Result()->Length(), 1.25f, 1e-3);
    ASSERT_TRUE(material.Succeeded()) << material.Error();
    EXPECT_EQ(material.Result()->shader, "Earth");
    EXPECT_FLOAT_EQ(material.Result()->GetFloat("_Zoom"), 0.5f);
    EXPECT_FLOAT_EQ(material.Result()->color.a, 0.5f);
    ASSERT_TRUE(material.Result()->MainTexture());
    EXPECT_EQ(material.Result()->MainTexture()->Width(), 4);
    ASSERT_TRUE(atlas.Succeeded());
    EXPECT_EQ(atlas.Result()->SpriteCount(), 2u) << "a sprite outside its texture is left out";
    EXPECT_EQ(atlas.Result()->GetSprite("b")->Rect(), (PixelRect{4, 4, 4, 4}));
    ASSERT_TRUE(text.Succeeded());
    EXPECT_EQ(text.Result()->Text(), "1:2");
    ASSERT_TRUE(texture.Succeeded());
    EXPECT_EQ(texture.Result()->Height(), 2);
    ASSERT_TRUE(skin.Succeeded()) << skin.Error();
    EXPECT_EQ(skin.Result()->name, "night_R") << "a picture as material file shows that picture";
    EXPECT_EQ(skin.Result()->MainTexture()->Width(), 8);
}

// Existence is asked per key and type. A failed load has to name what the caller can act on: the
// key when nothing is found under it, the file's path when the file does not decode.
TEST_F(AssetDeliveryTest, UnknownKeysAndDamagedFilesFailWithAReason) {
    AssetDelivery d(Config());
    EXPECT_TRUE(d.Exists("flag", AssetType::Sprite));
    EXPECT_TRUE(d.Exists("flag", AssetType::Texture)) << "a picture serves as texture and as sprite";
    EXPECT_FALSE(d.Exists("flag", AssetType::AudioClip));
    EXPECT_TRUE(d.Exists("guid-globe-L", AssetType::Material)) << "asset identifiers locate too";
    EXPECT_TRUE(d.Exists("flags_CN_NameCN", AssetType::AudioClip));
    EXPECT_FALSE(d.Exists("flags_XX_NameCN", AssetType::AudioClip));

    auto missing = Wait(d.LoadAsset<AudioClip>("flags_XX_NameCN"));
    EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(missing.Error().find("flags_XX_NameCN"), std::string::npos);
    EXPECT_FALSE(missing.Result());
    auto broken = Wait(d.LoadAsset<Sprite>("broken"));
    EXPECT_EQ(broken.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(broken.Error().find("Text/borders.txt"), std::string::npos);
    // Both failed handles are still held here, so this shows that a failed load leaves nothing
    // counted as loaded.
    EXPECT_EQ(d.LoadedAssetCount(), 0u);
}

// Follows the reference count of one key. Three loads less the early release leave 2, and the
// later load makes 3. Releasing a twice takes off one, back to 2, and releasing b and later brings
// it to 0, which unloads the sprite. The load after that is the second one started.
TEST_F(AssetDeliveryTest, LoadsOfOneKeyShareOneDecodeAndEveryReleaseCounts) {
    AssetDelivery d(Config());
    auto a = d.LoadAsset<Sprite>("flag");
    auto b = d.LoadAsset<Sprite>("flag");
    auto early = d.LoadAsset<Sprite>("flag");
    early.Release();  // given back before it completed
    Pump();
    EXPECT_EQ(d.LoadsStarted(), 1);
    ASSERT_TRUE(a.Succeeded() && b.Succeeded());
    EXPECT_EQ(a.Result(), b.Result());
    EXPECT_FALSE(early.IsValid());
    EXPECT_EQ(d.ReferenceCount("flag", AssetType::Sprite), 2);

    auto later = Wait(d.LoadAsset<Sprite>("flag"));
    EXPECT_EQ(later.Result(), a.Result()) << "a loaded asset is handed out again, not decoded again";
    EXPECT_EQ(d.LoadsStarted(), 1);
    a.Release();
    a.Release();
    EXPECT_EQ(d.ReferenceCount("flag", AssetType::Sprite), 2) << "a second release of one handle does nothing";
    b.Release();
    later.Release();
    EXPECT_EQ(d.LoadedAssetCount(), 0u);
    auto again = Wait(d.LoadAsset<Sprite>("flag"));
    EXPECT_EQ(d.LoadsStarted(), 2) << "after the last release the asset is loaded anew";
}

// One callback is added before the load is done, one after it and one after the release. The count
// goes 0, 1, 2 and stays at 2; the second Pump shows that a finished load does not report again.
TEST_F(AssetDeliveryTest, CompletionCallbacksRunOnceAndAtOnceWhenAlreadyDone) {
    AssetDelivery d(Config());
    auto h = d.LoadAsset<AudioClip>("hello");
    int calls = 0;
    h.Completed([&](const AssetHandle<AudioClip>& done) {
        ++calls;
        EXPECT_TRUE(done.Succeeded());
    });
    Pump();
    Pump();
    EXPECT_EQ(calls, 1);
    h.Completed([&](const AssetHandle<AudioClip>&) { ++calls; });
    EXPECT_EQ(calls, 2);
    h.Release();
    h.Completed([&](const AssetHandle<AudioClip>&) { ++calls; });
    EXPECT_EQ(calls, 2) << "a released handle calls nothing";
}

// The label sits on the folder entry of the catalogue, so it reaches a file that has no entry of
// its own. The handle stands for the whole list, and one release of it gives back the assets it
// loaded.
TEST_F(AssetDeliveryTest, LabelsLoadEveryAssetUnderThem) {
    AssetDelivery d(Config());
    auto voices = Wait(d.LoadAssets<AudioClip>("voices"));
    ASSERT_TRUE(voices.Succeeded()) << voices.Error();
    ASSERT_EQ(voices.Result()->size(), 1u);
    EXPECT_FLOAT_EQ(voices.Result()->front()->Length(), 0.5f);
    EXPECT_EQ(d.LoadedAssetCount(), 1u);
    voices.Release();
    EXPECT_EQ(d.LoadedAssetCount(), 0u);
    // An unknown label is a failure, not an empty list.
    EXPECT_FALSE(Wait(d.LoadAssets<AudioClip>("no-such-label")).Succeeded());
}

// The reference is never given d, yet its load is counted there: it goes through the system that
// currently exists. Repeated calls give the same handle, so one ReleaseAsset is enough to unload.
TEST_F(AssetDeliveryTest, TypedReferencesKeepOneLoad) {
    AssetDelivery d(Config());
    AssetReferenceT<Material> ref("guid-globe-L");
    auto first = ref.LoadAssetAsync();
    auto second = ref.LoadAssetAsync();
    EXPECT_EQ(first, second);
    Wait(first);
    ASSERT_TRUE(ref.Asset());
    EXPECT_EQ(ref.Asset()->name, "globe_L");
    EXPECT_EQ(d.LoadsStarted(), 1);
    ref.ReleaseAsset();
    EXPECT_FALSE(ref.IsValid());
    EXPECT_EQ(d.LoadedAssetCount(), 0u);

    // A reference without a key still gives back a handle, which ends as failed, so callers can
    // treat it like any other load.
    AssetReferenceT<Material> empty;
    EXPECT_FALSE(empty.RuntimeKeyIsValid());
    EXPECT_EQ(Wait(empty.LoadAssetAsync()).Status(), AsyncOperationStatus::Failed);
}

// Generated content (spoken clips, the sample content host) lies in the build's folder: a packaged
// path is found in the packaged folder first and in the generated one after it.
TEST_F(AssetDeliveryTest, GeneratedContentIsFoundAfterThePackagedFolder) {
    // The file both.txt lies in both folders with different text, so the text read back tells
    // which folder was used, while only.txt can come from the generated one alone.
    TempFolder generated;
    packaged.Write("Texts/both.txt", "packaged");
    generated.Write("Texts/both.txt", "generated");
    generated.Write("Texts/only.txt", "generated only");
    generated.Write("Spoken/animals_Panda_NameCN.wav", MakeWav(0.25f));
    // Replaces the fixture's catalogue, which has to happen before the AssetDelivery below is made
    // from this folder.
    packaged.Write("AssetCatalog.json", R"({
      "assets": [{"key": "both", "type": "text", "path": "Texts/both.txt"}, {"key": "only", "type": "text", "path": "Texts/only.txt"}],
      "folders": [{"folder": "Spoken", "type": "audio", "extension": ".wav"}]})");
    BuildHost("red", generated.Path() / "Host");

    // The host is a relative folder name that exists under the generated folder and not under the
    // packaged one.
    AssetDeliveryConfig c = Config("Host");
    c.generatedPath = generated.Path();
    AssetDelivery d(c);
    auto both = Wait(d.LoadAsset<TextAsset>("both"));
    ASSERT_TRUE(both.Succeeded()) << both.Error();
    EXPECT_EQ(both.Result()->Text(), "packaged");
    auto only = Wait(d.LoadAsset<TextAsset>("only"));
    ASSERT_TRUE(only.Succeeded()) << only.Error();
    EXPECT_EQ(only.Result()->Text(), "generated only");
    auto clip = Wait(d.LoadAsset<AudioClip>("animals_Panda_NameCN"));
    EXPECT_TRUE(clip.Succeeded()) << clip.Error();
    UpdateCatalogue(d);
    EXPECT_EQ(SizeOf(d, {"knowledgePlacesAssets"}), PackSize("knowledge", generated.Path() / "Host")) << "a relative host folder is generated too";
}

TEST_F(AssetDeliveryTest, SizesDownloadsAndLoadsFromTheContentHost) {
    BuildHost();
    LocalHttpServer server(host.Path());
    AssetDelivery d(Config(server.Address()));
    // The request is well formed, but without the remote catalogue the system cannot know the
    // name, so the size comes back as a failure and not as 0.
    EXPECT_EQ(SizeOf(d, {"knowledgePlacesAssets"}), -1) << "unknown until the remote catalogue is in";
    UpdateCatalogue(d);

    const std::int64_t k = PackSize("knowledge"), g = PackSize("geo");
    EXPECT_EQ(SizeOf(d, {"knowledgePlacesAssets"}), k);
    EXPECT_EQ(SizeOf(d, {"knowplace_Panda_image"}), k) << "a key costs its whole pack";
    // The third key lies in the knowledge pack, which the first name already covers, so the sum is
    // k + g and not 2k + g.
    EXPECT_EQ(SizeOf(d, {"knowledgePlacesAssets", "geoMapMaterials", "animals_Panda_NameCN"}), k + g) << "each pack counts once";
    EXPECT_EQ(SizeOf(d, {"flag"}), 0) << "packaged content has nothing to download";
    EXPECT_EQ(SizeOf(d, {"guid-night-L"}), g);
    EXPECT_EQ(SizeOf(d, {"nothing-of-that-name"}), -1);

    auto download = d.DownloadDependencies({"knowledgePlacesAssets", "geoMapMaterials"});
    float seen = 0;
    ASSERT_TRUE(PumpUntil([&] {
        seen = std::max(seen, download.PercentComplete());
        return download.IsDone();
    }));
    ASSERT_TRUE(download.Succeeded()) << download.Error();
    EXPECT_FLOAT_EQ(download.PercentComplete(), 1.0f);
    // The packs come back in name order, although knowledge was asked for first.
    EXPECT_EQ(d.CachedPacks(), (std::vector<std::string>{"geo", "knowledge"}));
    EXPECT_EQ(SizeOf(d, {"knowledgePlacesAssets", "geoMapMaterials"}), 0);
    download.Release();

    auto clip = Wait(d.LoadAsset<AudioClip>("animals_Panda_NameCN"));
    ASSERT_TRUE(clip.Succeeded()) << clip.Error();
    EXPECT_FLOAT_EQ(clip.Result()->Length(), 2.0f);
    auto night = Wait(d.LoadAsset<Material>("guid-night-L"));
    ASSERT_TRUE(night.Succeeded()) << night.Error();
    EXPECT_EQ(night.Result()->MainTexture()->Width(), 8);
    EXPECT_EQ(server.Requests("/packs/knowledge.pack"), 1) << "loads read the cached pack";

    // A second system over the same cache finds the packs there.
    AssetDelivery again(Config(server.Address()));
    EXPECT_EQ(SizeOf(again, {"knowledgePlacesAssets"}), 0);
}

// One system goes through four kinds of broken transfer in turn. Since a failed round must leave
// the cache empty, each round starts from the same state, and the last download shows that the
// failures do not stop a later success.
TEST_F(AssetDeliveryTest, ADownloadThatFailsHalfWayInstallsNothing) {
    BuildHost();
    LocalHttpServer server(host.Path());
    AssetDelivery d(Config(server.Address()));
    UpdateCatalogue(d);
    for (Fault fault : {Fault::CutHalfway, Fault::Corrupt, Fault::Oversized, Fault::NotFound}) {
        // The packs go in name order, so the knowledge pack fails after the geography one arrived whole.
        server.SetFault("/packs/knowledge.pack", fault);
        auto download = Wait(d.DownloadDependencies({"knowledgePlacesAssets", "geoMapMaterials"}));
        EXPECT_EQ(download.Status(), AsyncOperationStatus::Failed) << static_cast<int>(fault);
        EXPECT_TRUE(d.CachedPacks().empty()) << "all packs of a download or none";
        // The staging folder may be gone or may be there and empty; leftovers of a broken transfer
        // in it are what must not be found.
        EXPECT_TRUE(!std::filesystem::exists(data / "ContentCache/staging") || std::filesystem::is_empty(data / "ContentCache/staging"));
        // The geography pack arrived whole but was not installed, so it still costs its full size.
        EXPECT_EQ(SizeOf(d, {"geoMapMaterials"}), PackSize("geo"));
        download.Release();
    }
    server.SetFault("/packs/knowledge.pack", Fault::None);
    auto retry = Wait(d.DownloadDependencies({"knowledgePlacesAssets", "geoMapMaterials"}));
    EXPECT_TRUE(retry.Succeeded()) << retry.Error();
    EXPECT_EQ(d.CachedPacks().size(), 2u);
}

// The counterpart to a failure with an empty cache: a pack that was installed earlier is in the
// list of the failing download too, and must come out of it still listed and with the same bytes.
TEST_F(AssetDeliveryTest, AFailedDownloadKeepsWhatTheCacheHeld) {
    BuildHost();
    LocalHttpServer server(host.Path());
    AssetDelivery d(Config(server.Address()));
    UpdateCatalogue(d);
    ASSERT_TRUE(Wait(d.DownloadDependencies({"geoMapMaterials"})).Succeeded());
    const auto before = files::ReadAll(data / "ContentCache/packs/geo.pack");
    server.SetFault("/packs/knowledge.pack", Fault::CutHalfway);
    EXPECT_FALSE(Wait(d.DownloadDependencies({"knowledgePlacesAssets", "geoMapMaterials"})).Succeeded());
    EXPECT_EQ(d.CachedPacks(), std::vector<std::string>{"geo"});
    EXPECT_EQ(files::ReadAll(data / "ContentCache/packs/geo.pack"), before);
}

// The two loads differ in key and type but need the same pack, and nothing is pumped between them,
// so the second is asked for while the first still waits. No DownloadDependencies call is needed
// before loading a remote key.
TEST_F(AssetDeliveryTest, LoadingARemoteAssetFetchesItsPackOnce) {
    BuildHost();
    LocalHttpServer server(host.Path());
    AssetDelivery d(Config(server.Address()));
    UpdateCatalogue(d);
    auto a = d.LoadAsset<Sprite>("knowplace_Panda_image");
    auto b = d.LoadAsset<AudioClip>("animals_Panda_NameCN");
    ASSERT_TRUE(PumpUntil([&] { return a.IsDone() && b.IsDone(); }));
    EXPECT_TRUE(a.Succeeded()) << a.Error();
    EXPECT_TRUE(b.Succeeded()) << b.Error();
    EXPECT_EQ(d.PackTransfersStarted(), 1) << "loads that need a pack on its way join its transfer";
    EXPECT_EQ(server.Requests("/packs/knowledge.pack"), 1);
}

// After clearing, the pack has to be gone from the list, from the disk and from the size
// calculation, where it costs its full size again; the other pack still costs 0.
TEST_F(AssetDeliveryTest, ClearingALabelRemovesOnlyItsPacks) {
    BuildHost();
    LocalHttpServer server(host.Path());
    AssetDelivery d(Config(server.Address()));
    UpdateCatalogue(d);
    ASSERT_TRUE(Wait(d.DownloadDependencies({"knowledgePlacesAssets", "geoMapMaterials"})).Succeeded());
    auto clear = Wait(d.ClearDependencyCache({"knowledgePlacesAssets"}));
    ASSERT_TRUE(clear.Succeeded());
    EXPECT_EQ(d.CachedPacks(), std::vector<std::string>{"geo"});
    EXPECT_FALSE(std::filesystem::exists(data / "ContentCache/packs/knowledge.pack"));
    EXPECT_EQ(SizeOf(d, {"knowledgePlacesAssets"}), PackSize("knowledge"));
    EXPECT_EQ(SizeOf(d, {"geoMapMaterials"}), 0);
}

TEST_F(AssetDeliveryTest, ANewCatalogueReplacesChangedPacks) {
    BuildHost("red");
    LocalHttpServer server(host.Path());
    AssetDelivery d(Config(server.Address()));
    UpdateCatalogue(d);
    ASSERT_TRUE(Wait(d.DownloadDependencies({"knowledgePlacesAssets", "geoMapMaterials"})).Succeeded());
    // The UpdateCatalogue helper insists on an update, so the case without one is checked
    // directly.
    auto unchanged = Wait(d.CheckForCatalogUpdates());
    ASSERT_TRUE(unchanged.Succeeded());
    EXPECT_TRUE(unchanged.Result()->empty()) << "the same catalogue is no update";

    // Writes over the folder the running server serves, so the same system sees the host change
    // beneath it.
    BuildHost("blue");
    UpdateCatalogue(d);
    EXPECT_EQ(d.CachedPacks(), std::vector<std::string>{"geo"}) << "the changed pack is dropped, the same one kept";
    EXPECT_EQ(SizeOf(d, {"knowledgePlacesAssets"}), PackSize("knowledge"));
    auto sprite = Wait(d.LoadAsset<Texture>("knowplace_Panda_image"));
    ASSERT_TRUE(sprite.Succeeded()) << sprite.Error();
    // Content textures refuse pixel reads, hence the readable copy. Blue in place of red proves
    // that the picture came from the new pack; PNG is lossless, so the colour can be compared
    // exactly.
    EXPECT_EQ(sprite.Result()->CreateReadableCopy()->GetPixel(0, 0), Color(0, 0, 1, 1));
}

TEST_F(AssetDeliveryTest, ACatalogueThatDoesNotMatchItsDigestIsRefused) {
    BuildHost();
    LocalHttpServer server(host.Path());
    AssetDelivery d(Config(server.Address()));
    auto check = Wait(d.CheckForCatalogUpdates());
    ASSERT_TRUE(check.Succeeded());
    // The fault is set between check and update: the check has already succeeded with the good
    // digest, and the damaged catalogue then arrives and fails to match it.
    server.SetFault("/catalog.json", Fault::Corrupt);
    auto update = Wait(d.UpdateCatalogs(*check.Result()));
    EXPECT_EQ(update.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(SizeOf(d, {"knowledgePlacesAssets"}), -1);
    EXPECT_FALSE(std::filesystem::exists(data / "ContentCache/catalog.json"));

    // With the digest itself missing, the failure moves forward to the check.
    server.SetFault("/catalog.hash", Fault::NotFound);
    EXPECT_EQ(Wait(d.CheckForCatalogUpdates()).Status(), AsyncOperationStatus::Failed);
}

// A catalogue with a field of the wrong type is refused, naming the file and the field: from the
// host even when its digest matches, and from the cache, where it is dropped and fetched again.
TEST_F(AssetDeliveryTest, ACatalogueWithAWrongTypedFieldIsRefusedFromTheHostAndFromTheCache) {
    const std::string bad = R"({"packs":[{"name":[]}]})";
    TempFolder badHost;
    badHost.Write("catalog.json", bad);
    // The digest is computed from the bad text, so it matches and the catalogue has to be turned
    // down for its field type.
    badHost.Write("catalog.hash", Sha256::HexOf(bad));
    {
        LocalHttpServer server(badHost.Path());
        AssetDelivery d(Config(server.Address()));
        LogCapture log;
        auto check = Wait(d.CheckForCatalogUpdates());
        ASSERT_TRUE(check.Succeeded()) << check.Error();
        auto update = Wait(d.UpdateCatalogs(*check.Result()));
        EXPECT_EQ(update.Status(), AsyncOperationStatus::Failed);
        // A count of exactly 1 also rules out the same complaint being logged twice.
        EXPECT_EQ(log.Count(LogLevel::Error, "catalog.json: packs[0].name should be a text, not a list"), 1);
        EXPECT_FALSE(std::filesystem::exists(data / "ContentCache/catalog.json")) << "a refused catalogue is not kept";
    }

    BuildHost();
    // Plants the bad catalogue in the cache before the next system is made. Initialize is still
    // expected to succeed, since the copy can be fetched again from the host.
    files::WriteAtomic(data / "ContentCache/catalog.json", bad);
    LocalHttpServer server(host.Path());
    AssetDelivery d(Config(server.Address()));
    LogCapture log;
    EXPECT_TRUE(Wait(d.Initialize()).Succeeded());
    EXPECT_EQ(log.Count(LogLevel::Error, "ContentCache/catalog.json: packs[0].name should be a text"), 1);
    EXPECT_FALSE(std::filesystem::exists(data / "ContentCache/catalog.json")) << "the cached copy is discarded";
    UpdateCatalogue(d);
    EXPECT_EQ(SizeOf(d, {"knowledgePlacesAssets"}), PackSize("knowledge"));
}

// A content host's user and password never reach the log: a catalogue that does not read is
// reported at the host's address without them.
TEST_F(AssetDeliveryTest, AHostsCredentialsAreLeftOutOfTheLog) {
    const std::string bad = R"({"packs":[{"name":[]}]})";
    TempFolder badHost;
    badHost.Write("catalog.json", bad);
    badHost.Write("catalog.hash", Sha256::HexOf(bad));
    LocalHttpServer server(badHost.Path());
    const std::string plain = server.Address();
    // Makes sure the address starts with the seven characters that substr(7) takes off below, so
    // that user and password land between the scheme and the host.
    ASSERT_EQ(plain.rfind("http://", 0), 0u);
    AssetDelivery d(Config("http://reader:s3cret@" + plain.substr(7)));
    LogCapture log;
    auto check = Wait(d.CheckForCatalogUpdates());
    ASSERT_TRUE(check.Succeeded()) << check.Error();
    EXPECT_EQ(Wait(d.UpdateCatalogs(*check.Result())).Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error, plain + "/catalog.json: packs[0].name should be a text"), 1);
    // Looks through all captured entries, not just the expected error, for either half of the
    // credentials.
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find("s3cret"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("reader"), std::string::npos) << entry.message;
    }
    // Every line is written so, whoever wrote it.
    EXPECT_EQ(Log::WithoutCredentials("from 'https://u:p@host:8/a?b' and ftp://x@y, not me@mail"),
              "from 'https://host:8/a?b' and ftp://y, not me@mail");
}

// Materials and atlases with a field of the wrong type fail their load with the file and field
// named; one bad sprite of an atlas is skipped and the others load.
TEST_F(AssetDeliveryTest, MaterialsAndAtlasesWithWrongTypedFieldsFailWithTheFieldNamed) {
    packaged.Write("Materials/bad.json", R"({"shader": 5})");
    packaged.Write("Materials/badfloat.json", R"({"floats": {"_Zoom": "half"}})");
    packaged.Write("Materials/badtexture.json", R"({"textures": {"_MainTex": []}})");
    packaged.Write("Atlases/bad.json", R"({"texture": "Pictures/atlas.png", "sprites": {"a": 1}})");
    // Sprite a has a text inside its rect and sprite b a text as its scale, so c alone is left and
    // the count is 1.
    packaged.Write("Atlases/mixed.json", R"({"texture": "Pictures/atlas.png",
        "sprites": [{"name": "a", "rect": [0, 0, "4", 4]}, {"name": "b", "rect": [4, 4, 4, 4], "pixelsPerUnit": "x"}, {"name": "c", "rect": [0, 0, 2, 2]}]})");
    packaged.Write("AssetCatalog.json", R"({"assets": [
        {"key": "bad", "type": "material", "path": "Materials/bad.json"},
        {"key": "badfloat", "type": "material", "path": "Materials/badfloat.json"},
        {"key": "badtexture", "type": "material", "path": "Materials/badtexture.json"},
        {"key": "badatlas", "type": "atlas", "path": "Atlases/bad.json"},
        {"key": "mixed", "type": "atlas", "path": "Atlases/mixed.json"}]})");
    AssetDelivery d(Config());
    const std::pair<const char*, const char*> failing[] = {
        {"bad", "'Materials/bad.json': shader should be a text, not a whole number"},
        {"badfloat", "'Materials/badfloat.json': floats._Zoom should be a number, not a text"},
        {"badtexture", "'Materials/badtexture.json': textures._MainTex should be a text, not a list"},
    };
    // The expected text is searched for within the error, so whatever stands around it may change
    // without breaking the test.
    for (auto [key, error] : failing) {
        auto m = Wait(d.LoadAsset<Material>(key));
        EXPECT_EQ(m.Status(), AsyncOperationStatus::Failed) << key;
        EXPECT_NE(m.Error().find(error), std::string::npos) << m.Error();
    }
    // Here the whole sprite list has the wrong shape, which fails the load; a single bad entry, as
    // in mixed, costs a warning and that sprite.
    auto badAtlas = Wait(d.LoadAsset<SpriteAtlas>("badatlas"));
    EXPECT_NE(badAtlas.Error().find("'Atlases/bad.json': sprites should be a list, not an object"), std::string::npos) << badAtlas.Error();
    LogCapture log;
    auto mixed = Wait(d.LoadAsset<SpriteAtlas>("mixed"));
    ASSERT_TRUE(mixed.Succeeded()) << mixed.Error();
    EXPECT_EQ(mixed.Result()->SpriteCount(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "sprites[0].rect entry 2 should be a number, not a text"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "sprites[1].pixelsPerUnit should be a number"), 1);
}

TEST_F(AssetDeliveryTest, ADamagedCachedPackIsFoundAndFetchedAgain) {
    BuildHost();
    LocalHttpServer server(host.Path());
    {
        // The block ends the first system before its cached file is altered, so the second one
        // meets the damage as a fresh start would.
        AssetDelivery d(Config(server.Address()));
        UpdateCatalogue(d);
        ASSERT_TRUE(Wait(d.DownloadDependencies({"knowledgePlacesAssets"})).Succeeded());
    }
    auto bytes = *files::ReadAll(data / "ContentCache/packs/knowledge.pack");
    // Flips one bit a third of the way into the pack. The length stays the same, so the damage
    // shows in the content and not in the size.
    bytes[bytes.size() / 3] ^= 1;
    files::WriteAtomic(data / "ContentCache/packs/knowledge.pack", bytes);

    AssetDelivery d(Config(server.Address()));
    LogCapture log;
    auto clip = Wait(d.LoadAsset<AudioClip>("animals_Panda_NameCN"));
    // The load that meets the damage fails and the pack is dropped from the cache. It is the next
    // load that fetches the pack again, so a caller has to retry.
    EXPECT_EQ(clip.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error, "knowledge"), 1);
    EXPECT_TRUE(d.CachedPacks().empty());
    auto retry = Wait(d.LoadAsset<AudioClip>("animals_Panda_NameCN"));
    EXPECT_TRUE(retry.Succeeded()) << retry.Error();
}

// The cache manifest is read by type: an entry with a wrong-typed field drops only its pack, which
// is fetched again when needed; a manifest that is not the right shape empties the cache.
TEST_F(AssetDeliveryTest, ACacheManifestWithAWrongTypedEntryDropsThatPackOnly) {
    BuildHost();
    LocalHttpServer server(host.Path());
    {
        AssetDelivery d(Config(server.Address()));
        UpdateCatalogue(d);
        ASSERT_TRUE(Wait(d.DownloadDependencies({"knowledgePlacesAssets", "geoMapMaterials"})).Succeeded());
    }
    const auto manifestFile = data / "ContentCache/manifest.json";
    auto manifest = nlohmann::json::parse(*files::ReadAll(manifestFile));
    // Changes one field of one pack's entry and leaves the rest of the manifest valid, so the
    // geography pack must survive.
    manifest["packs"]["knowledge"]["size"] = "big";
    files::WriteAtomic(manifestFile, manifest.dump());
    {
        LogCapture log;
        // The capture is made before the system here, so a warning logged as early as its
        // construction would be counted too.
        AssetDelivery d(Config(server.Address()));
        EXPECT_TRUE(Wait(d.Initialize()).Succeeded());
        EXPECT_EQ(log.Count(LogLevel::Warning, "ContentCache/manifest.json: packs.knowledge.size should be a whole number, not a text"), 1);
        EXPECT_EQ(d.CachedPacks(), std::vector<std::string>{"geo"});
    }
    // Now the outer shape is wrong, a list where an object belongs, so no entry can be kept;
    // Initialize still succeeds with an empty cache.
    files::WriteAtomic(manifestFile, R"({"packs": []})");
    LogCapture log;
    AssetDelivery d(Config(server.Address()));
    EXPECT_TRUE(Wait(d.Initialize()).Succeeded());
    EXPECT_EQ(log.Count(LogLevel::Warning, "ContentCache/manifest.json: packs should be an object, not a list"), 1);
    EXPECT_TRUE(d.CachedPacks().empty());
}

// Uses a plain folder path in place of an address, first an absolute one and then a relative one,
// with no server running.
TEST_F(AssetDeliveryTest, AFolderServesAsContentHost) {
    BuildHost();
    AssetDelivery d(Config(host.Path().string()));
    UpdateCatalogue(d);
    auto download = Wait(d.DownloadDependencies({"knowledgePlacesAssets"}));
    EXPECT_TRUE(download.Succeeded()) << download.Error();

    // A relative folder lies inside the packaged folder.
    std::filesystem::create_directories(packaged / "Host");
    std::filesystem::copy(host.Path(), packaged / "Host", std::filesystem::copy_options::recursive);
    // A separate cache is needed: in the shared one the same catalogue would already be current,
    // and UpdateCatalogue fails when no update is on offer.
    TempFolder otherData;
    AssetDeliveryConfig c = Config("Host");
    c.cachePath = otherData / "cache";
    AssetDelivery relative(c);
    UpdateCatalogue(relative);
}

// With no host set, asking for updates or for an unknown label ends in a failed handle. A label
// whose assets are all packaged succeeds, as does Initialize.
TEST_F(AssetDeliveryTest, WithoutAHostRemoteWorkFailsQuietly) {
    AssetDelivery d(Config());
    EXPECT_EQ(Wait(d.CheckForCatalogUpdates()).Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(Wait(d.DownloadDependencies({"no-label"})).Status(), AsyncOperationStatus::Failed);
    auto packagedOnly = Wait(d.DownloadDependencies({"flags"}));
    EXPECT_TRUE(packagedOnly.Succeeded()) << "nothing remote to fetch is a success";
    EXPECT_TRUE(Wait(d.Initialize()).Succeeded());
}

TEST_F(AssetDeliveryTest, DestroyingTheSystemStopsItsTransfers) {
    BuildHost();
    LocalHttpServer server(host.Path());
    // Held by pointer so that the system can be destroyed in the middle of the test, with the
    // download still running.
    auto d = std::make_unique<AssetDelivery>(Config(server.Address()));
    UpdateCatalogue(*d);
    auto download = d->DownloadDependencies({"knowledgePlacesAssets", "geoMapMaterials"});
    d.reset();
    Pump();
    // The handle outlives the system and is not completed by its end, so a caller must not wait
    // for it to become done.
    EXPECT_FALSE(download.IsDone());
    EXPECT_TRUE(!std::filesystem::exists(data / "ContentCache/packs/knowledge.pack"));
}

TEST_F(AssetDeliveryTest, OperationsStillRunningWhenTheSystemGoesAwayLetGoOfTheirCompletions) {
    // A caller that keeps itself alive in a completion until its load ends: the operation holds
    // the completion, which holds a handle of the operation and the caller.
    auto d = std::make_unique<AssetDelivery>(Config());
    auto caller = std::make_shared<int>(0);
    std::weak_ptr<int> watch = caller;
    // Weak pointers let the test see whether the operations still exist without keeping them
    // alive. The three cover a single load, a label load and a size request.
    std::weak_ptr<detail::OperationState> load, label, size;
    {
        // The handles live in this block alone. Once it ends, the operations are held by the
        // system and by whatever their completions captured.
        auto h = d->LoadAsset<AudioClip>("hello");
        h.Completed([caller](const AssetHandle<AudioClip>&) { ++*caller; });
        load = h.State();
        auto v = d->LoadAssets<AudioClip>("voices");
        v.Completed([caller](const AssetHandle<std::vector<std::shared_ptr<AudioClip>>>&) { ++*caller; });
        label = v.State();
        auto s = d->GetDownloadSize("hello");
        s.Completed([caller](const AssetHandle<std::int64_t>&) { ++*caller; });
        size = s.State();
    }
    // Gives up the test's own share, so the callbacks are the remaining owners of caller, and
    // watch tells whether they have been let go.
    caller.reset();
    EXPECT_FALSE(watch.expired()) << "the completions keep their caller while the loads run";
    // A second system made and gone meanwhile leaves the first one's operations alone.
    { AssetDelivery other(Config()); }
    EXPECT_FALSE(watch.expired());

    d.reset();
    // The queue is emptied as well, so that work still waiting there cannot be what holds an
    // operation or a completion.
    MainThreadQueue::Get().Clear();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(load.expired());
    EXPECT_TRUE(label.expired());
    EXPECT_TRUE(size.expired());

    // A handle kept past the system's end is released and calls nothing.
    auto kept = std::make_unique<AssetDelivery>(Config());
    auto h = kept->LoadAsset<AudioClip>("hello");
    int calls = 0;
    h.Completed([&](const AssetHandle<AudioClip>&) { ++calls; });
    // The load has not been pumped yet, so its completion is still outstanding when the system
    // goes. It must not run in the Pump that follows, nor may one added afterwards.
    kept.reset();
    Pump();
    EXPECT_FALSE(h.IsValid());
    h.Completed([&](const AssetHandle<AudioClip>&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// Without a system made explicitly, the default one follows the running engine and the current
// settings: the same system while neither changes, a new one for a new content host.
TEST(AssetDeliveryDefault, FollowsTheEngineAndTheContentHostSetting) {
    // This test has no fixture, so it turns the echo off, and at its end puts back the echo and
    // the settings and clears the queue itself.
    Log::SetEchoEnabled(false);
    const Settings saved = Settings::Current();
    Settings settings;
    settings.Set("contentHost", "http://127.0.0.1:1/first");
    Settings::SetCurrent(settings);
    EngineConfig config;
    config.persistPreferences = false;
    auto engine = std::make_unique<Engine>(config);
    AssetDelivery* first = &AssetDelivery::Get();
    EXPECT_EQ(first->Config().contentHost, "http://127.0.0.1:1/first");
    // Asked for twice more, to show that repeated calls with nothing changed keep the same system.
    EXPECT_EQ(&AssetDelivery::Get(), first);
    EXPECT_EQ(&AssetDelivery::Get(), first);

    settings.Set("contentHost", "http://127.0.0.1:1/second");
    Settings::SetCurrent(settings);
    // Compares the setting and not the pointer, because a new system may happen to be placed at
    // the address of the one it replaced.
    EXPECT_EQ(AssetDelivery::Get().Config().contentHost, "http://127.0.0.1:1/second");
    // Settings set again with the same values keep the system.
    AssetDelivery* second = &AssetDelivery::Get();
    Settings::SetCurrent(settings);
    EXPECT_EQ(&AssetDelivery::Get(), second);

    // The engine goes first, while the test's settings still apply; the saved ones are put back
    // afterwards for the tests that follow.
    engine.reset();
    Settings::SetCurrent(saved);
    MainThreadQueue::Get().Clear();
    Log::SetEchoEnabled(true);
}
