#pragma once
// Base of the generic game frame's managers: registers with the game instance (waiting frame by
// frame for it when needed) and may survive scene changes.

#include "engine/core/Routine.h"
#include "sdk/core/CvnBehaviour.h"

namespace Corvana::GamePlay {

class CvnManagerBase : public Core::CvnBehaviour {
public:
    bool persistentDuringSceneChange = false;

    void OnCreated() override;
    void OnDestroyed() override;
    // Gates the start of the scene.
    virtual bool HasInitialized() { return true; }

protected:
    CvnManagerBase() = default;

private:
    zel::engine::Routine DelayedRegisterWithGameInstance();
};

}  // namespace Corvana::GamePlay
