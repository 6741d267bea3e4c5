#pragma once
// A behaviour attached to a scene object, called back by the engine through its life.

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace zel::engine {

class GameObject;
class Transform;

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // True between Destroy() and the end of that frame.
    bool IsBeingDestroyed() const override;
    // Destroy() was called on this component itself (its object's destruction not counted).
    bool IsDestroyRequested() const { return pendingDestroy_; }
    std::string Describe() const override;

    // Starts a routine owned by this component; its first step runs before this returns.
    // An inactive owner cannot start routines: a warning is logged and the handle is empty, so
    // callers check it (or use StartRoutineWhenActive).
    [[nodiscard]] RoutineHandle StartRoutine(Routine routine);
    // Starts the routine now when the owner's object is active, else keeps it and starts it when
    // the object is first activated (the handle reads as running meanwhile and can stop it).
    RoutineHandle StartRoutineWhenActive(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Engine callbacks, in the order of a component's life.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStarted() {}
    virtual void OnPhysicsStep(float /*stepSeconds*/) {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnAppFocus(bool /*hasFocus*/) {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool pendingDestroy_ = false;
    bool destroyedCalled_ = false;
    // Whether OnEnabled has run without a matching OnDisabled.
    bool enabledCalled_ = false;
};

// The per-frame callbacks a component type overrides: the engine walks only the components that
// have a callback of their own in each pass.
enum PerFrameCallbacks : unsigned {
    kPhysicsStepCallback = 1u << 0,
    kFrameCallback = 1u << 1,
    kLateFrameCallback = 1u << 2,
    kEveryPerFrameCallback = kPhysicsStepCallback | kFrameCallback | kLateFrameCallback,
};

namespace detail {
// A type that declares the callback itself (or inherits it from a class that does) names a member
// of its own class; one that only inherits the empty default names Component's. Where the name
// cannot be taken (declared private or protected below Component, or ambiguous) the type declares
// it somewhere below: it counts as overridden.
template <class T>
constexpr unsigned PerFrameCallbacksOf() {
    unsigned mask = 0;
    if constexpr (requires { &T::OnPhysicsStep; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)(float)>) mask |= kPhysicsStepCallback;
    } else {
        mask |= kPhysicsStepCallback;
    }
    if constexpr (requires { &T::OnFrame; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= kFrameCallback;
    } else {
        mask |= kFrameCallback;
    }
    if constexpr (requires { &T::OnLateFrame; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) mask |= kLateFrameCallback;
    } else {
        mask |= kLateFrameCallback;
    }
    return mask;
}
}  // namespace detail

// Runs `action` after `seconds` of game time (0 = next frame) as a routine of `owner`,
// so it is cancelled with the owner.
RoutineHandle DelayedExecute(Component& owner, float seconds, std::function<void()> action);

}  // namespace zel::engine
