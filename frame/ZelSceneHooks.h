#pragma once
// Interfaces through which the globe scene's game manager reaches parts that live in higher folders
// (the camera controller, the turntable manager). Those parts fill them in when they are made;
// unset, the game manager does without.

#include "engine/core/Object.h"
#include "engine/scene/Camera.h"

namespace zel {

// The main camera's zoom source (the camera controller, a component).
class IZelZoomLevelSource {
public:
    virtual ~IZelZoomLevelSource() = default;
    // 0 widest, 1 narrowest.
    virtual float GetZoomLevel() const = 0;
};

// What the globe scene's game manager needs of the model-viewer scene's turntable manager (a component).
class IZelTurnTableSceneClient {
public:
    virtual ~IZelTurnTableSceneClient() = default;
    virtual void DoInitialize() = 0;
    virtual zel::engine::Camera* TurnTableCamera() = 0;
};

struct ZelSceneHooks {
    // Set by the turntable manager; reads as unset once it is destroyed.
    static inline zel::engine::WeakRef<IZelTurnTableSceneClient> turnTable;
};

}  // namespace zel
