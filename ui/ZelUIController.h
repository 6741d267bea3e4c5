#pragma once
// Base of the scene UI controllers: made anew in every scene, it builds the root screen frame
// and reports initialised once that frame exists.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ZelManagerBase.h"

namespace zel {

class ZelUIController : public ZelManagerBase {
public:
    zel::engine::WeakRef<zel::engine::GameObject> rootUIFrame;

    void OnCreated() override;
    void OnStarted() override;
    bool HasInitialized() override { return static_cast<bool>(rootUIFrame); }
    // Called once the root frame exists.
    virtual void OnStartRootUIFrameReady() {}

private:
    zel::engine::Routine BuildRootFrame();
    zel::engine::Routine WaitForRootFrame();
};

}  // namespace zel
