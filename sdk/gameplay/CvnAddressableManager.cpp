/*
 * Passes asset loads, downloads, size queries and cache clearing to one installed delivery object,
 * and reports each outcome through a handle that runs callbacks on completion. The delivery sits
 * in a process-wide slot that is read again for each operation. Where it is missing or returns a
 * null handle, asynchronous calls answer with a failed handle or -1, so callers need no separate
 * path. The static operations do not need a manager instance; the component itself claims the
 * Instance slot and runs the start-up sequence.
 */
#include "sdk/gameplay/CvnAddressableManager.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace Corvana::GamePlay {

using namespace zel::engine;

// On a finished handle the callback runs before this call returns, so the caller must have its own
// state ready first.
void CvnAssetHandle::Completed(std::function<void(CvnAssetHandle&)> callback) {
    if (!callback) return;
    if (IsDone()) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

// Only the first completion counts; later calls change neither status nor result.
void CvnAssetHandle::Complete(Status status, std::any result) {
    if (IsDone()) return;
    status_ = status;
    result_ = std::move(result);
    // The status is already set, so a callback that registers another one has it run at once and
    // does not touch the list being walked. Moving the list out also frees what the callbacks
    // captured, which may include this handle.
    auto callbacks = std::move(callbacks_);
    for (auto& c : callbacks) c(*this);
}

std::shared_ptr<CvnAssetHandle> CvnAssetHandle::Failed() {
    auto h = std::make_shared<CvnAssetHandle>();
    h->Complete(Status::Failed);
    return h;
}

namespace {

WeakRef<CvnAddressableManager>& InstanceSlot() {
    static WeakRef<CvnAddressableManager> slot;
    return slot;
}

std::shared_ptr<ICvnAssetDelivery>& DeliverySlot() {
    static std::shared_ptr<ICvnAssetDelivery> delivery;
    return delivery;
}

// Turns a null handle into a failed one, so the callback still runs, in that case before Attach
// returns.
CvnAssetHandlePtr Attach(CvnAssetHandlePtr handle, CvnAddressableManager::Callback completed) {
    if (!handle) handle = CvnAssetHandle::Failed();
    handle->Completed(std::move(completed));
    return handle;
}

}  // namespace

CvnAddressableManager* CvnAddressableManager::Instance() { return InstanceSlot().Get(); }

void CvnAddressableManager::SetAssetDelivery(std::shared_ptr<ICvnAssetDelivery> delivery) {
    DeliverySlot() = std::move(delivery);
}

// The pointer does not own the delivery: replacing the delivery can destroy it, so do not keep the
// pointer across a wait.
ICvnAssetDelivery* CvnAddressableManager::AssetDelivery() { return DeliverySlot().get(); }

void CvnAddressableManager::OnCreated() {
    if (CvnAddressableManager* other = Instance(); other && other != this) {
        // Destroys the whole game object, not just this component, and leaves before the base
        // set-up runs.
        Engine::Get().Destroy(&GetGameObject());
        return;
    }
    InstanceSlot() = this;
    claimed_ = true;
    CvnManagerBase::OnCreated();
}

void CvnAddressableManager::OnDestroyed() {
    // A rejected second copy never ran the base set-up, so it must skip the matching tear-down and
    // leave the slot to its owner.
    if (!claimed_) return;
    CvnManagerBase::OnDestroyed();
    if (Instance() == this) InstanceSlot().Reset();
}

// Each wait is on a named operation: GCC 12 can destroy temporaries of a co_await operand twice.
Routine CvnAddressableManager::ManualInitialize(bool updateCatalog) {
    ICvnAssetDelivery* delivery = AssetDelivery();
    CvnAssetHandlePtr init = delivery ? delivery->Initialize() : nullptr;
    if (!init) init = CvnAssetHandle::Failed();
    std::shared_ptr<AsyncOperation> wait = init;
    co_await wait;
    // Runs once the wait ends, after a failed initialisation too, because the status is not read
    // here.
    OnAddressableManualInitializationDone();
    if (!updateCatalog) co_return;
    // Fetched again because the delivery may have been replaced or removed while the routine was
    // suspended.
    delivery = AssetDelivery();
    CvnAssetHandlePtr check = delivery ? delivery->CheckForCatalogUpdates() : nullptr;
    if (!check) check = CvnAssetHandle::Failed();
    wait = check;
    co_await wait;
    std::vector<std::string> ids;
    // The pointer form of any_cast gives null on an empty or differently typed result instead of
    // throwing. A failed check without a list therefore leaves ids empty, and the update is
    // skipped.
    if (auto* found = std::any_cast<std::vector<std::string>>(&check->Result())) ids = *found;
    delivery = AssetDelivery();
    if (!ids.empty() && delivery) {
        CvnAssetHandlePtr update = delivery->UpdateCatalogs(ids);
        if (!update) update = CvnAssetHandle::Failed();
        wait = update;
        co_await wait;
    }
    // Also reached when there was nothing to update.
    OnAddressableCatalogUpdateDone();
}

CvnAssetHandlePtr CvnAddressableManager::LoadAssetAsync(const std::string& key, std::type_index type,
                                                        Callback completed) {
    ICvnAssetDelivery* delivery = AssetDelivery();
    return Attach(delivery ? delivery->LoadAsset(key, type) : nullptr, std::move(completed));
}

CvnAssetHandlePtr CvnAddressableManager::LoadSpriteAsset(const CvnAssetReference& reference, Callback completed) {
    return LoadAssetAsync(reference.assetGuid, std::type_index(typeid(CvnSpriteKind)), std::move(completed));
}

CvnAssetHandlePtr CvnAddressableManager::LoadSpriteAsset(const std::string& key, Callback completed) {
    return LoadAssetAsync(key, std::type_index(typeid(CvnSpriteKind)), std::move(completed));
}

bool CvnAddressableManager::UnloadAsset(const CvnAssetHandlePtr& handle) {
    // An unloaded handle is no longer valid, so a second call returns false and does not release
    // it twice.
    if (!handle || !handle->IsValid()) return false;
    if (ICvnAssetDelivery* delivery = AssetDelivery()) {
        delivery->Release(*handle);
    }
    // Done here as well because Release can be overridden, and because without a delivery nothing
    // else would mark the handle.
    handle->Invalidate();
    return true;
}

CvnAssetHandlePtr CvnAddressableManager::DownloadRemoteAssets(const std::vector<std::string>& keys, Callback completed,
                                                              CvnAssetHandlePtr& handle) {
    ICvnAssetDelivery* delivery = AssetDelivery();
    // If the operation has already finished, the callback runs inside Attach, before the
    // out-parameter is assigned. A callback should use the handle it is given, not the caller's
    // variable.
    handle = Attach(delivery ? delivery->DownloadDependencies(keys) : nullptr, std::move(completed));
    return handle;
}

std::string CvnAddressableManager::GetAddressFromAssetReference(const CvnAssetReference& reference) {
    ICvnAssetDelivery* delivery = AssetDelivery();
    if (!delivery || !reference.IsSet()) return {};
    auto keys = delivery->LocatePrimaryKeys(reference.assetGuid);
    return keys.empty() ? std::string() : keys.front();
}

std::optional<std::vector<std::string>> CvnAddressableManager::GetAssetKeysFromAssetLabel(const std::string& label) {
    ICvnAssetDelivery* delivery = AssetDelivery();
    if (!delivery) return std::nullopt;
    auto keys = delivery->LocatePrimaryKeys(label);
    if (keys.empty()) return std::nullopt;
    std::vector<std::string> distinct;
    // The linear search keeps the order of first appearance: a, b, a becomes a, b.
    for (auto& k : keys)
        if (std::find(distinct.begin(), distinct.end(), k) == distinct.end()) distinct.push_back(k);
    return distinct;
}

bool CvnAddressableManager::AddressableResourceExists(const std::string& key, std::type_index type) {
    ICvnAssetDelivery* delivery = AssetDelivery();
    return delivery && delivery->Locates(key, type);
}

Future<int64_t> CvnAddressableManager::GetDownloadSizeAsync(const std::vector<std::string>& keys) {
    ICvnAssetDelivery* delivery = AssetDelivery();
    CvnAssetHandlePtr handle = delivery ? delivery->GetDownloadSize(keys) : nullptr;
    if (!handle) return Future<int64_t>::FromValue(-1);
    Promise<int64_t> promise;
    // The promise is captured by copy and lives in the callback until the handle completes, which
    // may be long after this function has returned.
    handle->Completed([promise](CvnAssetHandle& h) mutable {
        // The stored type must be exactly int64_t; a plain int gives null here and the answer
        // becomes -1.
        const auto* size = std::any_cast<int64_t>(&h.Result());
        if (h.GetStatus() == CvnAssetHandle::Status::Succeeded && size) {
            promise.SetValue(*size);
            h.Invalidate();
        } else {
            promise.SetValue(-1);
        }
    });
    return promise.GetFuture();
}

Future<int64_t> CvnAddressableManager::GetDownloadSizeAsync(const CvnAssetReference& reference) {
    return GetDownloadSizeAsync(std::vector<std::string>{reference.assetGuid});
}

Future<int64_t> CvnAddressableManager::GetDownloadSizeAsync(const std::string& key) {
    return GetDownloadSizeAsync(std::vector<std::string>{key});
}

void CvnAddressableManager::DeleteAssetCache(const std::vector<std::string>& labels, std::function<void(bool)> completed) {
    ICvnAssetDelivery* delivery = AssetDelivery();
    CvnAssetHandlePtr handle = delivery ? delivery->ClearDependencyCache(labels) : nullptr;
    Attach(handle, [completed](CvnAssetHandle& h) {
        const auto* ok = std::any_cast<bool>(&h.Result());
        // A success without a bool result counts as cleared; a stored false, or any status but
        // Succeeded, reports false.
        bool result = h.GetStatus() == CvnAssetHandle::Status::Succeeded && (!ok || *ok);
        // The caller never receives this handle, so it is given up here, before the callback runs.
        h.Invalidate();
        if (completed) completed(result);
    });
}

}  // namespace Corvana::GamePlay
