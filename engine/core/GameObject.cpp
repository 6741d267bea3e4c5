#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"

namespace zel::engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components die with their object; children are separate objects owned by the engine.
    components_.clear();
}

bool GameObject::IsActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->GetGameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = IsActiveInHierarchy();
    activeSelf_ = active;
    if (Engine::HasCurrent()) Engine::Get().ActivationChanged(*this, wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    Engine& engine = Engine::Get();
    engine.RegisterComponent(c);
    RunGuarded("OnCreated", c, [c] { c->OnCreated(); });
    if (c->IsAlive() && !c->pendingDestroy_ && !pendingDestroy_ && c->enabled_ && IsActiveInHierarchy())
        engine.CallEnable(c);
}

}  // namespace zel::engine
