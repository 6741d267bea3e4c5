#pragma once
// The generic frame's thin manager over the keyed asset-delivery system.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Tasks.h"
#include "sdk/gameplay/CvnAssetDelivery.h"
#include "sdk/gameplay/CvnManagerBase.h"

namespace Corvana::GamePlay {

class CvnAddressableManager : public CvnManagerBase {
public:
    using Callback = std::function<void(CvnAssetHandle&)>;

    static CvnAddressableManager* Instance();

    // The delivery system every operation goes to; without one, operations fail (sizes are -1).
    static void SetAssetDelivery(std::shared_ptr<ICvnAssetDelivery> delivery);
    static ICvnAssetDelivery* AssetDelivery();

    // Claims Instance when empty; a second copy destroys its own object and stops.
    void OnCreated() override;
    void OnDestroyed() override;

    // Initialises the delivery system; then, when asked, checks the catalogues and updates those
    // that have updates.
    zel::engine::Routine ManualInitialize(bool updateCatalog);
    virtual void OnAddressableManualInitializationDone() {}
    virtual void OnAddressableCatalogUpdateDone() {}

    template <class T>
    static CvnAssetHandlePtr LoadAssetAsync(const std::string& key, Callback completed = {}) {
        return LoadAssetAsync(key, std::type_index(typeid(T)), std::move(completed));
    }
    static CvnAssetHandlePtr LoadAssetAsync(const std::string& key, std::type_index type, Callback completed);
    static CvnAssetHandlePtr LoadSpriteAsset(const CvnAssetReference& reference, Callback completed = {});
    static CvnAssetHandlePtr LoadSpriteAsset(const std::string& key, Callback completed = {});
    // False when the handle is not valid; otherwise releases it.
    static bool UnloadAsset(const CvnAssetHandlePtr& handle);
    // The handle is not released automatically.
    static CvnAssetHandlePtr DownloadRemoteAssets(const std::vector<std::string>& keys, Callback completed,
                                                  CvnAssetHandlePtr& handle);
    // The primary key of the reference's first location, or empty.
    static std::string GetAddressFromAssetReference(const CvnAssetReference& reference);
    // The distinct primary keys of the label's locations; none (not an empty list) without any.
    static std::optional<std::vector<std::string>> GetAssetKeysFromAssetLabel(const std::string& label);
    static bool AddressableResourceExists(const std::string& key, std::type_index type);
    // The bytes still to download, or -1 when the query did not succeed.
    static zel::engine::Future<int64_t> GetDownloadSizeAsync(const std::vector<std::string>& keys);
    static zel::engine::Future<int64_t> GetDownloadSizeAsync(const CvnAssetReference& reference);
    static zel::engine::Future<int64_t> GetDownloadSizeAsync(const std::string& key);
    static void DeleteAssetCache(const std::vector<std::string>& labels, std::function<void(bool)> completed);

private:
    bool claimed_ = false;
};

}  // namespace Corvana::GamePlay
