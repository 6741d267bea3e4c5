#pragma once
// The one persistent root of a run: the web-service client's start, the manager registry,
// the single entry point for scene changes, the AR model hand-over, the quit dialog of the
// back key and the lifetime play-time counter.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingleton.h"

namespace zel {

class ZelManagerBase;
class ZelTimeUtil;

class ZelGameInstance : public zel::engine::Component, public ZelSingleton<ZelGameInstance> {
public:
    using ProgressCallback = std::function<void(float)>;
    using CompleteCallback = std::function<void()>;

    // The server-clock component on the same object (set when the object is built).
    ZelTimeUtil* timeUtilComponent = nullptr;
    OnGameLifeTimeUpdated onGameLifeTimeUpdatedEvent;
    // The manager registry; a manager is in it at most once.
    std::vector<ZelManagerBase*> managers;
    // Objects the start-up spawner made with its once-per-run flag.
    std::vector<zel::engine::WeakRef<zel::engine::GameObject>> oneTimeSpawns;
    std::string modelNameForModelsARScene;
    float checkStatsInterval = 10.0f;
    // Seconds the last completed load of "MAIN" took; 0 until one has completed.
    float MainSceneLoadTime = 0.0f;
    std::chrono::system_clock::time_point mainSceneStartLoadTime;
    // Web-service settings, given unchanged to the client (from the deployment settings).
    std::string kAppId;
    std::string kAppKey;
    std::string server;
    std::string project;

    void OnCreated() override;
    void OnDestroyed() override;

    bool AddManager(ZelManagerBase* manager);
    bool RemoveManager(ZelManagerBase* manager);
    // True when every registered manager reports initialised (an empty registry too).
    bool HasInitializedAllManagers() const;
    // Registered managers that do not report initialised yet.
    std::vector<ZelManagerBase*> ManagersNotInitialized() const;

    // The only way the app changes its scene: asks the running scene's game manager to leave first.
    // An unknown scene name is logged and changes nothing (no leaving, no callbacks).
    void LoadSceneSingle(const std::string& sceneName, ProgressCallback onProgress = {}, CompleteCallback onComplete = {});

    // The server-corrected time in UTC+8 (local time when the server clock is not there yet).
    std::chrono::system_clock::time_point GetTimeNowUtc8() const;
    static std::vector<std::string> GetCurrentSceneNames();

    void HandlePreparingForStart();
    void HandleLeavingScene();
    void HandleOpenArModelScene(const std::string& modelName);
    static void UnloadUnusedAssets();
    void UpdateOnAndroidBackButtonTouched();

    // Whether the web-service client was initialised with the four settings.
    bool IsWebServiceReady() const { return webServiceReady_; }

private:
    zel::engine::Routine LoadSceneRoutine(std::string sceneName, ProgressCallback onProgress, CompleteCallback onComplete);
    zel::engine::Routine RecordGameStats();
    void StartLoad(const std::string& sceneName, ProgressCallback onProgress, CompleteCallback onComplete);
    bool InitializeWebService();
    bool webServiceReady_ = false;
};

}  // namespace zel
