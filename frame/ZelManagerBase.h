#pragma once
// Base of every manager: joins the game instance's registry when created, optionally survives
// scene changes, and offers the hooks through which the scene state machine drives all managers.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace zel {

class ZelManagerBase : public zel::engine::Component {
public:
    // Set per manager (editor data): keep the manager's object alive across scene loads.
    bool persistentDuringSceneChange = false;

    void OnCreated() override;
    void OnDestroyed() override;
    // Subscribe to signals (at creation). The subscriptions end with the manager: nothing to undo.
    virtual void AddListeners() {}
    // At destruction, for teardown that is no subscription.
    virtual void RemoveListeners() {}
    // Scene-bound set-up and tear-down, called on every registered manager when a game scene
    // prepares to start and when it is left.
    virtual void RegisterEvents() {}
    virtual void UnregisterEvents() {}
    // Whether the manager's start-up work is done; a scene cannot start while any answers false.
    virtual bool HasInitialized() { return true; }

private:
    zel::engine::Routine DelayedRegisterWithGameInstance();
    // Whether OnCreated ran to the end (a destroyed singleton copy never does).
    bool joined_ = false;
};

}  // namespace zel
