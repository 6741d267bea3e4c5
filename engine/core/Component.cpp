/*
 * Forwards a component's requests to its object and to the current engine, which owns the routines
 * and makes the callbacks. The component itself holds only flags, and SetEnabled turns a change of
 * them into an engine call.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zel::engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::Name() const { return gameObject_->Name(); }

std::string Component::Describe() const {
    std::string text = "component " + TypeName(typeid(*this));
    if (gameObject_) text += " on object '" + gameObject_->Name() + "'";
    return text;
}

bool Component::IsBeingDestroyed() const { return pendingDestroy_ || (gameObject_ && gameObject_->IsBeingDestroyed()); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; OnEnabled then comes when the object is
    // activated.
    if (pendingDestroy_ || !gameObject_->IsActiveInHierarchy()) return;
    if (enabled)
        Engine::Get().CallEnable(this);
    else
        Engine::Get().CallDisable(this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Get().StartRoutine(*this, std::move(routine)); }

RoutineHandle Component::StartRoutineWhenActive(Routine routine) {
    return Engine::Get().StartRoutineWhenActive(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    // Stopping comes first, since the reset handle no longer refers to the routine.
    handle.Stop();
    handle.Reset();
}

void Component::StopAllRoutines() { Engine::Get().StopRoutinesOf(this); }

namespace {
Routine DelayedRoutine(float seconds, std::function<void()> action) {
    // Both parameters are taken by value, so they live in the coroutine's frame and outlast the
    // caller. Zero or negative seconds still wait one frame.
    if (seconds <= 0)
        co_await NextFrame();
    else
        co_await WaitSeconds{seconds};
    action();
}
}  // namespace

RoutineHandle DelayedExecute(Component& owner, float seconds, std::function<void()> action) {
    return owner.StartRoutine(DelayedRoutine(seconds, std::move(action)));
}

}  // namespace zel::engine
