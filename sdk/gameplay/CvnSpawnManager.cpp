/*
 * Spawns the scene's launch entries and holds the scene back until their objects exist.
 * SpawnOnCreated sorts and filters the entries and counts those with an asset; each one starts an
 * asynchronous instantiation, and a routine on the manager hands the result back to the entry. The
 * entry then records the object in AllSpawned, which HasInitialized compares with the count.
 */
#include "sdk/gameplay/CvnSpawnManager.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace Corvana::GamePlay {

using namespace zel::engine;

bool CvnSpawnFromAddressableData::CanSpawn(uint32_t systemFlags) const {
    uint32_t own = GetSpawnFlags();
    // For example, own flags 6 accept system flags 2, but not 3, because bit 0 is missing from 6.
    return systemFlags != 0 && own != 0 && (own & systemFlags) == systemFlags;
}

Transform* CvnSpawnFromAddressableData::GetTargetParent() const {
    if (parentGameTag.empty()) return nullptr;
    GameObject* parent = Engine::Get().FindWithTag(parentGameTag);
    return parent ? &parent->GetTransform() : nullptr;
}

void CvnSpawnFromAddressableData::Spawn(CvnSpawnManager& manager) {
    spawnManager = &manager;
    Transform* parent = GetTargetParent();
    if (asset.empty()) return;
    OnSpawnStarted();
    auto operation = Engine::Get().Templates().InstantiateAsync(asset, parent);
    auto self = weak_from_this().lock();
    // An entry not held by a shared pointer is the caller's to keep alive.
    if (!self) self = std::shared_ptr<CvnSpawnFromAddressableData>(this, [](CvnSpawnFromAddressableData*) {});
    // The routine holds shared pointers to the entry and the operation, so a shared entry lives
    // until its result arrives even if the manager's list lets go of it.
    manager.StartRoutineWhenActive(manager.AwaitInstantiation(self, operation));
}

void CvnSpawnFromAddressableData::OnAssetInstantiated(const InstantiateOperation& operation) {
    GameObject* object = operation.Succeeded() ? operation.Result() : nullptr;
    if (!object || !spawnManager) {
        OnSpawnEnded(false, nullptr);
        return;
    }
    // The object is recorded before OnSpawnEnded, so a hook that asks HasInitialized finds it
    // counted.
    spawnManager->AllSpawned.emplace_back(object);
    if (deactivateWhenSpawn) object->SetActive(false);
    if (!parentGameTag.empty()) spawnManager->StartRoutineWhenActive(spawnManager->SetSpawnedObjectParent(object, parentGameTag));
    OnSpawnEnded(true, object);
}

void CvnSpawnManager::OnCreated() {
    CvnManagerBase::OnCreated();
    // The list is emptied before the spawns start, because their completions append to it.
    AllSpawned.clear();
    SpawnOnCreated();
}

void CvnSpawnManager::SpawnOnCreated() {
    spawns_ = GetSceneLaunchSpawns();
    // The stable sort keeps entries of equal order as they were given: orders 1, 5, 5 become 5, 5,
    // 1 with the two fives in their old sequence.
    std::stable_sort(spawns_.begin(), spawns_.end(),
                     [](const auto& a, const auto& b) { return a->spawnOrder > b->spawnOrder; });
    uint32_t systemFlags = GetSystemFlags();
    for (const auto& entry : spawns_) {
        if (!entry || !entry->CanSpawn(systemFlags)) continue;
        // An entry without an asset is never spawned, so counting it would hold the scene forever.
        if (!entry->asset.empty()) ++targetSpawnCount;
        entry->Spawn(*this);
    }
}

bool CvnSpawnManager::HasInitialized() {
    if (targetSpawnCount <= 0) return true;
    int alive = 0;
    // Only living objects count. With a target of 3 and two arrived this gives false, and it turns
    // false again if one of three is destroyed later.
    for (const auto& ref : AllSpawned)
        if (ref) ++alive;
    return alive == targetSpawnCount;
}

Routine CvnSpawnManager::AwaitInstantiation(std::shared_ptr<CvnSpawnFromAddressableData> entry,
                                            std::shared_ptr<InstantiateOperation> operation) {
    std::shared_ptr<AsyncOperation> wait = operation;
    co_await wait;
    entry->OnAssetInstantiated(*operation);
}

Routine CvnSpawnManager::SetSpawnedObjectParent(WeakRef<GameObject> object, std::string parentGameTag) {
    if (parentGameTag.empty()) co_return;
    // The lambda captures by reference, which holds across the waits because the routine's
    // parameters live in its own frame.
    auto placed = [&] {
        GameObject* o = object.Get();
        if (!o) return true;  // gone: nothing left to place
        Transform* parent = o->GetTransform().Parent();
        return parent && parent->GetGameObject().CompareTag(parentGameTag);
    };
    while (!placed()) {
        co_await NextFrame();
        GameObject* o = object.Get();
        if (!o) co_return;
        GameObject* target = Engine::Get().FindWithTag(parentGameTag);
        // After this the loop tests the parent again at once, so a successful move ends the
        // routine without another frame. If no object has the tag yet, it looks again next frame.
        if (target) o->GetTransform().SetParent(&target->GetTransform(), false);
    }
}

}  // namespace Corvana::GamePlay
