/*
 * Loads, records and releases the content that is fetched by key: audio clips, globe skins,
 * sprites and atlases, and the remote packs behind them. Loaded handles are kept in maps by key so
 * that later requests can reuse or release them. Callbacks hold only a weak reference to the
 * manager, since a load may finish after it is gone. When the game scene starts, one routine
 * initialises the delivery system, updates the catalogs and then measures what is left to
 * download; DownloadAllRemoteAssets works from those sizes.
 */
#include "content/ZelAddressableManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Signal.h"
#include "frame/ZelDeviceManager.h"
#include "sdk/core/LongExtensions.h"

using namespace zel::engine;

namespace zel {
namespace {

// Turns a size request into a future of a plain number, with -1 for a size that could not be
// found. The handle is released before the future is fulfilled, so the size is copied out first
// and whoever waits has nothing to clean up.
engine::Future<std::int64_t> SizeOf(AssetHandle<std::int64_t> handle) {
    Promise<std::int64_t> promise;
    auto future = promise.GetFuture();
    handle.Completed([promise](const AssetHandle<std::int64_t>& done) mutable {
        std::int64_t size = -1;
        if (done.Succeeded() && done.Result()) size = *done.Result();
        AssetHandle<std::int64_t> owned = done;
        owned.Release();
        promise.SetValue(size);
    });
    return future;
}

}  // namespace

// Each label starts at -1, meaning not measured yet, which is kept apart from 0, meaning nothing
// left to download.
ZelAddressableManager::ZelAddressableManager() {
    remoteAssetsLabels = {kRemoteAssetLabel_knowledgePlacesAssets,   kRemoteAssetLabel_geoMapMaterials,
                          kRemoteAssetLabel_geoPlacesAssets,         kRemoteAssetLabel_historicalPlaceItemAssets,
                          kRemoteAssetLabel_dinosaurMapMaterials,    kRemoteAssetLabel_dinosaurPlaceItemAssets,
                          kRemoteAssetLabel_primordialMapEventAssets};
    for (const auto& label : remoteAssetsLabels) pendingAllRemoteAssetsSize[label] = -1;
}

// Groups the skin references by theme for OnThemeChangeBegan. A second manager that did not become
// Instance stops early. The lists point into earthSkinMaterials, including the slots of its month
// vectors, so those vectors must be filled before this runs and not resized afterwards. The
// knowledge map skins are put in no list.
void ZelAddressableManager::OnCreated() {
    ZelSingletonManager::OnCreated();
    if (Instance != this) return;
    auto& s = earthSkinMaterials;
    geographyThemeEarthMapMaterials = {&s.earthSatelliteMapMaterial_L, &s.earthSatelliteMapMaterial_R, &s.earthNightMapMaterial_L,
                                       &s.earthNightMapMaterial_R,     &s.earthWaterMapMaterial_L,     &s.earthWaterMapMaterial_R};
    for (auto& r : s.twelveMonthsMapMaterials_L) geographyThemeEarthMapMaterials.push_back(&r);
    for (auto& r : s.twelveMonthsMapMaterials_R) geographyThemeEarthMapMaterials.push_back(&r);
    historyThemeEarthMapMaterials = {&s.historicalEarthMapMaterial_L, &s.historicalEarthMapMaterial_R};
    primordialThemeEarthMapMaterials = s.primordialEarthMapMaterials.All();
}

void ZelAddressableManager::OnDestroyed() {
    // Asked before the base call, which may change Instance. A duplicate manager must not go on to
    // the releases below.
    const bool owner = Instance == this;
    ZelSingletonManager::OnDestroyed();
    if (!owner) return;
    // Everything this manager recorded goes with it.
    for (auto& [k, h] : allLoadedClipOps) h.Release();
    for (auto& [k, h] : loadedSprites) h.Release();
    for (auto& [k, h] : loadedSpriteAtlases) h.Release();
    allLoadedClipOps.clear();
    loadedSprites.clear();
    loadedSpriteAtlases.clear();
    readableTextures.clear();
    for (auto* r : earthSkinMaterials.All()) r->ReleaseAsset();
    downloadAllRemoteAssetsHandler.Release();
}

void ZelAddressableManager::AddListeners() {
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelAddressableManager::OnGameSceneHasStarted);
    Signals::Get<DelayedRequestToUnloadUnusedAudioClipAssetsSignal>().AddListener(
        this, &ZelAddressableManager::OnDelayedRequestToUnloadUnusedAudioClipAssets);
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &ZelAddressableManager::OnThemeChangeBegan);
}

// ---- Audio clips ----

std::shared_ptr<AudioClip> ZelAddressableManager::FindLoadedAudioClip(const std::string& clipKey) const {
    auto it = allLoadedClipOps.find(clipKey);
    if (it == allLoadedClipOps.end() || !it->second.IsValid()) return nullptr;
    return it->second.Result();
}

bool ZelAddressableManager::AddressableResourceExists(const std::string& key, AssetType type) const {
    return AssetDelivery::Get().Exists(key, type);
}

// Hands the clip to action, or null if the key is unknown or the load fails. For an unknown key
// the action runs before this method returns; otherwise it runs when the load completes.
void ZelAddressableManager::LoadAudioClipAsync(const std::string& clipKey, ClipAction action) {
    if (!AddressableResourceExists(clipKey, AssetType::AudioClip)) {
        if (action) action(nullptr);
        return;
    }
    // A second request for a clip on its way waits for the same load.
    if (auto it = clipLoadsInFlight_.find(clipKey); it != clipLoadsInFlight_.end()) {
        it->second.push_back(std::move(action));
        return;
    }
    // The waiting list is entered before the load starts, so the completion finds it even if the
    // load finishes at once.
    clipLoadsInFlight_[clipKey].push_back(std::move(action));
    WeakRef<ZelAddressableManager> self(this);
    AssetDelivery::Get().LoadAsset<AudioClip>(clipKey).Completed([self, clipKey](const AssetHandle<AudioClip>& done) {
        AssetHandle<AudioClip> handle = done;
        ZelAddressableManager* m = self.Get();
        if (!m) {
            handle.Release();
            return;
        }
        // The list is taken out and erased before any action runs. An action that asks for the
        // same clip again then starts a new load and does not alter the list being walked.
        auto actions = std::move(m->clipLoadsInFlight_[clipKey]);
        m->clipLoadsInFlight_.erase(clipKey);
        std::shared_ptr<AudioClip> clip = handle.Result();
        if (clip) {
            auto& slot = m->allLoadedClipOps[clipKey];
            // The record it replaces is released, not lost.
            if (slot.IsValid() && !(slot == handle)) slot.Release();
            slot = handle;
        } else {
            handle.Release();
        }
        for (auto& a : actions)
            if (a) a(clip);
    });
}

// Releases each recorded clip except those the playing hook names, at most three. Without the hook
// no playing clips are reported to spare.
void ZelAddressableManager::UnloadUnusedAudioClipAssets() {
    std::array<std::string, 3> keep{};
    if (const auto& playing = Services::Get<ZelAddressableManagerServices>().playingClipKeys) keep = playing();
    for (auto it = allLoadedClipOps.begin(); it != allLoadedClipOps.end();) {
        const bool playing = std::find(keep.begin(), keep.end(), it->first) != keep.end();
        if (it->second.IsValid() && !playing) {
            it->second.Release();
            // erase gives the next entry, so the loop steps forward itself only when it keeps one.
            it = allLoadedClipOps.erase(it);
        } else {
            ++it;
        }
    }
}

// A new request restarts the wait, so a burst of requests leads to a single unload,
// kUnloadAudioClipDelay after the last one.
void ZelAddressableManager::OnDelayedRequestToUnloadUnusedAudioClipAssets() {
    if (unloadAudioClipAssetsRoutine.IsRunning()) StopRoutine(unloadAudioClipAssetsRoutine);
    unloadAudioClipAssetsRoutine = StartRoutine(DelayedUnloadRoutine(kUnloadAudioClipDelay));
}

Routine ZelAddressableManager::DelayedUnloadRoutine(float seconds) {
    co_await WaitSeconds(seconds);
    UnloadUnusedAudioClipAssets();
    unloadAudioClipAssetsRoutine.Reset();
}

// ---- Globe skins ----

AssetReferenceMaterial& ZelAddressableManager::GetKnowledgeMapMaterial_L() {
    return ZelDeviceManager::HasA8 ? earthSkinMaterials.earthKnowledgeMapMaterial_L : earthSkinMaterials.nonA8EarthSatelliteMapMaterial_L;
}

AssetReferenceMaterial& ZelAddressableManager::GetKnowledgeMapMaterial_R() {
    return ZelDeviceManager::HasA8 ? earthSkinMaterials.earthKnowledgeMapMaterial_R : earthSkinMaterials.nonA8EarthSatelliteMapMaterial_R;
}

// True only when both halves for this device are in memory; starts no load.
bool ZelAddressableManager::HasLoadedDefaultEarthSkinMaterials() {
    return GetKnowledgeMapMaterial_L().Asset() != nullptr && GetKnowledgeMapMaterial_R().Asset() != nullptr;
}

// Chooses the two halves for a map and hands each over on its own. onHalf may therefore run twice,
// in either order, and onFailed once per half that fails. index matters only for the monthly and
// primordial maps; a bad index or an unknown map leaves both pointers null and ends in one
// onFailed call.
void ZelAddressableManager::LoadEarthMapMaterial(eEarthMapType map, int index, EarthHalfAction onHalf,
                                                 std::function<void(const std::string&)> onFailed) {
    auto& s = earthSkinMaterials;
    AssetReferenceMaterial* left = nullptr;
    AssetReferenceMaterial* right = nullptr;
    switch (map) {
        case eEarthMapType::KnowledgeMap:
            left = &GetKnowledgeMapMaterial_L();
            right = &GetKnowledgeMapMaterial_R();
            break;
        // The political map has no skin of its own here and uses the satellite one.
        case eEarthMapType::PoliticalMap:
        case eEarthMapType::SatelliteMap:
            left = &s.earthSatelliteMapMaterial_L;
            right = &s.earthSatelliteMapMaterial_R;
            break;
        case eEarthMapType::NightViewMap:
            left = &s.earthNightMapMaterial_L;
            right = &s.earthNightMapMaterial_R;
            break;
        case eEarthMapType::WaterMap:
            left = &s.earthWaterMapMaterial_L;
            right = &s.earthWaterMapMaterial_R;
            break;
        case eEarthMapType::TweleveMonthsMap:
            // The index must fit both lists. With 12 entries in each, 11 is the last one accepted
            // and 12 is reported as a failure.
            if (index >= 0 && static_cast<std::size_t>(index) < s.twelveMonthsMapMaterials_L.size() &&
                static_cast<std::size_t>(index) < s.twelveMonthsMapMaterials_R.size()) {
                left = &s.twelveMonthsMapMaterials_L[static_cast<std::size_t>(index)];
                right = &s.twelveMonthsMapMaterials_R[static_cast<std::size_t>(index)];
            }
            break;
        case eEarthMapType::HistoryMap:
            left = &s.historicalEarthMapMaterial_L;
            right = &s.historicalEarthMapMaterial_R;
            break;
        case eEarthMapType::PrimordialEarthMap:
            if (index >= 0 && index <= 5) {
                const auto epochMap = static_cast<ePrimordialEarthGeochronologicMapType>(index);
                left = s.primordialEarthMapMaterials.GetMapMaterial_L(epochMap);
                right = s.primordialEarthMapMaterials.GetMapMaterial_R(epochMap);
            }
            break;
        default:
            break;
    }
    // Both halves are checked before either load starts, so a missing reference never leaves half
    // a globe loading.
    if (!left || !right || !left->RuntimeKeyIsValid() || !right->RuntimeKeyIsValid()) {
        if (onFailed) onFailed("no skin reference for map " + std::to_string(static_cast<int>(map)) + " index " + std::to_string(index));
        return;
    }
    HandOverMaterial(*left, true, onHalf, onFailed);
    HandOverMaterial(*right, false, onHalf, onFailed);
}

// A skin already in memory is handed over at once, within the call; otherwise the action waits for
// the load. The callbacks are copied into the completion because the caller's references may be
// gone by then.
void ZelAddressableManager::HandOverMaterial(AssetReferenceMaterial& reference, bool isLeft, const EarthHalfAction& onHalf,
                                             const std::function<void(const std::string&)>& onFailed) {
    if (auto material = reference.Asset()) {
        if (onHalf) onHalf(isLeft, material);
        return;
    }
    // A reference left holding a failed load tries again.
    if (reference.IsValid() && reference.IsDone()) reference.ReleaseAsset();
    WeakRef<ZelAddressableManager> self(this);
    reference.LoadAssetAsync().Completed([self, isLeft, onHalf, onFailed](const AssetHandle<Material>& done) {
        if (!self) return;
        if (!done.Succeeded() || !done.Result()) {
            if (onFailed) onFailed(std::string(isLeft ? "left" : "right") + " skin half did not load: " + done.Error());
            return;
        }
        if (onHalf) onHalf(isLeft, done.Result());
    });
}

// Skips references that hold nothing, so a whole theme can be passed whether or not its skins were
// loaded.
void ZelAddressableManager::ReleaseReferences(const std::vector<AssetReferenceMaterial*>& references) {
    for (auto* r : references)
        if (r->IsValid()) r->ReleaseAsset();
}

// Frees the skins of the themes being left and keeps those of the theme being entered. The
// knowledge theme frees all three groups; a theme not listed frees none.
void ZelAddressableManager::OnThemeChangeBegan(eEarthTheme theme) {
    switch (theme) {
        case eEarthTheme::KnowledgeEarth:
            ReleaseReferences(geographyThemeEarthMapMaterials);
            ReleaseReferences(historyThemeEarthMapMaterials);
            ReleaseReferences(primordialThemeEarthMapMaterials);
            break;
        case eEarthTheme::GeographyEarth:
            ReleaseReferences(historyThemeEarthMapMaterials);
            ReleaseReferences(primordialThemeEarthMapMaterials);
            break;
        case eEarthTheme::HistoryEarth:
            ReleaseReferences(geographyThemeEarthMapMaterials);
            ReleaseReferences(primordialThemeEarthMapMaterials);
            break;
        case eEarthTheme::PrimordialEarth:
            ReleaseReferences(geographyThemeEarthMapMaterials);
            ReleaseReferences(historyThemeEarthMapMaterials);
            break;
        default:
            break;
    }
}

// ---- Sprites ----

void ZelAddressableManager::LoadSpriteAsset(const std::string& key, SpriteAction action) {
    if (key.empty()) return;
    if (auto it = loadedSprites.find(key); it != loadedSprites.end() && it->second.IsValid()) {
        if (action) action(it->second);
        return;
    }
    if (auto it = spriteLoadsInFlight_.find(key); it != spriteLoadsInFlight_.end()) {
        it->second.push_back(std::move(action));
        return;
    }
    spriteLoadsInFlight_[key].push_back(std::move(action));
    WeakRef<ZelAddressableManager> self(this);
    AssetDelivery::Get().LoadAsset<Sprite>(key).Completed([self, key](const AssetHandle<Sprite>& done) {
        AssetHandle<Sprite> handle = done;
        ZelAddressableManager* m = self.Get();
        if (!m) {
            handle.Release();
            return;
        }
        // As with clips, the waiting list is removed before the actions run, so they may ask for
        // sprites again.
        auto actions = std::move(m->spriteLoadsInFlight_[key]);
        m->spriteLoadsInFlight_.erase(key);
        auto& slot = m->loadedSprites[key];
        if (slot.IsValid() && !(slot == handle)) slot.Release();
        slot = handle;
        for (auto& a : actions)
            if (a) a(handle);
    });
}

// Records the sprite under the reference's GUID, so that is the key to give when excluding it from
// an unload.
void ZelAddressableManager::LoadSpriteAsset(const AssetReferenceSprite& reference, SpriteAction action) {
    if (!reference.RuntimeKeyIsValid()) return;
    LoadSpriteAsset(reference.AssetGUID(), std::move(action));
}

// Releases and forgets each recorded sprite whose key is not in exclude. Anyone still using one of
// those sprites must have its key in that list.
void ZelAddressableManager::UnloadAllLoadedSpriteAssets(const std::vector<std::string>& exclude) {
    for (auto it = loadedSprites.begin(); it != loadedSprites.end();) {
        // Excluded sprites stay loaded and stay recorded, so a later unload still releases them.
        if (std::find(exclude.begin(), exclude.end(), it->first) != exclude.end()) {
            ++it;
            continue;
        }
        if (it->second.IsValid()) it->second.Release();
        it = loadedSprites.erase(it);
    }
}

// Here the reference itself starts the load, and the handle is recorded by GUID. The action runs
// only on success: an invalid reference or a failed load gives the caller no call at all.
void ZelAddressableManager::LoadSpriteAtlasAsset(AssetReferenceAtlas& reference, AtlasAction action) {
    if (!reference.RuntimeKeyIsValid()) return;
    const std::string id = reference.AssetGUID();
    if (auto it = loadedSpriteAtlases.find(id); it != loadedSpriteAtlases.end() && it->second.IsValid()) {
        if (action) action(it->second);
        return;
    }
    // A reference that finished without an atlas is emptied first, so that the load below is a
    // fresh try.
    if (reference.IsValid() && reference.IsDone() && !reference.Asset()) reference.ReleaseAsset();
    WeakRef<ZelAddressableManager> self(this);
    reference.LoadAssetAsync().Completed([self, id, action](const AssetHandle<SpriteAtlas>& done) {
        ZelAddressableManager* m = self.Get();
        if (!m || !done.Succeeded()) return;
        auto& slot = m->loadedSpriteAtlases[id];
        if (slot.IsValid() && !(slot == done)) slot.Release();
        slot = done;
        if (action) action(done);
    });
}

void ZelAddressableManager::UnloadAllLoadedSpriteAtlasAssets() {
    for (auto& [id, h] : loadedSpriteAtlases)
        if (h.IsValid()) h.Release();
    loadedSpriteAtlases.clear();
}

// ---- Readable textures ----

std::shared_ptr<Texture> ZelAddressableManager::CreateReadableTexture(const std::string& key, const std::shared_ptr<Texture>& source) {
    if (auto it = readableTextures.find(key); it != readableTextures.end()) return it->second;
    if (!source) return nullptr;
    auto copy = source->CreateReadableCopy();
    readableTextures[key] = copy;
    return copy;
}

// Drops the manager's share only; a copy that a caller still holds lives on until that is let go.
void ZelAddressableManager::UnloadReadableTextures() { readableTextures.clear(); }

// ---- Remote packs ----

void ZelAddressableManager::OnGameSceneHasStarted() {
    if (startUpRoutine_.IsRunning()) StopRoutine(startUpRoutine_);
    startUpRoutine_ = StartRoutine(InitializeAndUpdateRoutine());
}

// The steps run strictly in turn: initialise, look for catalog updates, apply them, tell
// listeners, then measure downloads. Measuring comes last so that the sizes follow the updated
// catalogs.
Routine ZelAddressableManager::InitializeAndUpdateRoutine() {
    // The system is asked anew at every step: the one made for the running engine is the one to use.
    Log::Info("Addressable initializing");
    auto init = AssetDelivery::Get().Initialize();
    std::shared_ptr<AsyncOperation> initOp = init.Operation();  // awaited by name (GCC 12)
    co_await initOp;
    init.Release();

    Log::Info("Addressable check for catalog update");
    auto check = AssetDelivery::Get().CheckForCatalogUpdates();
    std::shared_ptr<AsyncOperation> checkOp = check.Operation();  // awaited by name (GCC 12)
    co_await checkOp;
    std::vector<std::string> catalogs;
    // The names are copied out before the handle is released. A failed check leaves the list empty
    // and the start-up goes on with the catalogs at hand.
    if (check.Succeeded() && check.Result()) catalogs = *check.Result();
    check.Release();

    if (!catalogs.empty()) {
        Log::Info("Addressable catalog has update, updating");
        auto update = AssetDelivery::Get().UpdateCatalogs(catalogs);
        std::shared_ptr<AsyncOperation> updateOp = update.Operation();  // awaited by name (GCC 12)
    co_await updateOp;
        update.Release();
    }

    Signals::Get<AddressableHasInitializedAndUpdatedSignal>().Dispatch();
    Log::Info("Addressable Start Checking download size");
    StartSizeCheck();
}

void ZelAddressableManager::StartSizeCheck() {
    // One check at a time: a request while one runs makes it start over from the first label.
    if (sizeCheckRoutine_.IsRunning()) {
        sizeCheckRestart_ = true;
        return;
    }
    sizeCheckRestart_ = false;
    sizeCheckRoutine_ = StartRoutine(CheckDownloadSizeRoutine());
}

// Measures the labels one after another and stores each size as it arrives, so totals read during
// the check mix new and old values. The completed event fires once, after a pass that no restart
// interrupted.
Routine ZelAddressableManager::CheckDownloadSizeRoutine() {
    for (std::size_t i = 0; i < remoteAssetsLabels.size(); ++i) {
        const std::string label = remoteAssetsLabels[i];
        auto sizeRequest = GetDownloadSizeAsync(label);  // awaited by name (GCC 12)
        const std::int64_t size = co_await sizeRequest;
        // Looked at after each wait, since that is when another request can have come in. The size
        // just received is thrown away.
        if (sizeCheckRestart_) {
            // Measured before the cache changed: measure everything again.
            sizeCheckRestart_ = false;
            // The largest value of the type: the loop's own ++i wraps it round to 0, so the next
            // label measured is the first.
            i = static_cast<std::size_t>(-1);
            continue;
        }
        pendingAllRemoteAssetsSize[label] = size;
        Log::Info("<color=#87CEFA>PendingRemoteAssetsSize " + label + " is " + Corvana::longExtensions::GetHumanReadableStorageSize(size) + "</color>");
    }
    // Cleared before the listeners are told, so that the finished check is no longer held while
    // they run.
    sizeCheckRoutine_.Reset();
    checkDownloadSizeCompletedEvent.Invoke();
}

Future<std::int64_t> ZelAddressableManager::GetDownloadSizeAsync(const std::string& key) {
    return SizeOf(AssetDelivery::Get().GetDownloadSize(key));
}

// Asks for the keys together and gives one size for the whole group.
Future<std::int64_t> ZelAddressableManager::GetDownloadSizeAsync(const std::vector<std::string>& keys) {
    return SizeOf(AssetDelivery::Get().GetDownloadSize(keys));
}

// An invalid reference gets a future that is already complete with -1, the same answer as a failed
// request.
Future<std::int64_t> ZelAddressableManager::GetDownloadSizeAsync(const AssetReference& reference) {
    if (!reference.RuntimeKeyIsValid()) return Future<std::int64_t>::FromValue(-1);
    return SizeOf(AssetDelivery::Get().GetDownloadSize(reference.AssetGUID()));
}

// Adds up the known sizes and skips the unknown ones. Sizes of -1, 100 and 50 give 150, -1 and 0
// give 0, and only when no label is known is the total -1.
std::int64_t ZelAddressableManager::GetTotalPendingRemoteAssetsSize() const {
    std::int64_t total = -1;
    for (const auto& label : remoteAssetsLabels) {
        auto it = pendingAllRemoteAssetsSize.find(label);
        const std::int64_t s = it == pendingAllRemoteAssetsSize.end() ? -1 : it->second;
        if (s >= 0) total = total < 0 ? s : total + s;
    }
    return total;
}

// Starts one download for all labels. A total of 0 or -1 returns quietly with no event, so a size
// check must have found something to fetch first.
void ZelAddressableManager::DownloadAllRemoteAssets() {
    if (IsDownloading()) {
        Log::Warning("Addressable download of the remote content packs is already running; the new request is ignored");
        return;
    }
    if (GetTotalPendingRemoteAssetsSize() <= 0) return;
    // A handle kept from a failed download is given back before it is replaced.
    downloadAllRemoteAssetsHandler.Release();
    // Stored before the completion is registered, because the completion compares itself with this
    // member and ignores a download that has since been replaced.
    downloadAllRemoteAssetsHandler = AssetDelivery::Get().DownloadDependencies(remoteAssetsLabels);
    WeakRef<ZelAddressableManager> self(this);
    downloadAllRemoteAssetsHandler.Completed([self](const AssetHandle<void>& done) {
        ZelAddressableManager* m = self.Get();
        if (!m || !(m->downloadAllRemoteAssetsHandler == done)) return;
        if (done.Succeeded()) {
            // The sizes are set to 0 and the handle cleared before the event, so a listener that
            // reads the progress sees 1.
            for (const auto& label : m->remoteAssetsLabels) m->pendingAllRemoteAssetsSize[label] = 0;
            m->downloadAllRemoteAssetsHandler.Release();
            m->downloadAllRemoteAssetsHandler = {};
            m->downloadCompletedEvent.Invoke(true);
        } else {
            Log::Warning("Addressable download of the remote content packs failed: " + done.Error());
            // The failed handle is kept, so GetDownloadPercentComplete reports -1 until the next
            // download replaces it.
            m->downloadCompletedEvent.Invoke(false);
        }
    });
}

// Without a download the answer comes from the sizes: 1 when nothing is pending, 0 when something
// is pending or nothing is known. A failed download gives -1, so callers must test for that before
// showing a bar.
float ZelAddressableManager::GetDownloadPercentComplete() const {
    if (!downloadAllRemoteAssetsHandler.IsValid()) return GetTotalPendingRemoteAssetsSize() == 0 ? 1.0f : 0.0f;
    if (downloadAllRemoteAssetsHandler.Status() == AsyncOperationStatus::Failed) return -1.0f;
    return downloadAllRemoteAssetsHandler.PercentComplete();
}

// Clears the cached packs and measures again whatever the outcome. If a check is already running,
// StartSizeCheck makes it begin anew, since its sizes were taken before the cache was cleared.
void ZelAddressableManager::DeleteAssetCache() {
    WeakRef<ZelAddressableManager> self(this);
    AssetDelivery::Get().ClearDependencyCache(remoteAssetsLabels).Completed([self](const AssetHandle<bool>&) {
        if (ZelAddressableManager* m = self.Get()) m->StartSizeCheck();
    });
}

}  // namespace zel
