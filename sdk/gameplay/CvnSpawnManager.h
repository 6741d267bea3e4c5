#pragma once
// The generic frame's spawner: instantiates the configured assets when the scene starts, highest
// spawn order first, and reports initialised once every counted one exists.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "sdk/gameplay/CvnManagerBase.h"

namespace Corvana::GamePlay {

class CvnSpawnManager;

// One configured spawn (editor-set).
class CvnSpawnFromAddressableData : public std::enable_shared_from_this<CvnSpawnFromAddressableData> {
public:
    virtual ~CvnSpawnFromAddressableData() = default;

    // The asset reference: the key of the object template to instantiate; empty for none.
    std::string asset;
    int spawnOrder = 0;
    bool deactivateWhenSpawn = false;
    std::string parentGameTag;
    CvnSpawnManager* spawnManager = nullptr;

    virtual uint32_t GetSpawnFlags() const = 0;
    virtual void OnSpawnStarted() = 0;
    virtual void OnSpawnEnded(bool success, zel::engine::GameObject* spawned) = 0;

    // Both flag sets non-zero and every bit of the system flags set in the entry's.
    bool CanSpawn(uint32_t systemFlags) const;
    // The transform of the first object tagged parentGameTag; none for an empty tag.
    zel::engine::Transform* GetTargetParent() const;
    // Instantiates the asset asynchronously under the target parent (local placement).
    void Spawn(CvnSpawnManager& manager);
    void OnAssetInstantiated(const zel::engine::InstantiateOperation& operation);
};

class CvnSpawnManager : public CvnManagerBase {
public:
    // Weak references to the objects spawned so far.
    std::vector<zel::engine::WeakRef<zel::engine::GameObject>> AllSpawned;
    int targetSpawnCount = 0;

    void OnCreated() override;
    virtual void SpawnOnCreated();
    virtual uint32_t GetSystemFlags() = 0;
    virtual std::vector<std::shared_ptr<CvnSpawnFromAddressableData>> GetSceneLaunchSpawns() = 0;
    // True when nothing is counted, else when every counted spawn's object still exists.
    bool HasInitialized() override;

    // Keeps re-parenting the object under the tagged parent until it sits there.
    zel::engine::Routine SetSpawnedObjectParent(zel::engine::WeakRef<zel::engine::GameObject> object,
                                                std::string parentGameTag);

protected:
    CvnSpawnManager() = default;

private:
    zel::engine::Routine AwaitInstantiation(std::shared_ptr<CvnSpawnFromAddressableData> entry,
                                            std::shared_ptr<zel::engine::InstantiateOperation> operation);
    friend class CvnSpawnFromAddressableData;
    // The entries of the scene launch, kept while their instantiation runs.
    std::vector<std::shared_ptr<CvnSpawnFromAddressableData>> spawns_;
};

}  // namespace Corvana::GamePlay
