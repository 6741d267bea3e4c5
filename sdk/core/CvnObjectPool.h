#pragma once
// A scene component that keeps inactive copies of one template object for reuse.
//
// An object counts as free when it is inactive in the hierarchy and parented to the pool: one a
// caller took and left active under the pool is in use, and one a caller deactivated elsewhere
// stays in use until it is given back. The pool never shrinks and never destroys its copies; they
// go with the pool's scene object.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Corvana::Core {

class CvnObjectPool : public zel::engine::Component {
public:
    // Editor-set: the name of the object template to copy, and how many copies to make up front.
    std::string objectToPool;
    int amountToPool = 0;
    bool spawnPoolAtStart = true;

    void OnStarted() override;

    // False when the pool is already filled; otherwise makes the list and the copies, parked
    // inactive under the pool.
    bool SpawnPool();
    bool HasSpawnedPool() const { return pooledObjects_.has_value(); }
    // The first free copy in list order; when none is free, one more when allowed. Nullptr before
    // the pool is filled. The copy stays inactive and under the pool: the caller places,
    // re-parents and activates it.
    zel::engine::GameObject* GetPooledObject(bool allowSpawnExtra);
    // False before the pool is filled; otherwise parks one more copy.
    bool SpawnExtraSingle();
    // Gives an object back: under the pool again with its local placement kept, and inactive.
    void SetPooledObjectNotInUse(zel::engine::GameObject* object);

    // Nullptr until the pool has been filled; copies destroyed since read as empty references.
    const std::vector<zel::engine::WeakRef<zel::engine::GameObject>>* PooledObjects() const {
        return pooledObjects_ ? &*pooledObjects_ : nullptr;
    }

private:
    zel::engine::GameObject* MakeCopy();
    std::optional<std::vector<zel::engine::WeakRef<zel::engine::GameObject>>> pooledObjects_;
};

}  // namespace Corvana::Core
