#pragma once
// The keyed asset-delivery system: loads assets by key, asset identifier or label from the
// packaged content folder or from remote content packs, counts references until each load is
// released, keeps the remote catalogue up to date from the content host, measures and downloads
// the packs into a cache and clears it.
//
// Every operation answers a handle at once and completes on the main thread in a later frame
// (when the engine pumps the main-thread queue). Network transfers run on worker threads; a load's
// bytes are read and decoded on decode workers from the moment it is asked for, and the load
// completes at the next pump as ever (which waits for a decode still under way), so a frame-stepped
// run sees every load end on the same frame however fast the workers are.
// An operation still running when the system is destroyed never completes: it is released then,
// and the completions waiting on it are dropped uncalled.
//
// The content host is an http or https address, or a folder (a relative folder lies inside the
// packaged folder, or else inside the generated one). It holds "catalog.json" (see ContentCatalog.h), "catalog.hash" (the catalogue's
// SHA-256 in hex) and the pack files the catalogue names. A pack is installed into the cache only
// when its size and SHA-256 match the catalogue; a download of several packs installs all of them
// or none, so a failed download leaves the cache as it was.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Tasks.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetTypes.h"

namespace zel::engine {

struct AssetDeliveryConfig {
    std::filesystem::path packagedPath;
    // Generated content: packaged paths not found in packagedPath are looked up here.
    std::filesystem::path generatedPath;
    // Downloaded packs and the last remote catalogue; empty: nothing is downloaded or kept.
    std::filesystem::path cachePath;
    // http(s) address or folder; empty: there is no remote content.
    std::string contentHost;
    // The packaged catalogue, relative to packagedPath.
    std::string packagedCatalogFile = "AssetCatalog.json";
    std::int64_t maxCatalogBytes = 16 * 1024 * 1024;

    friend bool operator==(const AssetDeliveryConfig&, const AssetDeliveryConfig&) = default;
};

class AssetDelivery {
public:
    // The identifier of the remote catalogue in update checks.
    static constexpr const char* kRemoteCatalogId = "remote";

    // Becomes the current system until destroyed (tests make their own).
    explicit AssetDelivery(AssetDeliveryConfig config);
    ~AssetDelivery();
    AssetDelivery(const AssetDelivery&) = delete;
    AssetDelivery& operator=(const AssetDelivery&) = delete;

    // The current system; without one made explicitly, one made from the running engine's folders
    // (cache "ContentCache" in the data folder) and the "contentHost" setting, made again when those change.
    static AssetDelivery& Get();
    static AssetDeliveryConfig DefaultConfig();

    const AssetDeliveryConfig& Config() const;

    // ---- Catalogue ----
    // Reads the packaged catalogue and the cached remote one (done on first use by any operation).
    AssetHandle<void> Initialize();
    // The identifiers of the catalogues that have a newer version on the content host.
    AssetHandle<std::vector<std::string>> CheckForCatalogUpdates();
    // Fetches and installs the given catalogues; answers the identifiers updated.
    AssetHandle<std::vector<std::string>> UpdateCatalogs(const std::vector<std::string>& catalogIds);
    // Whether a catalogue locates the key (or asset identifier) for the type.
    bool Exists(const std::string& key, AssetType type);

    // ---- Loading ----
    template <class T>
    AssetHandle<T> LoadAsset(const std::string& keyOrId) {
        return Load(keyOrId, AssetTypeOf<T>::value).template Convert<T>();
    }
    AssetHandle<void> Load(const std::string& keyOrId, AssetType type);
    // Every asset of the type under a key or label; fails when one of them fails.
    template <class T>
    AssetHandle<std::vector<std::shared_ptr<T>>> LoadAssets(const std::string& keyOrLabel);
    // The keys of the assets of a type that a key or label names.
    std::vector<std::string> Locate(const std::string& keyOrLabel, AssetType type);

    // ---- Remote packs ----
    // Bytes still to download for the keys or labels (0: packaged or cached); fails for a text
    // that is neither a known key nor a known label.
    AssetHandle<std::int64_t> GetDownloadSize(const std::string& keyOrLabel);
    AssetHandle<std::int64_t> GetDownloadSize(const std::vector<std::string>& keysOrLabels);
    // Downloads every pack the keys or labels need, each once; progress is the share of bytes received.
    AssetHandle<void> DownloadDependencies(const std::vector<std::string>& keysOrLabels);
    // Removes the cached packs the keys or labels need.
    AssetHandle<bool> ClearDependencyCache(const std::vector<std::string>& keysOrLabels);

    // ---- State, for logs and tests ----
    // Assets loaded and not yet released by every handle.
    std::size_t LoadedAssetCount() const;
    // Unreleased handles of one loaded asset.
    int ReferenceCount(const std::string& key, AssetType type) const;
    // Packs installed in the cache.
    std::vector<std::string> CachedPacks() const;
    // Decodes and pack transfers started so far.
    int LoadsStarted() const;
    int PackTransfersStarted() const;
    // Worker threads still running.
    std::size_t RunningTransfers() const;

    // A new operation, released with the current system if that goes away before it completes.
    static std::shared_ptr<detail::OperationState> NewOperation();
    // Completes an operation at the next pump of the main-thread queue.
    static void CompleteLater(std::shared_ptr<detail::OperationState> state, AsyncOperationStatus status,
                              std::shared_ptr<void> result, std::string error = {});

    struct Core;

private:
    struct DefaultTag {};
    AssetDelivery(AssetDeliveryConfig config, DefaultTag);
    std::shared_ptr<Core> core_;
    AssetDelivery* previous_ = nullptr;
    bool registered_ = false;
};

template <class T>
AssetHandle<std::vector<std::shared_ptr<T>>> AssetDelivery::LoadAssets(const std::string& keyOrLabel) {
    using Result = std::vector<std::shared_ptr<T>>;
    auto state = NewOperation();
    auto keys = Locate(keyOrLabel, AssetTypeOf<T>::value);
    if (keys.empty()) {
        CompleteLater(state, AsyncOperationStatus::Failed, nullptr,
                      "no asset of type " + std::string(AssetTypeName(AssetTypeOf<T>::value)) + " under '" + keyOrLabel + "'");
        return AssetHandle<Result>(state);
    }
    auto parts = std::make_shared<std::vector<AssetHandle<T>>>();
    for (const auto& k : keys) parts->push_back(LoadAsset<T>(k));
    state->onRelease = [parts] {
        for (auto& p : *parts) p.Release();
    };
    auto remaining = std::make_shared<std::size_t>(parts->size());
    std::weak_ptr<detail::OperationState> weak = state;
    for (auto& p : *parts) {
        p.Completed([weak, parts, remaining](const AssetHandle<T>&) {
            if (--*remaining != 0) return;
            auto s = weak.lock();
            if (!s) return;
            auto result = std::make_shared<Result>();
            std::string error;
            for (auto& part : *parts) {
                if (part.Succeeded()) {
                    result->push_back(part.Result());
                } else if (error.empty()) {
                    error = part.Error();
                }
            }
            if (error.empty()) {
                s->Complete(AsyncOperationStatus::Succeeded, result);
            } else {
                for (auto& part : *parts) part.Release();
                s->onRelease = nullptr;
                s->Complete(AsyncOperationStatus::Failed, nullptr, error);
            }
        });
    }
    return AssetHandle<Result>(state);
}

}  // namespace zel::engine
