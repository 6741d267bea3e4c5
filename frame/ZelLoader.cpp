/*
 * Fills a scene with its managers from one ordered table of template names. Steps builds the
 * table, OnCreated walks it and instantiates what is absent, and HasInstantiatedAll walks it again
 * to tell whether each named entry is now present. Both walks skip empty names, so a scene leaves
 * out a manager by leaving its name unset.
 */
#include "frame/ZelLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/ZelGameManagerBase.h"

using namespace zel::engine;

namespace zel {

// The entries point at this loader's own string members, so a returned table must not outlive the
// loader. The game instance comes first because a ZelManagerBase created without one has to poll
// each frame until it can register.
std::vector<ZelLoader::Step> ZelLoader::Steps() const {
    return {
        {&gameInstance, false, false},
        {&persistentDataManager, false, false},
        {&gameManager, false, true},
        {&deviceManager, false, false},
        {&addressableManager, false, false},
        {&streamingAssetManager, false, false},
        {&telemetryManager, false, false},
        {&spawnManager, false, false},
        {&localizationManager, false, false},
        {&gestureManager, false, false},
        {&soundManager, false, false},
        {&socialMediaManager, false, false},
        {&preferenceManager, false, false},
        {&uiController, true, false},
        {&screenShotController, true, false},
        {&selectionManager, false, false},
        {&pushNotificationManager, false, false},
        {&quizManager, false, false},
        {&guessPictureManager, false, false},
        {&jigsawPuzzleManager, false, false},
        {&pictureRevealManager, false, false},
        {&turnTableManager, false, false},
        {&modelsARSceneARManager, false, false},
        {&accountManager, false, false},
        {&userActivityManager, false, false},
        {&vocalTextDisplayManager, false, false},
    };
}

namespace {
// A game manager of whatever subclass counts, whichever template it came from.
bool GameManagerInScene() { return Engine::Get().FindFirst<ZelGameManagerBase>(true) != nullptr; }
}  // namespace

void ZelLoader::OnCreated() {
    TemplateRegistry& templates = Engine::Get().Templates();
    for (const Step& step : Steps()) {
        const std::string& name = *step.templateName;
        if (name.empty()) continue;
        // An alwaysNew step never counts as existing here, so its template is instantiated even
        // while an older instance lives.
        bool exists = step.isGameManager ? GameManagerInScene() : (!step.alwaysNew && templates.HasLiveInstance(name));
        if (exists) continue;
        GameObject* made = templates.Instantiate(name);
        // A null result is passed over and the loop goes on; HasInstantiatedAll then keeps finding
        // that entry absent.
        if (made && name == socialMediaManager) made->SetName("SocialMediaManagerGO");
    }
}

bool ZelLoader::HasInstantiatedAll() const {
    TemplateRegistry& templates = Engine::Get().Templates();
    for (const Step& step : Steps()) {
        const std::string& name = *step.templateName;
        if (name.empty()) continue;
        // Unlike OnCreated, this ignores alwaysNew: the UI and screenshot controllers must be live
        // too before the answer is true.
        bool exists = step.isGameManager ? GameManagerInScene() : templates.HasLiveInstance(name);
        if (!exists) return false;
    }
    return true;
}

void ZelLoader::TryDestroyLaunchScreen() {
    if (GameObject* screen = sceneLaunchScreen.Get()) Objects::Destroy(screen);
}

}  // namespace zel
