#pragma once
// A reference to one asset by its identifier, as set in editor data, that keeps its own load:
// loading it again while that load is valid answers the same handle instead of loading twice.

#include <memory>
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetTypes.h"

namespace zel::engine {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string assetGuid) : guid_(std::move(assetGuid)) {}
    virtual ~AssetReference() = default;

    const std::string& AssetGUID() const { return guid_; }
    // Whether the reference names an asset at all.
    bool RuntimeKeyIsValid() const { return !guid_.empty(); }
    // Whether the reference holds a load that has not been released.
    bool IsValid() const { return handle_.IsValid(); }
    bool IsDone() const { return handle_.IsDone(); }
    const AssetHandle<void>& OperationHandle() const { return handle_; }
    // Releases the reference's load, if any.
    void ReleaseAsset() {
        handle_.Release();
        handle_ = {};
    }

protected:
    AssetHandle<void> LoadUntyped(AssetType type);
    AssetHandle<void> handle_;

private:
    std::string guid_;
};

template <class T>
class AssetReferenceT : public AssetReference {
public:
    using AssetReference::AssetReference;

    // Starts the load, or answers the reference's valid load of before.
    AssetHandle<T> LoadAssetAsync() { return LoadUntyped(AssetTypeOf<T>::value).template Convert<T>(); }
    // The loaded asset, or none while not loaded (or failed).
    std::shared_ptr<T> Asset() const { return handle_.template Convert<T>().Result(); }
    AssetHandle<T> Handle() const { return handle_.template Convert<T>(); }
};

}  // namespace zel::engine
