/*
 * Builds scenes from registered builder functions, either at once or after a countdown of frame
 * steps. LoadSceneAsync queues an operation, StepLoads counts down the front one and then calls
 * Build, and Build runs the builder followed by the scene-loaded listeners. A Single load first
 * empties the loaded list, while an additive one appends to it. The persistent scene is held
 * outside that list, so UnloadAll leaves it in place.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zel::engine {

// A scene keeps no list of its objects, so this scans every object of the engine on each call.
std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* o : Engine::Get().AllObjects())
        if (o->GetScene() == this && !o->GetTransform().Parent()) out.push_back(o);
    return out;
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", 0, true)) {}
SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) const { return builders_.count(name) != 0; }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>(name, mode, loadFrames_);
    if (!HasScene(name)) {
        Log::Error("scene '" + name + "' could not be loaded: no scene of that name is registered");
        // Already done, so a routine awaiting the operation carries on without suspending; its
        // progress stays at 0.
        op->done_ = true;
        return op;
    }
    pending_.push_back(op);
    return op;
}

Scene* SceneManager::LoadSceneImmediate(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::Error("scene '" + name + "' could not be loaded: no scene of that name is registered");
        return nullptr;
    }
    return Build(name, mode);
}

void SceneManager::StepLoads() {
    // Loads advance one at a time, in request order.
    if (pending_.empty()) return;
    auto op = pending_.front();
    // With 3 frames, the first step leaves 2 and reports 0.3, the second reports 0.6, and the
    // third falls through and builds.
    --op->framesLeft_;
    if (op->framesLeft_ > 0) {
        op->progress_ = 0.9f * static_cast<float>(op->totalFrames_ - op->framesLeft_) / static_cast<float>(op->totalFrames_);
        return;
    }
    // The operation leaves the queue before Build runs, so a load requested by the builder or a
    // listener simply queues behind the rest. It turns done only after Build returns.
    pending_.erase(pending_.begin());
    Build(op->name_, op->mode_);
    op->progress_ = 1.0f;
    op->done_ = true;
}

void SceneManager::UnloadAll() {
    Engine& engine = Engine::Get();
    // Objects go before the scenes they belong to, so their scene pointers stay valid while they
    // are torn down.
    for (auto& scene : loaded_) engine.DestroyObjectsOfScene(scene.get());
    engine.ReleaseDestroyed();
    loaded_.clear();
    active_ = nullptr;
}

Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) UnloadAll();
    loaded_.push_back(std::make_unique<Scene>(name, nextHandle_++, false));
    Scene* scene = loaded_.back().get();
    // After a Single load there is no active scene and the new one takes over; an additive load
    // keeps the current one.
    if (!active_) active_ = scene;
    // Saved and put back so that an additive build started inside a builder hands the target for
    // new objects back to the outer scene.
    Scene* previousBuilding = building_;
    building_ = scene;
    // A builder that throws leaves the scene with what it made so far.
    RunGuarded("building scene '" + name + "'", nullptr, [&] { builders_[name](*scene); });
    building_ = previousBuilding;
    // Iterates a copy because a listener may add or remove listeners; one added now is first
    // called for the next build.
    auto listeners = loadedListeners_;
    for (auto& [id, listener] : listeners) {
        // A listener removed by an earlier one in this round is skipped.
        bool stillThere = std::any_of(loadedListeners_.begin(), loadedListeners_.end(), [id = id](auto& l) { return l.first == id; });
        if (stillThere) RunGuarded("a scene-loaded listener", nullptr, [&, &listener = listener] { listener(*scene, mode); });
    }
    return scene;
}

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    loadedListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    loadedListeners_.erase(
        std::remove_if(loadedListeners_.begin(), loadedListeners_.end(), [id](auto& l) { return l.first == id; }),
        loadedListeners_.end());
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || scene->IsPersistent()) return false;
    const bool loaded = std::any_of(loaded_.begin(), loaded_.end(), [scene](const auto& s) { return s.get() == scene; });
    if (!loaded) return false;
    active_ = scene;
    return true;
}

bool SceneManager::SetActiveScene(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Warning("[SceneManager] cannot make '" + name + "' the active scene: it is not loaded");
        return false;
    }
    return SetActiveScene(scene);
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : loaded_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

std::vector<std::string> SceneManager::LoadedSceneNames() const {
    std::vector<std::string> out;
    for (auto& s : loaded_) out.push_back(s->Name());
    return out;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : loaded_) out.push_back(s.get());
    return out;
}

void SceneManager::AddUnloadUnusedAssetsHook(std::function<void()> hook) { unloadHooks_.push_back(std::move(hook)); }

void SceneManager::UnloadUnusedAssets() {
    ++unloadCount_;
    // Copied so that a hook can register another without disturbing this loop; the new one runs
    // from the next call.
    auto hooks = unloadHooks_;
    for (auto& hook : hooks) hook();
}

}  // namespace zel::engine
