#pragma once
// The SDK's component base: it subscribes to its signals at creation; the subscriptions end with it.

#include "engine/core/Component.h"

namespace Corvana::Core {

class CvnBehaviour : public zel::engine::Component {
public:
    // Engine callback at creation: adds the listeners.
    void OnCreated() override { AddListeners(); }
    // Engine callback at destruction.
    void OnDestroyed() override { RemoveListeners(); }
    // Subclasses subscribe to their signals and events here; those end with the component.
    virtual void AddListeners() {}
    // At destruction, for teardown that is no subscription.
    virtual void RemoveListeners() {}
};

}  // namespace Corvana::Core
