/*
 * Counts active direct children, starts delayed actions as component routines and reports whether
 * the editor is running.
 */
#include "sdk/core/CvnExtensions.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace Corvana {

using namespace zel::engine;

int TransformExtensions::GetActiveChildCount(const Transform& transform) {
    int count = 0;
    for (Transform* child : transform.Children())
        if (child->GetGameObject().IsActiveSelf()) ++count;
    return count;
}

namespace {
// Both parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once the caller returns while the routine is still waiting.
Routine DelayedExecuteRoutine(float delay, std::function<void()> action) {
    if (delay == 0.0f) {
        co_await NextFrame();
    } else {
        co_await WaitSeconds(delay);
    }
    if (action) action();
}
}  // namespace

RoutineHandle BehaviourExtensions::DelayedExecute(Component& component, float delay, std::function<void()> action) {
    return component.StartRoutine(DelayedExecuteRoutine(delay, std::move(action)));
}

bool CvnUtils::IsWin10OrEditor() { return Application::IsEditor(); }

}  // namespace Corvana
