/*
 * Puts together the objects a scene needs when the loader is created: it reuses what exists,
 * instantiates the rest from named templates and links state, loader and instance. The game state
 * later polls HasInstantiatedAll before it starts the scene.
 */
#include "sdk/gameplay/CvnSceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "sdk/gameplay/CvnAddressableManager.h"
#include "sdk/gameplay/CvnGameInstance.h"
#include "sdk/gameplay/CvnGameState.h"
#include "sdk/gameplay/CvnSpawnManager.h"

namespace Corvana::GamePlay {

using namespace zel::engine;

namespace {
// Null stands for an empty name, a failed instantiation or an object that has no T in it.
template <class T>
T* MakeFromTemplate(const std::string& name) {
    if (name.empty()) return nullptr;
    GameObject* object = Engine::Get().Templates().Instantiate(name);
    return object ? object->GetComponentInChildren<T>(true) : nullptr;
}
}  // namespace

void CvnSceneLoader::OnCreated() {
    // A living instance wins over the template, so a later scene goes on with the persistent one.
    gameInstance = CvnGameInstance::BaseInstance();
    if (!gameInstance && !gameInstanceTemplate.empty()) gameInstance = MakeFromTemplate<CvnGameInstance>(gameInstanceTemplate);
    if (!gameState && !gameStateTemplate.empty()) {
        gameState = MakeFromTemplate<CvnGameState>(gameStateTemplate);
        if (gameState) gameState->SetSceneLoader(this);
    }
    // This also runs with a null state, which clears a state that an earlier scene left in the
    // persistent instance.
    if (gameInstance) gameInstance->SetGameState(gameState.Get());
    if (!addressableManager && !addressableManagerTemplate.empty())
        addressableManager = MakeFromTemplate<CvnAddressableManager>(addressableManagerTemplate);
    if (!spawnManager && !spawnManagerTemplate.empty()) spawnManager = MakeFromTemplate<CvnSpawnManager>(spawnManagerTemplate);
}

bool CvnSceneLoader::HasInstantiatedAll() const {
    if (!gameInstance && !gameInstanceTemplate.empty()) return false;
    if (!gameState && !gameStateTemplate.empty()) return false;
    if (!addressableManager && !addressableManagerTemplate.empty()) return false;
    if (!spawnManager && !spawnManagerTemplate.empty()) return false;
    return true;
}

}  // namespace Corvana::GamePlay
