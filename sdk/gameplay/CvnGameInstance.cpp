/*
 * Holds the one game instance in a function-local weak slot: the first object created claims it
 * and gives it up on destruction. Managers register here by raw pointer, and the scene's state
 * machine asks HasInitializedAllManagers before it lets a scene start. Scene loads run as a
 * routine on this object, which outlives them because OnCreated marks it to stay.
 */
#include "sdk/gameplay/CvnGameInstance.h"

#include "engine/core/Engine.h"
#include "sdk/gameplay/CvnGameState.h"
#include "sdk/gameplay/CvnManagerBase.h"

namespace Corvana::GamePlay {

using namespace zel::engine;

namespace {
WeakRef<CvnGameInstance>& BaseSlot() {
    static WeakRef<CvnGameInstance> slot;
    return slot;
}
}  // namespace

CvnGameInstance* CvnGameInstance::BaseInstance() { return BaseSlot().Get(); }

CvnGameState* CvnGameInstance::GameState() const { return gameState_.Get(); }
void CvnGameInstance::SetGameState(CvnGameState* state) { gameState_ = state; }

void CvnGameInstance::OnCreated() {
    if (CvnGameInstance* other = BaseInstance(); other && other != this) {
        Engine::Get().Destroy(&GetGameObject());
        return;
    }
    BaseSlot() = this;
    claimed_ = true;
    Engine::Get().DontDestroyOnLoad(&GetGameObject());
    CvnBehaviour::OnCreated();
}

void CvnGameInstance::OnDestroyed() {
    // A copy that lost the claim never ran the base OnCreated, so it skips the base OnDestroyed
    // too and leaves the slot to its owner.
    if (!claimed_) return;
    CvnBehaviour::OnDestroyed();
    if (BaseInstance() == this) BaseSlot().Reset();
    claimed_ = false;
}

bool CvnGameInstance::AddManager(CvnManagerBase* manager) { return manager && managers_.insert(manager).second; }

bool CvnGameInstance::RemoveManager(CvnManagerBase* manager) { return managers_.erase(manager) > 0; }

bool CvnGameInstance::HasInitializedAllManagers() const {
    // The set holds raw pointers, so a manager must be removed before it dies, as
    // CvnManagerBase::OnDestroyed does.
    for (CvnManagerBase* m : managers_)
        if (!m->HasInitialized()) return false;
    return true;
}

void CvnGameInstance::LoadSceneSingle(const std::string& sceneName, std::function<void(float)> progress) {
    OnLoadSceneSingleStarted(sceneName);
    UnloadUnusedAssets();
    StartRoutineWhenActive(LoadSceneSingleRoutine(sceneName, std::move(progress)));
}

// Both parameters are taken by value because the routine goes on after LoadSceneSingle and its
// caller's arguments are gone.
Routine CvnGameInstance::LoadSceneSingleRoutine(std::string sceneName, std::function<void(float)> progress) {
    auto load = Engine::Get().Scenes().LoadSceneAsync(sceneName, LoadSceneMode::Single);
    for (;;) {
        if (load->IsDone()) {
            OnLoadSceneSingleEnded(sceneName);
            co_return;
        }
        if (progress) progress(load->Progress());
        co_await NextFrame();
    }
}

void CvnGameInstance::UnloadUnusedAssets() { Engine::Get().Scenes().UnloadUnusedAssets(); }

std::vector<std::string> CvnGameInstance::GetCurrentSceneNames() { return Engine::Get().Scenes().LoadedSceneNames(); }

}  // namespace Corvana::GamePlay
