#pragma once
// The singleton rule of the game instance and the singleton managers: the first object made
// claims the static Instance; a later copy destroys its own scene object at once and does
// nothing else. Instance reads as none once its object is destroyed.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace zel {

template <class T>
class ZelSingleton {
public:
    static inline T* Instance = nullptr;

protected:
    // True when `self` holds (or has just claimed) Instance; false after destroying a copy.
    static bool ClaimSingleton(T* self) {
        if (Instance == nullptr) {
            Instance = self;
            return true;
        }
        if (Instance == self) return true;
        zel::engine::Objects::Destroy(&self->GetGameObject());
        return false;
    }
    // Call from OnDestroyed.
    static void ReleaseSingleton(T* self) {
        if (Instance == self) Instance = nullptr;
    }
};

}  // namespace zel
