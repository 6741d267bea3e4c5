#pragma once
// The start-up spawner: makes the scene's content objects from asset references, filtered by
// device kind and hardware class, and holds the scene back until every one of them is made.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSingleton.h"

namespace zel {

enum eSpawnFlags : int { None = 0, ForPhone = 1, ForPad = 2, ForA8 = 4, ForNonA8 = 8 };

struct SpawnFlagExtension {
    // Whether every bit of `flag` is set in `flags`.
    static bool HasFlag(int flags, int flag) { return (flags & flag) == flag; }
};

class ZelSpawnManager;

struct ZelSpawnObjectBaseData {
    int spawnFlags = None;
    int spawnOrder = 0;
    bool deactivateWhenSpawn = false;
    std::string parentGameTag;
    bool spawnOnlyOnceDuringGamePlay = false;
    ZelSpawnManager* spawnManager = nullptr;

    virtual ~ZelSpawnObjectBaseData() = default;
    bool CanSpawn(int systemFlags) const;
    virtual void Spawn(ZelSpawnManager& spawner) { spawnManager = &spawner; }

protected:
    // The name searched among the once-per-run objects; empty for asset references.
    virtual std::string SearchName() const { return {}; }
};

struct ZelSpawnFromTemplateData : ZelSpawnObjectBaseData {
    std::string objectTemplate;

protected:
    std::string SearchName() const override { return objectTemplate; }
};

struct ZelSpawnFromResourceData : ZelSpawnObjectBaseData {
    std::string resourceFileName;

protected:
    std::string SearchName() const override;
};

struct ZelSpawnFromAddressableData : ZelSpawnObjectBaseData {
    // The asset reference: the key of the object template to instantiate.
    std::string asset;
    void Spawn(ZelSpawnManager& spawner) override;
};

class ZelSpawnManager : public ZelManagerBase, public ZelSingleton<ZelSpawnManager> {
public:
    std::vector<ZelSpawnFromAddressableData> assetSpawns;
    std::vector<zel::engine::WeakRef<zel::engine::GameObject>> allSpawned;
    int targetSpawnCount = 0;

    // Device kind and hardware class of this run, as spawn flags; tests may set them.
    static inline int systemFlagsOverride = 0;
    static int SystemFlags();

    void OnCreated() override;
    void OnDestroyed() override;
    bool HasInitialized() override;
    zel::engine::GameObject* FindFirstSpawnedSceneObjectWithTag(const std::string& tag) const;

    // Spawns that ended without an object (a failed instantiation or an object destroyed before the
    // scene started); they count as finished so that start-up goes on.
    int FailedSpawnCount() const { return failed_; }

private:
    friend struct ZelSpawnFromAddressableData;
    void SpawnAll();
    zel::engine::Routine SpawnWhenActivated();
    void Track(std::shared_ptr<zel::engine::InstantiateOperation> op, const ZelSpawnFromAddressableData& entry);
    zel::engine::Routine WatchSpawn(std::shared_ptr<zel::engine::InstantiateOperation> op, ZelSpawnFromAddressableData entry);
    zel::engine::Routine ReparentRoutine(zel::engine::WeakRef<zel::engine::GameObject> object, std::string tag);
    int finished_ = 0;
    int failed_ = 0;
};

}  // namespace zel
