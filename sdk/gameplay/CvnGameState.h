#pragma once
// The generic game frame's per-scene state machine, stepped every frame. It only calls its own
// virtual handlers; a subclass decides when to leave by setting bWantToLoadNextScene.

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "sdk/core/CvnBehaviour.h"

namespace Corvana::GamePlay {

class CvnSceneLoader;

enum class GameStateType { EnteringScene = 0, WaitingToStart = 1, PrepareForStarting = 2, InProgress = 3, WaitingPostGame = 4, LeavingScene = 5 };

class CvnGameState : public Core::CvnBehaviour {
public:
    GameStateType GameState() const { return gameState_; }
    // Storing a different value calls OnGameStateSet; the same value does nothing.
    void SetGameState(GameStateType state);

    // Set when the engine has started the component.
    bool bStarted = false;
    // The leave request; the frame reads it and never sets it.
    bool bWantToLoadNextScene = false;

    CvnSceneLoader* SceneLoader() const;
    void SetSceneLoader(CvnSceneLoader* loader);

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    // One step of the table: at most one change of state per frame.
    void OnFrame() override;

    virtual void PrepareForStartingGame();
    virtual void StartGame();
    virtual bool HasGameStarted() const;
    virtual bool ReadyToStartGame() const;
    virtual bool DonePreparingStartingGame() const;
    virtual bool ReadyToStopGame() const;
    virtual void StopGame();
    virtual void LeaveScene();
    virtual void OnGameStateSet();
    virtual void HandleGameIsWaitingToStart() {}
    virtual void HandleGamePreparingForStarting() {}
    virtual void HandleGameHasStarted() {}
    virtual void HandleThisGameStateHasEnded() {}
    virtual void HandleLeavingScene() {}
    virtual void OnSceneLoaded(zel::engine::Scene& scene, zel::engine::LoadSceneMode mode);

protected:
    CvnGameState() = default;

private:
    GameStateType gameState_ = GameStateType::EnteringScene;
    zel::engine::WeakRef<CvnSceneLoader> sceneLoader_;
    int sceneLoadedListener_ = 0;
};

}  // namespace Corvana::GamePlay
