#pragma once
// The keyed asset-delivery system under the generic frame's asset manager: loading and releasing
// by key, catalogue initialisation and updates, download sizes, downloads and cache clearing.
// The platform (or a test) supplies an ICvnAssetDelivery; operations report through handles that
// complete on the main thread.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Routine.h"

namespace Corvana::GamePlay {

// The type asked for when a sprite is loaded.
struct CvnSpriteKind {};

// A reference to an asset by its identifier; empty for none.
struct CvnAssetReference {
    std::string assetGuid;
    bool IsSet() const { return !assetGuid.empty(); }
};

class CvnAssetHandle : public zel::engine::AsyncOperation {
public:
    enum class Status { None, Succeeded, Failed };

    bool IsDone() const override { return status_ != Status::None; }
    float Progress() const override { return IsDone() ? 1.0f : progress_; }
    Status GetStatus() const { return status_; }
    // The loaded asset, the catalogue ids, the size (int64_t) or the success (bool), by operation.
    const std::any& Result() const { return result_; }
    // False once released.
    bool IsValid() const { return valid_; }

    // Runs the callback when the operation completes (at once when it already has).
    void Completed(std::function<void(CvnAssetHandle&)> callback);

    // The delivery system's side.
    void SetProgress(float progress) { progress_ = progress; }
    void Complete(Status status, std::any result = {});
    void Invalidate() { valid_ = false; }

    static std::shared_ptr<CvnAssetHandle> Failed();

private:
    Status status_ = Status::None;
    float progress_ = 0;
    bool valid_ = true;
    std::any result_;
    std::vector<std::function<void(CvnAssetHandle&)>> callbacks_;
};

using CvnAssetHandlePtr = std::shared_ptr<CvnAssetHandle>;

class ICvnAssetDelivery {
public:
    virtual ~ICvnAssetDelivery() = default;
    virtual CvnAssetHandlePtr Initialize() = 0;
    // Result: std::vector<std::string>, the ids of the catalogues that have updates.
    virtual CvnAssetHandlePtr CheckForCatalogUpdates() = 0;
    virtual CvnAssetHandlePtr UpdateCatalogs(const std::vector<std::string>& catalogIds) = 0;
    virtual CvnAssetHandlePtr LoadAsset(const std::string& key, std::type_index type) = 0;
    virtual void Release(CvnAssetHandle& handle) { handle.Invalidate(); }
    // The dependencies of all keys together (the union of their locations).
    virtual CvnAssetHandlePtr DownloadDependencies(const std::vector<std::string>& keys) = 0;
    // The primary keys of the locations of a key, reference identifier or label (in order,
    // duplicates possible); empty when nothing is located.
    virtual std::vector<std::string> LocatePrimaryKeys(const std::string& keyOrLabel) = 0;
    virtual bool Locates(const std::string& key, std::type_index type) const = 0;
    // Result: int64_t, the bytes still to download.
    virtual CvnAssetHandlePtr GetDownloadSize(const std::vector<std::string>& keys) = 0;
    // Result: bool.
    virtual CvnAssetHandlePtr ClearDependencyCache(const std::vector<std::string>& labels) = 0;
};

}  // namespace Corvana::GamePlay
