#pragma once
// The SDK's component base: its life brackets its signal listeners.

#include "engine/core/Component.h"

namespace Corvana::Core {

class CvnBehaviour : public zel::engine::Component {
public:
    // Engine callback at creation: adds the listeners.
    void OnCreated() override { AddListeners(); }
    // Engine callback at destruction: removes them.
    void OnDestroyed() override { RemoveListeners(); }
    // Subclasses subscribe to their signals and events here, and unsubscribe in RemoveListeners.
    virtual void AddListeners() {}
    virtual void RemoveListeners() {}
};

}  // namespace Corvana::Core
