/*
 * Drives a scene through its states, from entering to leaving. Enabling resets the state and
 * listens for scene loads; a load moves it to waiting, and from there OnFrame asks the readiness
 * checks and makes the next step. Changes go through SetGameState, which calls the handler for the
 * new state.
 */
#include "sdk/gameplay/CvnGameState.h"

#include "engine/core/Engine.h"
#include "sdk/gameplay/CvnGameInstance.h"
#include "sdk/gameplay/CvnSceneLoader.h"

namespace Corvana::GamePlay {

void CvnGameState::SetGameState(GameStateType state) {
    if (state == gameState_) return;
    // The value is stored before the hook runs, so a handler that reads GameState already sees the
    // new state.
    gameState_ = state;
    OnGameStateSet();
}

CvnSceneLoader* CvnGameState::SceneLoader() const { return sceneLoader_.Get(); }
void CvnGameState::SetSceneLoader(CvnSceneLoader* loader) { sceneLoader_ = loader; }

void CvnGameState::OnStarted() { bStarted = true; }

void CvnGameState::OnEnabled() {
    // The first enabling changes nothing, as the field starts at EnteringScene; a later one throws
    // away the progress made and waits for another scene load.
    if (gameState_ != GameStateType::EnteringScene) SetGameState(GameStateType::EnteringScene);
    sceneLoadedListener_ = zel::engine::Engine::Get().Scenes().AddSceneLoadedListener(
        [this](zel::engine::Scene& scene, zel::engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void CvnGameState::OnDisabled() {
    // Zero means no listener is registered. The listener captures this, so it must go before the
    // object does; HasCurrent covers a disable that comes when no engine is left to ask.
    if (sceneLoadedListener_ != 0 && zel::engine::Engine::HasCurrent())
        zel::engine::Engine::Get().Scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = 0;
}

void CvnGameState::OnSceneLoaded(zel::engine::Scene&, zel::engine::LoadSceneMode) {
    if (gameState_ != GameStateType::WaitingToStart) SetGameState(GameStateType::WaitingToStart);
}

void CvnGameState::OnFrame() {
    switch (gameState_) {
        case GameStateType::WaitingToStart:
            if (ReadyToStartGame()) PrepareForStartingGame();
            break;
        case GameStateType::PrepareForStarting:
            if (DonePreparingStartingGame()) StartGame();
            break;
        case GameStateType::InProgress:
            // The request flag is not cleared here, so one request carries through two steps: this
            // frame goes to WaitingPostGame and the next one to LeavingScene.
            if (bWantToLoadNextScene && ReadyToStopGame()) StopGame();
            break;
        case GameStateType::WaitingPostGame:
            if (bWantToLoadNextScene) LeaveScene();
            break;
        case GameStateType::EnteringScene:
        case GameStateType::LeavingScene:
            break;
    }
}

bool CvnGameState::ReadyToStartGame() const {
    CvnSceneLoader* loader = SceneLoader();
    CvnGameInstance* instance = CvnGameInstance::BaseInstance();
    // A missing loader or game instance holds the scene in waiting just as an unready manager
    // does. bStarted also keeps it there until OnStarted has run.
    return gameState_ == GameStateType::WaitingToStart && loader && loader->HasInstantiatedAll() && bStarted &&
           instance && instance->HasInitializedAllManagers();
}

bool CvnGameState::DonePreparingStartingGame() const { return gameState_ == GameStateType::PrepareForStarting; }
bool CvnGameState::ReadyToStopGame() const { return gameState_ == GameStateType::InProgress; }

bool CvnGameState::HasGameStarted() const {
    return gameState_ == GameStateType::InProgress || gameState_ == GameStateType::WaitingPostGame ||
           gameState_ == GameStateType::LeavingScene;
}

void CvnGameState::PrepareForStartingGame() { SetGameState(GameStateType::PrepareForStarting); }

void CvnGameState::StartGame() {
    // States after InProgress count as started as well, so a late call cannot pull the scene back
    // from WaitingPostGame or LeavingScene.
    if (!HasGameStarted()) SetGameState(GameStateType::InProgress);
}

void CvnGameState::StopGame() { SetGameState(GameStateType::WaitingPostGame); }
void CvnGameState::LeaveScene() { SetGameState(GameStateType::LeavingScene); }

void CvnGameState::OnGameStateSet() {
    switch (gameState_) {
        case GameStateType::WaitingToStart: HandleGameIsWaitingToStart(); break;
        case GameStateType::PrepareForStarting: HandleGamePreparingForStarting(); break;
        case GameStateType::InProgress: HandleGameHasStarted(); break;
        case GameStateType::WaitingPostGame: HandleThisGameStateHasEnded(); break;
        case GameStateType::LeavingScene: HandleLeavingScene(); break;
        case GameStateType::EnteringScene: break;
    }
}

}  // namespace Corvana::GamePlay
