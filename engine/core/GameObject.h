#pragma once
// A scene object: name, tag, layer, active flag, a transform and its components.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/HideFlags.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace zel::engine {

class Scene;

class GameObject final : public EngineObject {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Whether scene saves and the release of unused assets skip this object.
    HideFlags hideFlags = HideFlags::None;

    bool IsActiveSelf() const { return activeSelf_; }
    // Active itself and every ancestor active (kept up to date as flags and parents change).
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    // Deactivating disables the components below and stops the routines they own.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    bool IsBeingDestroyed() const override { return pendingDestroy_; }
    std::string Describe() const override { return "object '" + name_ + "'"; }

    // Adds a component; its OnCreated runs at once, then OnEnabled when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), detail::PerFrameCallbacksOf<T>());
        return raw;
    }

    // Adds a component whose editor-set fields `configure` fills in before OnCreated runs.
    template <class T, class F>
    T* AddComponentWith(F&& configure) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>();
        configure(*component);
        T* raw = component.get();
        Attach(std::move(component), detail::PerFrameCallbacksOf<T>());
        return raw;
    }

    // First live component of a type (or interface) on this object.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c && !c->pendingDestroy_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c && !c->pendingDestroy_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->transform_.Parent() ? &o->transform_.Parent()->GetGameObject() : nullptr)
            if (includeInactive || o->IsActiveInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->GetGameObject().CollectInChildren(out, includeInactive);
    }
    // `callbacks`: the per-frame callbacks the component's type overrides.
    void Attach(std::unique_ptr<Component> component, unsigned callbacks);
    // Recomputes the kept hierarchy activity of this object from its flag and its parent, and of
    // the objects below when it changed.
    void RefreshHierarchyActivity();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    Scene* scene_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

// IsActiveAndEnabled and not IsBeingDestroyed, read without a call: for loops over many components.
inline bool IsLiveActiveAndEnabled(const Component& c) {
    const GameObject& o = c.GetGameObject();
    return c.IsEnabled() && !c.IsDestroyRequested() && !o.IsBeingDestroyed() && o.IsActiveInHierarchy();
}

}  // namespace zel::engine
