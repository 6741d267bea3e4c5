#pragma once
// The generic frame's scene loader: makes the frame's four objects from their templates when
// they do not exist yet, and hands the scene's game state to the game instance.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Corvana::GamePlay {

class CvnGameInstance;
class CvnGameState;
class CvnAddressableManager;
class CvnSpawnManager;

class CvnSceneLoader : public zel::engine::Component {
public:
    // Editor-set template names (empty: none).
    std::string gameInstanceTemplate;
    std::string gameStateTemplate;
    std::string addressableManagerTemplate;
    std::string spawnManagerTemplate;

    // The instances, set in the editor or made here.
    zel::engine::WeakRef<CvnGameInstance> gameInstance;
    zel::engine::WeakRef<CvnGameState> gameState;
    zel::engine::WeakRef<CvnAddressableManager> addressableManager;
    zel::engine::WeakRef<CvnSpawnManager> spawnManager;

    void OnCreated() override;
    // False when an instance is missing while its template is set.
    virtual bool HasInstantiatedAll() const;

protected:
    CvnSceneLoader() = default;
};

}  // namespace Corvana::GamePlay
