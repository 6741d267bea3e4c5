#pragma once
// The per-scene game state machine: steps a game scene from EnteringScene to InProgress once
// everything is created and initialised, and out through WaitingPostGame and LeavingScene once
// a scene change was requested, announcing each step with the scene signals.

#include <functional>
#include <string>

#include "engine/scene/Camera.h"
#include "engine/core/Scene.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSharedEnums.h"

namespace zel {

class ZelLoader;
class ZelSceneSettings;

class ZelGameManagerBase : public ZelManagerBase {
public:
    bool bStarted = false;
    bool bWantToLoadNextScene = false;
    std::function<void()> OnLeaveSceneAction;
    ZelLoader* loader = nullptr;
    zel::engine::CameraRenderData* mainCameraAdditionalData = nullptr;
    ZelSceneSettings* sceneSettings = nullptr;
    // A manager that has not reported initialised after this many seconds of waiting is named in a warning.
    float initialisationWarningSeconds = 10.0f;

    eZelGameState gameState() const { return gameState_; }
    void SetGameState(eZelGameState state);

    void OnCreated() override;
    void AddListeners() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    virtual void OnSceneLoaded(zel::engine::Scene& scene, zel::engine::LoadSceneMode mode);
    virtual zel::engine::CameraRenderData* GetMainCameraAdditionalData();
    virtual void PrepareForStartingGame();
    virtual void StartGame();
    virtual bool HasGameStarted() const;
    virtual bool ReadyToStartGame();
    virtual bool DonePreparingStartingGame() const;
    virtual bool ReadyToStopGame() const;
    virtual void StopGame();
    virtual void LeaveScene();
    virtual void OnGameStateSet();
    virtual void HandleGameIsWaitingToStart() {}
    virtual void HandleGamePreparingForStarting();
    virtual void HandleGameHasStarted();
    virtual void HandleMatchHasEnded() {}
    virtual void HandleLeavingScene();
    virtual void OnWindowDarkenBGVisibilityChanged(bool shown);
    virtual void OnGameSceneIsPreparingForStart();

    void SetWantToLeaveScene(std::function<void()> action);

private:
    void WarnAboutSlowStart();
    eZelGameState gameState_ = eZelGameState::EnteringScene;
    int sceneLoadedListener_ = 0;
    double waitingSince_ = -1;
    bool warnedSlowStart_ = false;
};

// Name of the scene state for logs.
const char* ToString(eZelGameState state);

}  // namespace zel
