#pragma once
// The headless engine: owns the scene objects, the frame loop and the services components use.
// One engine is current at a time (the app's, or a test's).
//
// One frame (StepFrame):
//   1. pending scene loads and asynchronous instantiations advance (a finished load builds its scene);
//   2. OnStarted of components that have not started; then 0..n fixed physics steps:
//      OnPhysicsStep, then routines waiting for a physics step;
//   3. input queued for this frame becomes current; the main-thread queue is pumped;
//   4. OnStarted of components made since step 2;
//   5. OnFrame, in creation order;
//   6. routines waiting for a frame, seconds, a condition or a future, in start order;
//   7. OnLateFrame;
//   8. the render step (renderer hooks);
//   9. objects and components destroyed during the frame are removed; preferences are flushed.

#include <filesystem>
#include <functional>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Version.h"

namespace zel::engine {

class Component;
class GameObject;
class Transform;

// Where the content this build generates lies (narration clips, content packs, the sample content
// host, ...): the environment's ZEL_GENERATED_DIR, else the build folder's Generated/.
std::filesystem::path DefaultGeneratedPath();

// State that a folder after core keeps per engine (the scene's registries of cameras, renderers and
// colliders): made on first use with the engine, destroyed with it after its objects.
class EngineExtension {
public:
    virtual ~EngineExtension() = default;
};

struct EngineConfig {
    std::filesystem::path dataPath;
    std::filesystem::path packagedPath;
    // Generated content, looked up after the packaged folder: a packaged file's relative path is
    // found in packagedPath first, then here.
    std::filesystem::path generatedPath = DefaultGeneratedPath();
    std::filesystem::path resourcesPath;
    std::string version = AppVersion();
    RuntimePlatform platform = RuntimePlatform::Android;
    // Null: a ManualClock owned by the engine.
    std::shared_ptr<IClock> clock;
    float fixedDeltaTime = 0.02f;
    // Frame deltas are clamped to this (a stalled frame runs at most this many seconds).
    float maximumDeltaTime = 1.0f / 3.0f;
    // Whether preferences are read from and written to <dataPath>/preferences.json.
    bool persistPreferences = true;
    // The seed of the engine's random source: a run repeats with the seed it was given.
    std::uint32_t randomSeed = 1;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool HasCurrent();
    // Distinct for every engine made in this process (services kept per engine compare it).
    unsigned long long Serial() const { return serial_; }
    // The one random source of a run (pauses, scattered places, particle sizes, picked sounds...),
    // seeded from the config so that a run can be repeated.
    // The run's random source (see Random::Shared).
    ::zel::engine::Random& Random() { return random_; }
    std::uint32_t RandomSeed() const { return config_.randomSeed; }

    // One frame from the clock's elapsed time since the last frame.
    void StepFrame();
    // Advances the engine's ManualClock by `dt` before each of `n` frames.
    void StepFrames(int n, float dt = 1.0f / 60.0f);
    // Destroys every object (scene objects and persistent ones), running their callbacks.
    void Shutdown();

    void SetAppFocus(bool hasFocus);
    void SetAppPause(bool paused);

    SceneManager& Scenes() { return scenes_; }
    TemplateRegistry& Templates() { return templates_; }
    PreferenceStore& Preferences() { return prefs_; }
    IClock& GetClock() { return *clock_; }
    // The ManualClock when the engine owns one, else nullptr.
    ManualClock* GetManualClock() { return manualClock_; }
    const EngineConfig& Config() const { return config_; }

    // The engine's instance of an extension type (constructed from the engine on first use).
    template <class T>
    T& Extension() {
        static_assert(std::is_base_of_v<EngineExtension, T>);
        static const char key = 0;
        for (auto& [k, e] : extensions_)
            if (k == &key) return static_cast<T&>(*e);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        extensions_.emplace_back(&key, std::move(made));
        return ref;
    }

    // Callbacks of the render step (cameras, renderers); run after OnLateFrame.
    int AddRenderHook(std::function<void()> hook);
    void RemoveRenderHook(int id);

    // Frame time.
    double GameTime() const { return inPhysics_ ? fixedTime_ : gameTime_; }
    float DeltaTime() const { return deltaTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    double RealtimeSinceStartup() const { return clock_->MonotonicSeconds() - startSeconds_; }
    long long FrameCount() const { return frameCount_; }
    long long PhysicsStepCount() const { return physicsSteps_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float FixedDeltaTime() const { return config_.fixedDeltaTime; }
    bool InPhysicsStep() const { return inPhysics_; }

    // Application state.
    int targetFrameRate = -1;
    bool quitRequested = false;
    FrameInput& CurrentInput() { return input_; }
    void QueueInput(FrameInput input);

    // Scene objects.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    std::vector<GameObject*> AllObjects() const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    GameObject* FindByName(const std::string& name) const;
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& e : components_)
            if (e.token->alive && !e.component->IsBeingDestroyed() && (includeInactive || e.component->IsActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(e.component)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& e : components_)
            if (e.token->alive && !e.component->IsBeingDestroyed() && (includeInactive || e.component->IsActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(e.component)) out.push_back(t);
        return out;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend struct detail::RoutineState;
    friend class Routine;

    void RegisterComponent(Component* c, unsigned callbacks);
    void CallEnable(Component* c);
    void CallDisable(Component* c);
    void ActivationChanged(GameObject& root, bool wasActive);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void DestroyObjectsOfScene(Scene* scene);
    void ReleaseDestroyed();

    RoutineHandle StartRoutine(Component& owner, Routine routine);
    RoutineHandle StartRoutineWhenActive(Component& owner, Routine routine);
    RoutineHandle Launch(Component& owner, std::shared_ptr<detail::RoutineState> state);
    void StartDeferredRoutines(GameObject& object);
    void StopRoutinesOf(const Component* owner);
    void StopRoutinesOfObject(const GameObject& object);
    void ResumeRoutines(bool physics);
    void Resume(detail::RoutineState& state);

    void PhysicsStep();
    void StartPending();
    // Calls `callback` on every started, active and enabled component, in creation order, each
    // guarded; components added meanwhile wait for the next pass.
    struct ComponentEntry;
    template <class F>
    void ForEachRunningComponent(const std::vector<ComponentEntry>& list, const char* what, F&& callback);

    EngineConfig config_;
    std::shared_ptr<IClock> clock_;
    ManualClock* manualClock_ = nullptr;
    double startSeconds_ = 0;
    double lastSeconds_ = 0;
    double gameTime_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double physicsAccumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    long long frameCount_ = 0;
    long long physicsSteps_ = 0;
    bool inPhysics_ = false;
    bool inFrame_ = false;

    SceneManager scenes_;
    TemplateRegistry templates_;
    PreferenceStore prefs_;
    FrameInput input_;
    std::vector<FrameInput> queuedInput_;

    // Declared before the objects, so that it outlives the components that use it.
    std::vector<std::pair<const void*, std::unique_ptr<EngineExtension>>> extensions_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    struct ComponentEntry {
        Component* component;
        std::shared_ptr<LifeToken> token;
    };
    // Every component in creation order; entries whose token died are dropped at the end of a frame.
    std::vector<ComponentEntry> components_;
    // The components with a per-frame callback of their own, one list per callback, in creation order.
    std::vector<ComponentEntry> physicsStepComponents_;
    std::vector<ComponentEntry> frameComponents_;
    std::vector<ComponentEntry> lateFrameComponents_;
    // Whether an object or component was destroyed since the lists were last swept.
    bool sweepPending_ = false;
    // Working lists of activity changes, one set per nesting level.
    struct ActivationScratch {
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
    };
    std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;
    std::size_t activationDepth_ = 0;
    // The components whose start callback has not run yet, in creation order.
    std::vector<ComponentEntry> unstarted_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    // Routines of owners that were inactive when they were started; they start on activation.
    struct DeferredRoutine {
        Component* owner;
        std::shared_ptr<LifeToken> ownerToken;
        std::shared_ptr<detail::RoutineState> state;
    };
    std::vector<DeferredRoutine> deferredRoutines_;
    struct RenderHook {
        int id = 0;
        bool removed = false;
        std::function<void()> run;
    };
    std::vector<std::shared_ptr<RenderHook>> renderHooks_;
    std::vector<std::shared_ptr<RenderHook>> renderPass_;
    int nextHookId_ = 1;
    Engine* previous_ = nullptr;
    unsigned long long serial_ = 0;
    ::zel::engine::Random random_;
};

// Conveniences over the current engine.
namespace Objects {
GameObject* Create(const std::string& name, Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
GameObject* FindWithTag(const std::string& tag);
GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
template <class T>
T* FindFirst(bool includeInactive = false) {
    return Engine::Get().FindFirst<T>(includeInactive);
}
}  // namespace Objects

}  // namespace zel::engine
