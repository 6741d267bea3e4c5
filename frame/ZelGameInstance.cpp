/*
 * Keeps one object alive across scene changes and runs the work that must outlast a scene.
 * OnCreated claims the singleton, starts the web client and hooks the scene signals, through which
 * registered managers have their events hooked up when a scene prepares to start and released when
 * it leaves. A scene change is handed to the running game manager as a leave action, and the load
 * starts when that manager runs it, or at once if none is found. Meanwhile a routine keeps adding
 * play time to the stored preferences.
 */
#include "frame/ZelGameInstance.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "frame/ZelConstants.h"
#include "frame/ZelGameManagerBase.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "frame/ZelTimeUtil.h"
#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnWSApplication.h"

using namespace zel::engine;

namespace zel {

void ZelGameInstance::OnCreated() {
    // When the claim fails nothing below runs, so the rejected object hooks no signals and starts
    // no routine.
    if (!ClaimSingleton(this)) return;
    const Settings& settings = Settings::Current();
    kAppId = settings.GetOr("appId", "");
    kAppKey = settings.GetOr("appKey", "");
    server = settings.GetOr("server", "");
    project = settings.GetOr("project", "");
    webServiceReady_ = InitializeWebService();

    auto& hub = Signals::Get<GameSceneIsPreparingForStart>();
    hub.AddListener(this, &ZelGameInstance::HandlePreparingForStart);
    Signals::Get<GameSceneIsLeaving>().AddListener(this, &ZelGameInstance::HandleLeavingScene);
    Signals::Get<RequestOpenArModelScene>().AddListener(this, &ZelGameInstance::HandleOpenArModelScene);
    Signals::Get<RequestUnloadUnusedAssetsSignal>().AddListener(this, [] { UnloadUnusedAssets(); });
    Signals::Get<AndroidBackButtonTouchedSignal>().AddListener(this, &ZelGameInstance::UpdateOnAndroidBackButtonTouched);

    // The load routine runs on this component, so the object has to outlive the scene being
    // replaced; otherwise the routine would end before its completion step.
    Objects::DontDestroyOnLoad(&GetGameObject());
    StartRoutineWhenActive(RecordGameStats());
}

void ZelGameInstance::OnDestroyed() { ReleaseSingleton(this); }

bool ZelGameInstance::InitializeWebService() {
    // The client refuses an empty setting, or an address it does not talk to, naming the setting; the
    // app then runs without the web service.
    try {
        Corvana::WebService::CvnWSApplication::Initialize(kAppId, kAppKey, server, project);
    } catch (const Corvana::CvnArgumentException& e) {
        Log::Error(std::string("[ZelGameInstance] web service not initialised: the setting '") + e.what() +
                   "' is empty or not an address the client accepts (https, or http on 127.0.0.1)");
        return false;
    }
    return true;
}

// Refuses null and a manager already listed, since a second entry would get RegisterEvents twice
// per scene start. The registry keeps plain pointers that other methods call through, so a manager
// must be removed before it is destroyed.
bool ZelGameInstance::AddManager(ZelManagerBase* manager) {
    if (!manager || std::find(managers.begin(), managers.end(), manager) != managers.end()) return false;
    managers.push_back(manager);
    return true;
}

bool ZelGameInstance::RemoveManager(ZelManagerBase* manager) {
    auto it = std::find(managers.begin(), managers.end(), manager);
    if (it == managers.end()) return false;
    managers.erase(it);
    return true;
}

bool ZelGameInstance::HasInitializedAllManagers() const {
    for (ZelManagerBase* m : managers)
        if (!m->HasInitialized()) return false;
    return true;
}

std::vector<ZelManagerBase*> ZelGameInstance::ManagersNotInitialized() const {
    std::vector<ZelManagerBase*> out;
    for (ZelManagerBase* m : managers)
        if (!m->HasInitialized()) out.push_back(m);
    return out;
}

void ZelGameInstance::LoadSceneSingle(const std::string& sceneName, ProgressCallback onProgress, CompleteCallback onComplete) {
    // A name the engine does not know is refused before the running scene is asked to leave:
    // otherwise the app would leave its scene for nothing and report a load that never happened.
    if (!Engine::Get().Scenes().HasScene(sceneName)) {
        Log::Error("[ZelGameInstance] cannot load scene '" + sceneName + "': no scene of that name exists; the running scene stays");
        return;
    }
    // Stamped at the request, so the measured time includes the wait for the old scene to leave.
    if (sceneName == ZelConstants::kMainSceneName) mainSceneStartLoadTime = Time::UtcNow();
    ZelGameManagerBase* gameManager = Engine::Get().FindFirst<ZelGameManagerBase>();
    if (!gameManager) {
        UnloadUnusedAssets();
        StartLoad(sceneName, std::move(onProgress), std::move(onComplete));
        return;
    }
    // The flag is picked up by the game manager's OnFrame: one frame moves InProgress to
    // WaitingPostGame, a later one to LeavingScene, where the action below runs. A request made
    // before the scene is InProgress waits until it is, and a newer request before leaving
    // replaces the action.
    gameManager->bWantToLoadNextScene = true;
    // The action is stored in the game manager and may run after this object is gone, so it holds
    // a weak reference and checks it first.
    WeakRef<ZelGameInstance> self(this);
    gameManager->OnLeaveSceneAction = [self, sceneName, onProgress, onComplete] {
        if (!self) return;
        UnloadUnusedAssets();
        self->StartLoad(sceneName, onProgress, onComplete);
    };
}

void ZelGameInstance::StartLoad(const std::string& sceneName, ProgressCallback onProgress, CompleteCallback onComplete) {
    StartRoutineWhenActive(LoadSceneRoutine(sceneName, std::move(onProgress), std::move(onComplete)));
}

// The name and callbacks are taken by value because the routine suspends between frames;
// references to the caller's arguments could dangle by the time it resumes.
Routine ZelGameInstance::LoadSceneRoutine(std::string sceneName, ProgressCallback onProgress, CompleteCallback onComplete) {
    Log::Info("[ZelGameInstance] loading scene '" + sceneName + "'");
    auto op = Engine::Get().Scenes().LoadSceneAsync(sceneName, LoadSceneMode::Single);
    while (!op->IsDone()) {
        if (onProgress) onProgress(op->Progress());
        co_await NextFrame();
    }
    // Runs before the load time below is updated, so a completion callback still reads the
    // previous value.
    if (onComplete) onComplete();
    if (sceneName == ZelConstants::kMainSceneName) {
        MainSceneLoadTime = std::chrono::duration<float>(Time::UtcNow() - mainSceneStartLoadTime).count();
    }
}

// The eight hours are added to the time point itself: 20:00 UTC comes back as 04:00 of the next
// day. Do not compare the result with an unshifted time.
std::chrono::system_clock::time_point ZelGameInstance::GetTimeNowUtc8() const {
    if (timeUtilComponent) return timeUtilComponent->GetTimeNowUtc8();
    return Time::UtcNow() + std::chrono::hours(8);
}

std::vector<std::string> ZelGameInstance::GetCurrentSceneNames() { return Engine::Get().Scenes().LoadedSceneNames(); }

void ZelGameInstance::HandlePreparingForStart() {
    UnloadUnusedAssets();
    auto snapshot = managers;  // managers are not created or destroyed while being walked
    for (ZelManagerBase* m : snapshot) m->RegisterEvents();
}

// Reached from the game manager's leaving step, which sends the signal before it runs the leave
// action, so managers drop their events before the next load begins.
void ZelGameInstance::HandleLeavingScene() {
    auto snapshot = managers;
    for (ZelManagerBase* m : snapshot) m->UnregisterEvents();
}

// The name is stored before the load is requested, so it is in place whenever the new scene
// starts.
void ZelGameInstance::HandleOpenArModelScene(const std::string& modelName) {
    modelNameForModelsARScene = modelName;
    LoadSceneSingle(ZelConstants::kARModelsSceneName);
}

void ZelGameInstance::UnloadUnusedAssets() { Engine::Get().Scenes().UnloadUnusedAssets(); }

void ZelGameInstance::UpdateOnAndroidBackButtonTouched() {
    ZelOverlayMessageWindowBuilder()
        .SetTitle("退出")
        .SetMessage("确定要退出寰宇奇旅吗？")
        .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel)
        .SetLeftButtonText("确定退出")
        .SetLeftButtonAction([] { Application::Quit(); })
        .SetRightButtonText("取消")
        .SetAnchor(TextAnchor::UpperLeft)
        .DispatchSignal();
}

Routine ZelGameInstance::RecordGameStats() {
    static const std::string kLifeTimeKey = "LifeTimeGameLength";  // made once, not at every record
    while (true) {
        double start = Time::GameTimeAsDouble();
        co_await WaitSeconds(checkStatsInterval);
        // Adds the time that really passed, not the nominal interval, because a wait ends on a
        // frame: 120 stored and 10.02 s waited give 130.02. Time since the last record is lost
        // when the app ends.
        float total = PlayerPrefs::GetFloat(kLifeTimeKey, 0.0f) + static_cast<float>(Time::GameTimeAsDouble() - start);
        PlayerPrefs::SetFloat(kLifeTimeKey, total);
        onGameLifeTimeUpdatedEvent.Invoke(total);
    }
}

}  // namespace zel
