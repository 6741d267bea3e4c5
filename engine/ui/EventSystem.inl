#pragma once
// Template parts of EventSystem.h.

#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"

namespace zel::engine::ui {

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* object) {
    for (GameObject* o = object; o;) {
        for (const auto& c : o->Components())
            if (c && c->IsAlive() && !c->IsBeingDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
        Transform* p = o->GetTransform().Parent();
        o = p ? &p->GetGameObject() : nullptr;
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* object, F&& call) {
    if (!object || !object->IsAlive()) return false;
    // Handlers may add or remove components: walk a copy of the matches.
    std::vector<WeakRef<Component>> targets;
    for (const auto& c : object->Components())
        if (c && !c->IsBeingDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    // A handler that throws is reported once and the others still run: the press's bookkeeping
    // around this call finishes whatever a handler does.
    for (auto& t : targets)
        if (Component* c = t.Get(); c && c->IsActiveAndEnabled()) RunGuarded("a pointer event handler", c, [&] { call(*dynamic_cast<H*>(c)); });
    return !targets.empty();
}

template <class H, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* object, F&& call) {
    GameObject* target = GetEventHandler<H>(object);
    if (target) Execute<H>(target, call);
    return target;
}

}  // namespace zel::engine::ui
