#pragma once
// Lookups on components that the engine does not offer directly.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace zel {

struct ComponentExtensions {
    // The first T on an ancestor of the component's object (its own object excluded), active or not.
    template <class T>
    static T* GetComponentInParentIncludeInactive(const zel::engine::Component& component) {
        for (zel::engine::Transform* t = component.GetTransform().Parent(); t; t = t->Parent())
            if (T* found = t->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }
};

}  // namespace zel
