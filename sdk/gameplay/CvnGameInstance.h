#pragma once
// The generic game frame's persistent game instance: the registry of managers and single-scene
// loading (at once, without asking the running scene to leave first).

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "sdk/core/CvnBehaviour.h"

namespace Corvana::GamePlay {

class CvnGameState;
class CvnManagerBase;

class CvnGameInstance : public Core::CvnBehaviour {
public:
    // The one game instance, or nullptr.
    static CvnGameInstance* BaseInstance();

    CvnGameState* GameState() const;
    void SetGameState(CvnGameState* state);

    // Claims BaseInstance when it is empty and keeps its object across scene loads; a later copy
    // destroys its own object and does nothing else.
    void OnCreated() override;
    void OnDestroyed() override;

    bool AddManager(CvnManagerBase* manager);
    bool RemoveManager(CvnManagerBase* manager);
    // Whether every registered manager reports initialised (true for none).
    bool HasInitializedAllManagers() const;
    const std::unordered_set<CvnManagerBase*>& Managers() const { return managers_; }

    // Starts the single-mode load of the scene and reports its progress (0..1) once a frame until
    // it is done; never in the frame the load completes.
    void LoadSceneSingle(const std::string& sceneName, std::function<void(float)> progress = {});

    static void UnloadUnusedAssets();
    // The names of all loaded scenes, in the engine's scene order.
    static std::vector<std::string> GetCurrentSceneNames();

    virtual void OnLoadSceneSingleStarted(const std::string& /*sceneName*/) {}
    virtual void OnLoadSceneSingleEnded(const std::string& /*sceneName*/) {}

private:
    zel::engine::Routine LoadSceneSingleRoutine(std::string sceneName, std::function<void(float)> progress);

    bool claimed_ = false;
    zel::engine::WeakRef<CvnGameState> gameState_;
    std::unordered_set<CvnManagerBase*> managers_;
};

}  // namespace Corvana::GamePlay
