#pragma once
// The scene's single access point to the asset-delivery system: content pictures, narration and
// music clips, the halves of the globe skins, sprite atlases and readable texture copies by key,
// each recorded under its key and released by this manager; and the seven remote content packs:
// catalogue update after each game scene starts, pending download size per label, download of
// all of them with progress, and cache clearing.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ZelAssetReferences.h"
#include "content/ZelEarthMapMaterialReferences.h"
#include "engine/core/Routine.h"
#include "engine/core/Tasks.h"
#include "engine/assets/AssetDelivery.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

// What the asset manager needs of the sound manager (engine::Services).
struct ZelAddressableManagerServices {
    static constexpr const char* kConsumer = "ZelAddressableManager";
    // The clip keys of the sound manager's primary music, secondary music and narration now
    // playing (empty texts for none); their clips stay loaded when unused clips are released.
    std::function<std::array<std::string, 3>()> playingClipKeys;
    template <class Check>
    void Describe(Check& check) const {
        check("playingClipKeys", playingClipKeys);
    }
};

class ZelAddressableManager : public ZelSingletonManager<ZelAddressableManager> {
public:
    using eEarthMapType = ZelEarthGeoManagerTypes::eEarthMapType;
    using ClipAction = std::function<void(const std::shared_ptr<engine::AudioClip>&)>;
    using SpriteAction = std::function<void(const engine::AssetHandle<engine::Sprite>&)>;
    using AtlasAction = std::function<void(const engine::AssetHandle<engine::SpriteAtlas>&)>;

    // ---- Remote pack labels, in the order of remoteAssetsLabels ----
    static constexpr const char* kRemoteAssetLabel_knowledgePlacesAssets = "knowledgePlacesAssets";
    static constexpr const char* kRemoteAssetLabel_geoMapMaterials = "geoMapMaterials";
    static constexpr const char* kRemoteAssetLabel_geoPlacesAssets = "geoPlacesAssets";
    static constexpr const char* kRemoteAssetLabel_historicalPlaceItemAssets = "historicalPlacesAssets";
    static constexpr const char* kRemoteAssetLabel_dinosaurMapMaterials = "dinosaurMapMaterials";
    static constexpr const char* kRemoteAssetLabel_dinosaurPlaceItemAssets = "dinosaurPlacesAssets";
    static constexpr const char* kRemoteAssetLabel_primordialMapEventAssets = "primordialMapEventAssets";
    // Seconds between the last unload request and the release of unused clips.
    static constexpr float kUnloadAudioClipDelay = 10.0f;

    // Editor data, set before the manager is created: the theme lists point into it.
    ZelEarthMapMaterialReferences earthSkinMaterials;

    OnDownloadRemoteAssetsCompleted downloadCompletedEvent;
    OnCheckDownloadSizeCompleted checkDownloadSizeCompletedEvent;

    std::vector<std::string> remoteAssetsLabels;
    // Bytes still to download per label; -1 while not measured.
    std::map<std::string, std::int64_t> pendingAllRemoteAssetsSize;
    engine::AssetHandle<void> downloadAllRemoteAssetsHandler;

    std::map<std::string, engine::AssetHandle<engine::AudioClip>> allLoadedClipOps;
    std::vector<AssetReferenceMaterial*> geographyThemeEarthMapMaterials, historyThemeEarthMapMaterials,
        primordialThemeEarthMapMaterials;
    std::map<std::string, engine::AssetHandle<engine::Sprite>> loadedSprites;
    std::map<std::string, engine::AssetHandle<engine::SpriteAtlas>> loadedSpriteAtlases;
    std::map<std::string, std::shared_ptr<engine::Texture>> readableTextures;
    engine::RoutineHandle unloadAudioClipAssetsRoutine;

    ZelAddressableManager();

    void OnCreated() override;
    void OnDestroyed() override;
    void AddListeners() override;
    bool HasInitialized() override { return true; }

    // ---- Audio clips ----
    std::shared_ptr<engine::AudioClip> FindLoadedAudioClip(const std::string& clipKey) const;
    // Calls the action with the clip, or with none for a key no catalogue knows or a failed load.
    void LoadAudioClipAsync(const std::string& clipKey, ClipAction action);
    bool AddressableResourceExists(const std::string& key, engine::AssetType type) const;
    void UnloadUnusedAudioClipAssets();

    // ---- Globe skins ----
    // Loads the skin pair of a map with the caller's actions: each half as it arrives (at once when
    // loaded already), or why the pair cannot load (no reference for the map and index, or a failed load).
    using EarthHalfAction = std::function<void(bool isLeft, const std::shared_ptr<engine::Material>& material)>;
    void LoadEarthMapMaterial(eEarthMapType map, int index, EarthHalfAction onHalf, std::function<void(const std::string&)> onFailed);
    bool HasLoadedDefaultEarthSkinMaterials();
    AssetReferenceMaterial& GetKnowledgeMapMaterial_L();
    AssetReferenceMaterial& GetKnowledgeMapMaterial_R();

    // ---- Sprites ----
    void LoadSpriteAsset(const std::string& key, SpriteAction action);
    void LoadSpriteAsset(const AssetReferenceSprite& reference, SpriteAction action);
    void UnloadAllLoadedSpriteAssets(const std::vector<std::string>& exclude = {});
    void LoadSpriteAtlasAsset(AssetReferenceAtlas& reference, AtlasAction action);
    void UnloadAllLoadedSpriteAtlasAssets();

    // ---- Readable textures ----
    std::shared_ptr<engine::Texture> CreateReadableTexture(const std::string& key, const std::shared_ptr<engine::Texture>& source);
    void UnloadReadableTextures();

    // ---- Any asset: nothing is recorded, the caller owns (and releases) the handle ----
    template <class T>
    engine::AssetHandle<T> LoadAssetAsync(const std::string& key, std::function<void(const engine::AssetHandle<T>&)> action) {
        auto handle = engine::AssetDelivery::Get().LoadAsset<T>(key);
        if (action) handle.Completed(std::move(action));
        return handle;
    }

    // ---- Remote packs ----
    const std::map<std::string, std::int64_t>& PendingRemoteAssetsSize() const { return pendingAllRemoteAssetsSize; }
    // Sum of the measured sizes; -1 when none is measured.
    std::int64_t GetTotalPendingRemoteAssetsSize() const;
    void DownloadAllRemoteAssets();
    // 0..1 while running; 1 idle with nothing pending; 0 idle with content pending or unmeasured; -1 after a failure.
    float GetDownloadPercentComplete() const;
    void DeleteAssetCache();
    // Bytes still to download; -1 when the query does not succeed.
    engine::Future<std::int64_t> GetDownloadSizeAsync(const std::string& key);
    engine::Future<std::int64_t> GetDownloadSizeAsync(const std::vector<std::string>& keys);
    engine::Future<std::int64_t> GetDownloadSizeAsync(const engine::AssetReference& reference);
    // Whether a size check is measuring the labels now.
    bool IsCheckingDownloadSize() const { return sizeCheckRoutine_.IsRunning(); }
    bool IsDownloading() const { return downloadAllRemoteAssetsHandler.IsValid() && !downloadAllRemoteAssetsHandler.IsDone(); }

    // Signal handlers.
    void OnGameSceneHasStarted();
    void OnDelayedRequestToUnloadUnusedAudioClipAssets();
    void OnThemeChangeBegan(eEarthTheme theme);

private:
    engine::Routine InitializeAndUpdateRoutine();
    engine::Routine DelayedUnloadRoutine(float seconds);
    engine::Routine CheckDownloadSizeRoutine();
    void StartSizeCheck();
    void HandOverMaterial(AssetReferenceMaterial& reference, bool isLeft, const EarthHalfAction& onHalf,
                          const std::function<void(const std::string&)>& onFailed);
    static void ReleaseReferences(const std::vector<AssetReferenceMaterial*>& references);

    std::map<std::string, std::vector<ClipAction>> clipLoadsInFlight_;
    std::map<std::string, std::vector<SpriteAction>> spriteLoadsInFlight_;
    engine::RoutineHandle startUpRoutine_;
    engine::RoutineHandle sizeCheckRoutine_;
    bool sizeCheckRestart_ = false;
};

}  // namespace zel
