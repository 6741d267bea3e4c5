#pragma once
// Small scene helpers: counting active children, delayed actions on a component, and where the
// app runs.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Corvana {

class TransformExtensions {
public:
    // Direct children whose own active flag is set (their parents' state does not matter).
    static int GetActiveChildCount(const zel::engine::Transform& transform);
};

class BehaviourExtensions {
public:
    // Runs the action (when present) after `delay` seconds of game time, a delay of exactly 0
    // waiting one frame, as a routine of the component: it ends with the component.
    static zel::engine::RoutineHandle DelayedExecute(zel::engine::Component& component, float delay,
                                                     std::function<void()> action);
};

class CvnUtils {
public:
    // True only inside the engine's editor.
    static bool IsWin10OrEditor();
};

}  // namespace Corvana
