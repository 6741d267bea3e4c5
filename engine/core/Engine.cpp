/*
 * Runs a world of objects and components one frame at a time, with StepFrame fixing the order of
 * starts, physics, input, callbacks, routines, rendering and destruction. Component lists pair
 * each pointer with a life token, so a pass can skip a dead entry without touching its pointer.
 * Destroy only marks and queues; the end of the frame makes the destruction callbacks, and
 * ReleaseDestroyed then frees the objects. Callbacks may add, destroy or switch components at
 * almost any point, which is why loops work by index, on copies or on lists taken aside.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Failure.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Tasks.h"

#ifndef ZEL_DEFAULT_GENERATED_DIR
#define ZEL_DEFAULT_GENERATED_DIR "Generated"
#endif

namespace zel::engine {
namespace {
// The engine that Engine::Get returns. Each engine remembers the one before it and restores it
// when destroyed, so nested engines must end in reverse order of creation.
Engine* gCurrent = nullptr;
unsigned long long gSerial = 0;
}

std::filesystem::path DefaultGeneratedPath() {
    const char* env = std::getenv("ZEL_GENERATED_DIR");
    // A variable that is set but empty counts as unset.
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(ZEL_DEFAULT_GENERATED_DIR);
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.randomSeed) {
    clock_ = config_.clock;
    if (!clock_) {
        auto manual = std::make_shared<ManualClock>();
        manualClock_ = manual.get();
        clock_ = manual;
    } else {
        // A supplied manual clock is recognised too, so StepFrames can advance it. With another
        // kind of clock the pointer stays null and StepFrames ignores its dt.
        manualClock_ = dynamic_cast<ManualClock*>(clock_.get());
    }
    // Starting from the clock's present reading makes the first frame's delta the time since
    // construction, whatever the clock's origin.
    startSeconds_ = lastSeconds_ = clock_->MonotonicSeconds();
    if (!config_.dataPath.empty()) {
        // A write killed half-way leaves its temporary; the file it was replacing is intact.
        if (int removed = files::RemoveLeftoverTemporaries(config_.dataPath))
            Log::Info("removed " + std::to_string(removed) + " temporary file(s) left by an interrupted write");
    }
    if (config_.persistPreferences && !config_.dataPath.empty())
        prefs_ = PreferenceStore(config_.dataPath / "preferences.json");
    previous_ = gCurrent;
    gCurrent = this;
    serial_ = ++gSerial;
}

Engine::~Engine() {
    // Runs while this engine is still the current one, because destruction callbacks may reach it
    // through Engine::Get.
    Shutdown();
    // The app's services were provided for this run; an engine made inside another keeps them.
    if (!previous_) Services::Clear();
    gCurrent = previous_;
}

Engine& Engine::Get() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::Shutdown() {
    // The size is read again each round, so components added by a quit callback are visited as
    // well.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto e = components_[i];
        if (e.token->alive && e.component->IsActiveAndEnabled())
            RunGuarded("OnAppQuit", e.component, [&] { e.component->OnAppQuit(); });
    }
    // The roots are gathered before any is destroyed, since the callbacks may create objects and
    // move the objects_ vector.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->GetTransform().Parent()) roots.push_back(o.get());
    for (GameObject* root : roots) DestroyNow(root);
    ReleaseDestroyed();
    // Routines left over after their owners have gone still hold coroutine frames, which are
    // destroyed here before the lists let go of them.
    for (auto& r : routines_) r->DestroyFrame();
    routines_.clear();
    for (auto& d : deferredRoutines_) d.state->DestroyFrame();
    deferredRoutines_.clear();
    // Writes under way finish first; whatever is still unsaved after them is then saved.
    prefs_.WaitForWrites();
    if (prefs_.IsDirty()) prefs_.Save();
}

void Engine::StepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        if (manualClock_) manualClock_->Advance(dt);
        StepFrame();
    }
}

template <class F>
void Engine::ForEachRunningComponent(const std::vector<ComponentEntry>& list, const char* what, F&& callback) {
    // The count is fixed at the start, so components added by a callback wait for the next pass;
    // the second bound covers a list that shrank.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        // Read by reference: a callback may add components and move the list, so nothing of the
        // entry is used once the callback has run.
        const ComponentEntry& e = list[i];
        if (!e.token->alive) continue;
        Component* c = e.component;
        if (c->started_ && IsLiveActiveAndEnabled(*c))
            RunGuarded(what, c, [c, &callback] { callback(*c); });
    }
}

void Engine::StepFrame() {
    inFrame_ = true;
    double now = clock_->MonotonicSeconds();
    // A long stall counts as no more than maximumDeltaTime, for unscaled time too. The full
    // reading is stored below, so the excess is dropped and not made up in later frames. A clock
    // that went back gives a delta of 0.
    double raw = std::min<double>(now - lastSeconds_, config_.maximumDeltaTime);
    if (raw < 0) raw = 0;
    lastSeconds_ = now;
    ++frameCount_;
    unscaledDelta_ = static_cast<float>(raw);
    deltaTime_ = static_cast<float>(raw * timeScale_);
    unscaledTime_ += raw;

    // 1. Scene loads and asynchronous instantiation.
    scenes_.StepLoads();
    templates_.StepAsync();

    // 2. Fixed physics steps, catching up with the scaled time; a component starts before its first step.
    StartPending();
    // Time left over carries to the next frame: with a step of 0.02, a delta of 0.05 gives two
    // steps and leaves 0.01. The 1e-9 lets a sum that rounding left just short of a step still
    // count. A time scale of 0 adds nothing.
    physicsAccumulator_ += deltaTime_;
    const double step = config_.fixedDeltaTime;
    while (physicsAccumulator_ + 1e-9 >= step) {
        physicsAccumulator_ -= step;
        fixedTime_ += step;
        PhysicsStep();
    }
    // Advanced after the physics steps, so their callbacks still see the game time of the frame
    // before.
    gameTime_ += deltaTime_;

    // 3. Input and the main-thread queue.
    if (!queuedInput_.empty()) {
        // One queued input is used per frame, so several queued at once play out over as many
        // frames.
        input_ = std::move(queuedInput_.front());
        queuedInput_.erase(queuedInput_.begin());
    } else {
        // With nothing queued, all input returns to its defaults except the mouse position, which
        // stays where it was.
        Vec2 mouse = input_.mousePosition;
        input_ = FrameInput{};
        input_.mousePosition = mouse;
    }
    MainThreadQueue::Get().Pump();

    // 4. Start callbacks of components made since the physics steps.
    StartPending();

    // 5. Per-frame callbacks, in creation order; components added meanwhile wait for the next frame.
    ForEachRunningComponent(frameComponents_, "OnFrame", [](Component& c) { c.OnFrame(); });

    // 6. Routines.
    ResumeRoutines(false);

    // 7. Late callbacks.
    ForEachRunningComponent(lateFrameComponents_, "OnLateFrame", [](Component& c) { c.OnLateFrame(); });

    // 8. Render step, over the hooks as they stood when it began (a reused list: no allocation).
    renderPass_.assign(renderHooks_.begin(), renderHooks_.end());
    // The pass shares ownership of the hooks, so one that removes itself stays alive until it has
    // returned.
    for (const auto& hook : renderPass_)
        if (!hook->removed) RunGuarded("a render hook", nullptr, [&hook] { hook->run(); });
    renderPass_.clear();

    // 9. End of frame.
    for (Component* c : std::exchange(componentDestroyQueue_, {}))
        if (c->IsAlive()) DestroyComponentNow(c);
    // Taken after the component queue is done, so an object queued by one of those OnDestroyed
    // calls still goes this frame. One queued while this loop runs waits for the end of the next
    // frame.
    auto queue = std::exchange(destroyQueue_, {});
    for (GameObject* o : queue)
        if (o->IsAlive()) DestroyNow(o);
    ReleaseDestroyed();
    prefs_.Flush(now);
    inFrame_ = false;
}

void Engine::StartPending() {
    // Only the components not started yet are walked (in creation order, those made by a start
    // callback included); the ones that stay inactive wait in the list for their activation.
    if (unstarted_.empty()) return;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        const ComponentEntry& e = unstarted_[i];
        if (!e.token->alive) continue;
        Component* c = e.component;
        if (!c->started_ && !c->IsBeingDestroyed() && c->IsActiveAndEnabled()) {
            // Set before the callback, so a nested StartPending cannot start the component twice.
            c->started_ = true;
            RunGuarded("OnStarted", c, [c] { c->OnStarted(); });
        }
    }
    // Erased only after the walk, so the indexes above stay valid. The token is tested first
    // because a dead entry's component may already be freed.
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                    [](const ComponentEntry& e) { return !e.token->alive || e.component->started_; }),
                     unstarted_.end());
}

void Engine::PhysicsStep() {
    inPhysics_ = true;
    // Counted before the callbacks: a routine whose wait is stamped with this step's number is not
    // due until the next step.
    ++physicsSteps_;
    const float step = config_.fixedDeltaTime;
    ForEachRunningComponent(physicsStepComponents_, "OnPhysicsStep", [step](Component& c) { c.OnPhysicsStep(step); });
    ResumeRoutines(true);
    inPhysics_ = false;
}

void Engine::SetAppFocus(bool hasFocus) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        // The entry is copied, because the callback may add components and move the vector while
        // the lambda still refers to it.
        auto e = components_[i];
        if (e.token->alive && !e.component->IsBeingDestroyed() && e.component->IsActiveAndEnabled())
            RunGuarded("OnAppFocus", e.component, [&] { e.component->OnAppFocus(hasFocus); });
    }
}

void Engine::SetAppPause(bool paused) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        auto e = components_[i];
        if (e.token->alive && !e.component->IsBeingDestroyed() && e.component->IsActiveAndEnabled())
            RunGuarded("OnAppPause", e.component, [&] { e.component->OnAppPause(paused); });
    }
}

int Engine::AddRenderHook(std::function<void()> hook) {
    auto entry = std::make_shared<RenderHook>();
    entry->id = nextHookId_++;
    entry->run = std::move(hook);
    renderHooks_.push_back(std::move(entry));
    return renderHooks_.back()->id;
}

void Engine::RemoveRenderHook(int id) {
    for (auto& hook : renderHooks_)
        if (hook->id == id) hook->removed = true;  // a render step under way skips it
    std::erase_if(renderHooks_, [id](const auto& h) { return h->id == id; });
}

void Engine::QueueInput(FrameInput input) { queuedInput_.push_back(std::move(input)); }

// ---- objects ----

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    auto object = std::make_unique<GameObject>(name);
    GameObject* raw = object.get();
    // A child joins its parent's scene; an object without a parent goes to the scene manager's
    // target scene.
    raw->scene_ = parent ? parent->GetGameObject().scene_ : scenes_.TargetScene();
    objects_.push_back(std::move(object));
    if (parent) raw->GetTransform().SetParent(parent, false);
    return raw;
}

// Each component enters the full list and the unstarted list; the callbacks mask decides which
// per-frame lists it joins as well, so a pass never visits a component registered without its bit.
void Engine::RegisterComponent(Component* c, unsigned callbacks) {
    components_.push_back({c, c->Token()});
    unstarted_.push_back(components_.back());
    if (callbacks & kPhysicsStepCallback) physicsStepComponents_.push_back(components_.back());
    if (callbacks & kFrameCallback) frameComponents_.push_back(components_.back());
    if (callbacks & kLateFrameCallback) lateFrameComponents_.push_back(components_.back());
}

void Engine::CallEnable(Component* c) {
    // The flag pairs the two callbacks and is set before the call. A component that disables
    // itself inside OnEnabled therefore gets its OnDisabled at once, and only one.
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    RunGuarded("OnEnabled", c, [c] { c->OnEnabled(); });
}

void Engine::CallDisable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    RunGuarded("OnDisabled", c, [c] { c->OnDisabled(); });
}

void Engine::ActivationChanged(GameObject& root, bool wasActive) {
    bool nowActive = root.IsActiveInHierarchy();
    if (wasActive == nowActive) return;
    // Callbacks may change activity again: each nesting level has working lists of its own, kept
    // between calls so that switching objects on and off does not allocate.
    if (activationDepth_ == activationScratch_.size()) activationScratch_.push_back(std::make_unique<ActivationScratch>());
    // The scratch is held by pointer, so this reference stays valid when a nested call grows the
    // vector.
    ActivationScratch& scratch = *activationScratch_[activationDepth_];
    ++activationDepth_;
    struct Leave {
        std::size_t& depth;
        // Runs on every way out of the function, an exception included, so the next call finds the
        // right level.
        ~Leave() { --depth; }
    } leave{activationDepth_};
    // Walk the part of the subtree whose own flags are set: its activity followed the root's.
    auto& stack = scratch.objects;
    stack.assign(1, &root);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // An object switched off by its own flag was inactive before and stays so; its whole
        // subtree is skipped with it.
        if (o != &root && !o->activeSelf_) continue;
        if (!nowActive) StopRoutinesOfObject(*o);
        // Copied: callbacks may add components.
        auto& comps = scratch.components;
        comps.clear();
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            // Tested again for each component, since an earlier callback may have destroyed or
            // disabled this one.
            if (!c->IsAlive() || c->pendingDestroy_ || !c->enabled_) continue;
            if (nowActive)
                CallEnable(c);
            else
                CallDisable(c);
        }
        comps.clear();
        if (nowActive && !deferredRoutines_.empty()) StartDeferredRoutines(*o);
        const auto& children = o->transform_.Children();
        // Pushed in reverse, so the stack hands the children out in their own order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
}

void Engine::Destroy(GameObject* object) {
    if (!object || !object->IsAlive() || object->pendingDestroy_) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The whole subtree is marked at once, so the find methods leave it out from now on, but
        // only the top object is queued. Destroying a marked object again does nothing.
        o->pendingDestroy_ = true;
        for (Transform* child : o->transform_.Children()) stack.push_back(&child->GetGameObject());
    }
    destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    componentDestroyQueue_.push_back(component);
}

void Engine::DestroyComponentNow(Component* c) {
    // Tells ReleaseDestroyed that the lists hold dead entries; without it the sweep is skipped.
    sweepPending_ = true;
    c->pendingDestroy_ = true;
    CallDisable(c);
    // Its subscriptions end as its destruction begins.
    c->Token()->listening = false;
    // The flag keeps OnDestroyed to a single call, even when this component is reached by more
    // than one path.
    if (!c->destroyedCalled_) {
        c->destroyedCalled_ = true;
        RunGuarded("OnDestroyed", c, [c] { c->OnDestroyed(); });
    }
    StopRoutinesOf(c);
    GameObject* owner = c->gameObject_;
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);  // deletes the component, its token reads dead
}

void Engine::DestroyNow(GameObject* object) {
    if (!object->IsAlive()) return;
    sweepPending_ = true;
    // Holds the objects parents first, with siblings in order; all the passes below follow it.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        o->pendingDestroy_ = true;
        auto& children = o->transform_.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
    // Disable first, then destroy.
    for (GameObject* o : subtree) {
        // Copied because OnDisabled may add components. The next loop takes a fresh copy, so one
        // added here still gets its OnDestroyed.
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            c->pendingDestroy_ = true;
            CallDisable(c);
        }
    }
    for (GameObject* o : subtree) {
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            // Its subscriptions end as its destruction begins, whatever it or the others dispatch.
            c->Token()->listening = false;
            if (!c->destroyedCalled_) {
                c->destroyedCalled_ = true;
                RunGuarded("OnDestroyed", c, [c] { c->OnDestroyed(); });
            }
        }
        StopRoutinesOfObject(*o);
    }
    Transform& t = object->transform_;
    // Only the top object is unlinked from its parent; the links inside the subtree stay, as all
    // of it goes together.
    if (Transform* parent = t.parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t.parent_ = nullptr;
        Transform::NoteHierarchyChanged();
        parent->NoteSubtreeChanged();
        object->RefreshHierarchyActivity();
    }
    for (GameObject* o : subtree) {
        // Marked dead only after every callback has run, so callbacks within the subtree can still
        // find one another alive. The memory is freed later, by ReleaseDestroyed.
        for (auto& c : o->components_) c->MarkDead();
        o->MarkDead();
    }
}

void Engine::ReleaseDestroyed() {
    if (sweepPending_) {
        sweepPending_ = false;
        const auto dead = [](const ComponentEntry& e) { return !e.token->alive; };
        for (auto* list : {&components_, &physicsStepComponents_, &frameComponents_, &lateFrameComponents_})
            std::erase_if(*list, dead);
        // Erasing the owning pointers deletes the objects. The component entries were dropped just
        // before, so those lists keep no pointer into freed objects.
        std::erase_if(objects_, [](auto& o) { return !o->IsAlive(); });
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->finished; }), routines_.end());
    std::erase_if(deferredRoutines_, [](DeferredRoutine& d) {
        // A waiting routine is kept while its owner lives and nobody has stopped it; otherwise its
        // frame is destroyed here, never having run.
        if (d.ownerToken->alive && !d.state->finished) return false;
        d.state->DestroyFrame();
        return true;
    });
}

void Engine::DestroyObjectsOfScene(Scene* scene) {
    // Only roots are matched by scene; everything below them is destroyed with them, at once and
    // without the queue.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->IsAlive() && o->scene_ == scene && !o->transform_.parent_) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(r);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The move applies to the whole hierarchy: passing a child also keeps its root and all its
    // siblings.
    GameObject* root = &object->transform_.Root()->GetGameObject();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scenes_.PersistentScene();
        for (Transform* child : o->transform_.Children()) stack.push_back(&child->GetGameObject());
    }
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    // Inactive objects are included here, unlike in the tag and name searches, which return active
    // ones only.
    for (auto& o : objects_)
        if (o->IsAlive() && !o->pendingDestroy_) out.push_back(o.get());
    return out;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->IsAlive() && !o->pendingDestroy_ && o->tag_ == tag && o->IsActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->pendingDestroy_ && o->tag_ == tag && o->IsActiveInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* Engine::FindByName(const std::string& name) const {
    for (auto& o : objects_)
        if (o->IsAlive() && !o->pendingDestroy_ && o->name_ == name && o->IsActiveInHierarchy()) return o.get();
    return nullptr;
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    auto state = routine.Release();
    if (!state) return {};
    if (!owner.IsAlive() || owner.pendingDestroy_ || !owner.gameObject_->IsActiveInHierarchy()) {
        Log::Warning("routine not started: '" + owner.Name() + "' is inactive");
        // The refused routine is marked finished and its frame destroyed here, before any of its
        // code has run.
        state->finished = true;
        state->DestroyFrame();
        return {};
    }
    return Launch(owner, std::move(state));
}

RoutineHandle Engine::StartRoutineWhenActive(Component& owner, Routine routine) {
    // Only a live owner on an inactive object defers. A destroyed owner falls through to
    // StartRoutine, which warns and returns an empty handle.
    if (owner.IsAlive() && !owner.pendingDestroy_ && !owner.gameObject_->IsActiveInHierarchy()) {
        auto state = routine.Release();
        if (!state) return {};
        deferredRoutines_.push_back({&owner, owner.Token(), state});
        return RoutineHandle(state);
    }
    return StartRoutine(owner, std::move(routine));
}

RoutineHandle Engine::Launch(Component& owner, std::shared_ptr<detail::RoutineState> state) {
    state->owner = &owner;
    state->ownerToken = owner.Token();
    // Listed before its first step, so that code run by the step can already find and stop it
    // through StopRoutinesOf.
    routines_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void Engine::StartDeferredRoutines(GameObject& object) {
    // Split before anything is launched, because a first step may itself defer routines and change
    // the list.
    std::vector<DeferredRoutine> starting, waiting;
    for (auto& d : deferredRoutines_) {
        const bool ready = d.ownerToken->alive && !d.state->finished && d.owner->gameObject_ == &object;
        (ready ? starting : waiting).push_back(std::move(d));
    }
    deferredRoutines_ = std::move(waiting);
    for (auto& d : starting) {
        // An earlier one may have deactivated the object again or destroyed the owner.
        if (d.ownerToken->alive && !d.owner->pendingDestroy_ && object.IsActiveInHierarchy())
            Launch(*d.owner, std::move(d.state));
        else
            deferredRoutines_.push_back(std::move(d));
    }
}

void Engine::Resume(detail::RoutineState& s) {
    // The running test stops a routine from being resumed from inside its own step.
    if (s.finished || s.running || !s.handle) return;
    s.running = true;
    s.wait = detail::WaitKind::None;
    s.handle.resume();
    s.running = false;
    // A stop requested during the step takes effect here, once the coroutine has suspended, since
    // its frame cannot be destroyed while it executes.
    if (!s.handle || s.handle.done() || s.stopRequested) {
        s.finished = true;
        s.DestroyFrame();
    }
}

void Engine::StopRoutinesOf(const Component* owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->owner == owner && !s->finished) RoutineHandle(s).Stop();
    }
}

void Engine::StopRoutinesOfObject(const GameObject& object) {
    for (auto& c : object.components_) StopRoutinesOf(c.get());
}

void Engine::ResumeRoutines(bool physics) {
    using detail::WaitKind;
    // Routines started during this pass already ran their first step in Launch and are left for a
    // later pass.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        // The shared pointer is copied, so the state survives even if resuming it changes the
        // list.
        auto s = routines_[i];
        if (s->finished || s->running) continue;
        if (!s->ownerToken || !s->ownerToken->alive) {
            s->finished = true;
            s->DestroyFrame();
            continue;
        }
        // An owner destroyed during this frame resumes nothing more; its routines end with it.
        if (s->owner->IsBeingDestroyed()) continue;
        bool go = false;
        if (physics) {
            // The physics pass resumes only physics waits, and the frame pass leaves those alone
            // through its default case.
            go = s->wait == WaitKind::Physics && s->physicsStamp < physicsSteps_;
        } else {
            // A wait stamped in frame 7 can end in frame 8 at the earliest, even for 0 seconds, so
            // a routine takes at most one step per pass.
            bool laterFrame = s->frameStamp < frameCount_;
            switch (s->wait) {
                case WaitKind::Frame: go = laterFrame; break;
                // Measured in scaled game time, so it stands still at a time scale of 0, while
                // RealSeconds goes on. The 1e-9 absorbs rounding in the summed time.
                case WaitKind::Seconds: go = laterFrame && gameTime_ + 1e-9 >= s->resumeAt; break;
                case WaitKind::RealSeconds: go = laterFrame && unscaledTime_ + 1e-9 >= s->resumeAt; break;
                case WaitKind::Until: go = laterFrame && s->until && s->until(); break;
                default: break;
            }
        }
        if (go) Resume(*s);
    }
}

// ---- conveniences ----

namespace Objects {
// These shorthands act on the current engine, so one must exist when they are called.
GameObject* Create(const std::string& name, Transform* parent) { return Engine::Get().CreateObject(name, parent); }
void Destroy(GameObject* object) { Engine::Get().Destroy(object); }
void Destroy(Component* component) { Engine::Get().Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { Engine::Get().DontDestroyOnLoad(object); }
GameObject* FindWithTag(const std::string& tag) { return Engine::Get().FindWithTag(tag); }
GameObject* Instantiate(const std::string& templateName, Transform* parent) {
    return Engine::Get().Templates().Instantiate(templateName, parent);
}
}  // namespace Objects

}  // namespace zel::engine
