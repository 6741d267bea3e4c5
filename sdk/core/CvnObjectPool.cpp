/*
 * Keeps inactive copies of a template object under its own transform and hands them out for reuse.
 * SpawnPool has to run first; until then the requests for copies fail.
 */
#include "sdk/core/CvnObjectPool.h"

#include "engine/core/Engine.h"

namespace Corvana::Core {

using zel::engine::GameObject;

void CvnObjectPool::OnStarted() {
    if (spawnPoolAtStart) SpawnPool();
}

GameObject* CvnObjectPool::MakeCopy() {
    GameObject* copy = zel::engine::Engine::Get().Templates().Instantiate(objectToPool, &GetTransform());
    if (!copy) return nullptr;
    copy->SetActive(false);
    pooledObjects_->emplace_back(copy);
    return copy;
}

bool CvnObjectPool::SpawnPool() {
    if (pooledObjects_) return false;
    pooledObjects_.emplace();
    for (int i = 0; i < amountToPool; ++i) MakeCopy();
    return true;
}

GameObject* CvnObjectPool::GetPooledObject(bool allowSpawnExtra) {
    if (!pooledObjects_) return nullptr;
    for (const auto& ref : *pooledObjects_) {
        // The copy is returned still inactive and is not marked as taken, so the caller must
        // activate it or the next call may return the same one.
        GameObject* object = ref.Get();
        if (object && !object->IsBeingDestroyed() && !object->IsActiveInHierarchy() &&
            object->GetTransform().Parent() == &GetTransform())
            return object;
    }
    return allowSpawnExtra ? MakeCopy() : nullptr;
}

bool CvnObjectPool::SpawnExtraSingle() {
    if (!pooledObjects_) return false;
    return MakeCopy() != nullptr;
}

void CvnObjectPool::SetPooledObjectNotInUse(GameObject* object) {
    if (!object) return;
    // Reattached because GetPooledObject accepts only children of this pool.
    object->GetTransform().SetParent(&GetTransform(), false);
    object->SetActive(false);
}

}  // namespace Corvana::Core
