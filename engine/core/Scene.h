#pragma once
// Scenes: builders registered by name, single and additive asynchronous loading stepped
// over frames, a scene-loaded notification and the persistent scene of objects that survive
// scene changes.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace zel::engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    Scene(std::string name, int handle, bool persistent) : name_(std::move(name)), handle_(handle), persistent_(persistent) {}
    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    // The scene of objects kept across scene loads.
    bool IsPersistent() const { return persistent_; }
    std::vector<GameObject*> RootObjects() const;

private:
    std::string name_;
    int handle_;
    bool persistent_;
};

// Progress of a scene load; done in the frame the new scene is built.
class SceneLoadOperation final : public AsyncOperation {
public:
    SceneLoadOperation(std::string name, LoadSceneMode mode, int frames) : name_(std::move(name)), mode_(mode), framesLeft_(frames), totalFrames_(frames) {}
    bool IsDone() const override { return done_; }
    float Progress() const override { return progress_; }
    const std::string& SceneName() const { return name_; }
    LoadSceneMode Mode() const { return mode_; }

private:
    friend class SceneManager;
    std::string name_;
    LoadSceneMode mode_;
    int framesLeft_;
    int totalFrames_;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;

    void RegisterScene(const std::string& name, Builder builder);
    bool HasScene(const std::string& name) const;
    // Starts loading; the new scene is built `LoadFrames()` frame steps later. An unknown name
    // logs an error and gives a failed (done, never built) operation.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
    // Loads and builds at once (start-up of the first scene, tests).
    Scene* LoadSceneImmediate(const std::string& name, LoadSceneMode mode);

    // Frames a load takes, at least 1.
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }
    int LoadFrames() const { return loadFrames_; }

    // Scene-loaded notification, called after the scene's objects were created.
    int AddSceneLoadedListener(LoadedListener listener);
    void RemoveSceneLoadedListener(int id);

    Scene* ActiveScene() const { return active_; }
    // Makes a loaded scene the active one (the scene new objects go into outside a build). False,
    // with the active scene left as it is, for none, the persistent scene or a scene not loaded.
    bool SetActiveScene(Scene* scene);
    // The same by name: the first loaded scene of that name (logged when there is none).
    bool SetActiveScene(const std::string& name);
    // The first loaded scene of the name, or none.
    Scene* GetSceneByName(const std::string& name) const;
    std::vector<std::string> LoadedSceneNames() const;
    std::vector<Scene*> LoadedScenes() const;
    Scene* PersistentScene() const { return persistent_.get(); }
    // The scene new objects go into: the one being built, else the active scene.
    Scene* TargetScene() const { return building_ ? building_ : active_; }

    // Hooks that release assets no longer referenced; UnloadUnusedAssets runs them all.
    void AddUnloadUnusedAssetsHook(std::function<void()> hook);
    void UnloadUnusedAssets();
    int UnloadUnusedAssetsCount() const { return unloadCount_; }

    SceneManager();
    ~SceneManager();

private:
    friend class Engine;
    void StepLoads();
    Scene* Build(const std::string& name, LoadSceneMode mode);
    void UnloadAll();

    std::map<std::string, Builder> builders_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
    std::vector<std::pair<int, LoadedListener>> loadedListeners_;
    int nextListenerId_ = 1;
    int nextHandle_ = 1;
    int loadFrames_ = 3;
    std::vector<std::function<void()>> unloadHooks_;
    int unloadCount_ = 0;
};

}  // namespace zel::engine
