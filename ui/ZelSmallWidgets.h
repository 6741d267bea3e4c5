#pragma once
// Small widgets: a loading spinner turned every physics step, and the holder of the graphics a
// multi-graphic button tints.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zel::engine::ui {
class Graphic;
}

namespace zel {

class ZelLoadingIconSpinner : public engine::Component {
public:
    // Whole degrees per physics step.
    int rotateSpeed = 3;
    bool counterClock = false;
    // The angle shown at the next step, kept within -360..360.
    int rotation = 0;

    void OnPhysicsStep(float stepSeconds) override;
};

class MultiImageTargetGraphics : public engine::Component {
public:
    std::vector<engine::WeakRef<engine::ui::Graphic>> targetGraphics;
    const std::vector<engine::WeakRef<engine::ui::Graphic>>& GetTargetGraphics() const { return targetGraphics; }
};

}  // namespace zel
