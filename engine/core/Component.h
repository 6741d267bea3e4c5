#pragma once
// A behaviour attached to a scene object, called back by the engine through its life.

#include <functional>
#include <string>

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

// Runs `action` after `seconds` of game time (0 = next frame) as a routine of `owner`,
// so it is cancelled with the owner.
RoutineHandle DelayedExecute(Component& owner, float seconds, std::function<void()> action);

}  // namespace zel::engine
