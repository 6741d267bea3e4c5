#pragma once
// Every scene holds one loader: when the scene is made it instantiates, in a fixed order, the
// manager templates the scene needs whose singletons do not exist yet, and it removes the
// scene's launch screen once the scene has started.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zel {

class ZelLoader : public zel::engine::Component {
public:
    // Template names (editor data); empty means not set. Templates of singletons say whether
    // their instance lives; the UI and screenshot controller templates say whether one exists
    // in the scene.
    std::string gameInstance, persistentDataManager, gameManager, soundManager, socialMediaManager,
        localizationManager, gestureManager, deviceManager, spawnManager, preferenceManager, uiController,
        screenShotController, selectionManager, pushNotificationManager, quizManager, guessPictureManager,
        jigsawPuzzleManager, pictureRevealManager, turnTableManager, modelsARSceneARManager, addressableManager,
        streamingAssetManager, telemetryManager, accountManager, userActivityManager, vocalTextDisplayManager;
    zel::engine::WeakRef<zel::engine::GameObject> sceneLaunchScreen;

    void OnCreated() override;
    bool HasInstantiatedAll() const;
    void TryDestroyLaunchScreen();

    // The creation order: each entry's template, and whether it is made anew in every scene.
    struct Step {
        const std::string* templateName;
        bool alwaysNew;
        bool isGameManager;
    };
    std::vector<Step> Steps() const;
};

}  // namespace zel
