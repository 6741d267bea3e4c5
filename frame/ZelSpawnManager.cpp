/*
 * Turns a list of asset references into scene objects and reports when start-up may go on.
 * Creation claims the singleton, then filters and orders the entries and starts one asynchronous
 * instantiation for each accepted entry. A routine per instantiation records the object or the
 * failure and raises the finished count, which the readiness check compares with the target count.
 * Moving an object under its tagged parent happens afterwards, and start-up does not wait for it.
 */
#include "frame/ZelSpawnManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelGameInstance.h"

using namespace zel::engine;

namespace zel {

std::string ZelSpawnFromResourceData::SearchName() const {
    auto slash = resourceFileName.rfind('/');
    return slash == std::string::npos ? resourceFileName : resourceFileName.substr(slash + 1);
}

bool ZelSpawnObjectBaseData::CanSpawn(int systemFlags) const {
    if (spawnFlags == None) return false;
    if (spawnOnlyOnceDuringGamePlay) {
        std::string search = SearchName();
        // An empty text is found in any name, so without this test an empty search name would
        // refuse the entry as soon as one once-only object lives.
        if (!search.empty() && ZelGameInstance::Instance) {
            for (auto& ref : ZelGameInstance::Instance->oneTimeSpawns)
                if (GameObject* o = ref.Get(); o && o->Name().find(search) != std::string::npos) return false;
        }
    }
    // Needs both the device kind and the hardware class: a pad with A8 gives 2 | 4 = 6, which
    // flags of 14 accept (14 & 6 = 6) and flags of 2 refuse (2 & 6 = 2).
    return SpawnFlagExtension::HasFlag(spawnFlags, systemFlags);
}

void ZelSpawnFromAddressableData::Spawn(ZelSpawnManager& spawner) {
    ZelSpawnObjectBaseData::Spawn(spawner);
    Transform* parent = nullptr;
    if (!parentGameTag.empty())
        if (GameObject* tagged = Objects::FindWithTag(parentGameTag)) parent = &tagged->GetTransform();
    spawner.Track(Engine::Get().Templates().InstantiateAsync(asset, parent), *this);
}

int ZelSpawnManager::SystemFlags() {
    if (systemFlagsOverride) return systemFlagsOverride;
    return (ZelDeviceManager::IsPad ? ForPad : ForPhone) | (ZelDeviceManager::HasA8 ? ForA8 : ForNonA8);
}

void ZelSpawnManager::OnCreated() {
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
    // Spawning is watched by routines of this spawner: an inactive one spawns once activated.
    if (GetGameObject().IsActiveInHierarchy())
        SpawnAll();
    else
        StartRoutineWhenActive(SpawnWhenActivated());
}

Routine ZelSpawnManager::SpawnWhenActivated() {
    SpawnAll();
    co_return;
}

void ZelSpawnManager::SpawnAll() {
    auto sorted = assetSpawns;
    // Higher orders go first and equal ones keep their list order: 0, 5, 0 becomes 5, then the two
    // zeros as listed. Sorting a copy leaves assetSpawns as it was.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.spawnOrder > b.spawnOrder; });
    const int flags = SystemFlags();
    for (auto& entry : sorted) {
        if (!entry.CanSpawn(flags)) continue;
        // Raised before the spawn starts, so the finished count cannot run ahead of the target.
        ++targetSpawnCount;
        entry.Spawn(*this);
    }
}

void ZelSpawnManager::OnDestroyed() {
    ZelManagerBase::OnDestroyed();
    ReleaseSingleton(this);
}

void ZelSpawnManager::Track(std::shared_ptr<InstantiateOperation> op, const ZelSpawnFromAddressableData& entry) {
    // The spawner is active here (spawning waits for that), so the watch always starts.
    StartRoutineWhenActive(WatchSpawn(std::move(op), entry));
}

// Takes the entry by value because SpawnAll's sorted list is gone by the time a waiting routine
// resumes.
Routine ZelSpawnManager::WatchSpawn(std::shared_ptr<InstantiateOperation> op, ZelSpawnFromAddressableData entry) {
    // Awaited through a named local: GCC 12 may destroy a temporary inside co_await twice.
    std::shared_ptr<AsyncOperation> pending = op;
    co_await pending;
    GameObject* object = op->Result();
    if (!object) {
        ++failed_;
        ++finished_;
        Log::Error("[ZelSpawnManager] spawning '" + entry.asset + "' failed; start-up goes on without it");
        co_return;
    }
    allSpawned.emplace_back(object);
    if (entry.deactivateWhenSpawn) object->SetActive(false);
    if (entry.spawnOnlyOnceDuringGamePlay && ZelGameInstance::Instance)
        ZelGameInstance::Instance->oneTimeSpawns.emplace_back(object);
    ++finished_;
    if (!entry.parentGameTag.empty())
        StartRoutineWhenActive(ReparentRoutine(WeakRef<GameObject>(object), entry.parentGameTag));
}

Routine ZelSpawnManager::ReparentRoutine(WeakRef<GameObject> object, std::string tag) {
    // Tries once a frame until the object sits under a parent with the tag or is gone. The weak
    // reference is read again after each wait, since the object may be destroyed in between.
    while (true) {
        GameObject* o = object.Get();
        if (!o) co_return;
        Transform* parent = o->GetTransform().Parent();
        if (parent && parent->GetGameObject().CompareTag(tag)) co_return;
        co_await NextFrame();
        o = object.Get();
        if (!o) co_return;
        if (GameObject* tagged = Objects::FindWithTag(tag)) o->GetTransform().SetParent(&tagged->GetTransform(), false);
    }
}

bool ZelSpawnManager::HasInitialized() {
    if (targetSpawnCount <= 0) return true;
    // A spawned object that vanished before the scene started counts as finished, with an error.
    for (auto it = allSpawned.begin(); it != allSpawned.end();) {
        if (!*it) {
            // Only the failure count goes up: WatchSpawn already counted this object as finished.
            // Erasing the entry keeps later calls from counting it again.
            ++failed_;
            Log::Error("[ZelSpawnManager] a spawned object was destroyed before the scene started");
            it = allSpawned.erase(it);
        } else {
            ++it;
        }
    }
    return finished_ >= targetSpawnCount;
}

GameObject* ZelSpawnManager::FindFirstSpawnedSceneObjectWithTag(const std::string& tag) const {
    // Searches in the order the instantiations completed, which may differ from spawnOrder.
    for (auto& ref : allSpawned)
        if (GameObject* o = ref.Get(); o && o->CompareTag(tag)) return o;
    return nullptr;
}

}  // namespace zel
