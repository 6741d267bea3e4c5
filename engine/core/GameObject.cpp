#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"

namespace zel::engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components die with their object; children are separate objects owned by the engine.
    components_.clear();
}

void GameObject::RefreshHierarchyActivity() {
    const Transform* parent = transform_.Parent();
    const bool active = activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
    // The objects below follow this one: when it stays as it was, so do they.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    for (Transform* child : transform_.Children()) child->GetGameObject().RefreshHierarchyActivity();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = IsActiveInHierarchy();
    activeSelf_ = active;
    RefreshHierarchyActivity();
    if (Engine::HasCurrent()) Engine::Get().ActivationChanged(*this, wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned callbacks) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    Engine& engine = Engine::Get();
    engine.RegisterComponent(c, callbacks);
    RunGuarded("OnCreated", c, [c] { c->OnCreated(); });
    if (c->IsAlive() && !c->pendingDestroy_ && !pendingDestroy_ && c->enabled_ && IsActiveInHierarchy())
        engine.CallEnable(c);
}

}  // namespace zel::engine
