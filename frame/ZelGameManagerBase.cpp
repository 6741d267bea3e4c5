/*
 * Drives a scene through its states by polling: OnFrame checks the condition for the current state
 * and calls the step method that moves it on. SetGameState stores the new state and calls
 * OnGameStateSet, which runs the handler for that state and then tells everyone through
 * GameStateSet. Starting waits for the loader, this object's own start and the managers registered
 * with the game instance. Leaving waits for bWantToLoadNextScene, and the stored leave action runs
 * as the last part of the leaving handler.
 */
#include "frame/ZelGameManagerBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelLoader.h"
#include "frame/ZelSceneSettings.h"
#include "frame/ZelSignals.h"

using namespace zel::engine;

namespace zel {

const char* ToString(eZelGameState state) {
    switch (state) {
        case eZelGameState::EnteringScene: return "EnteringScene";
        case eZelGameState::WaitingToStart: return "WaitingToStart";
        case eZelGameState::PrepareForStarting: return "PrepareForStarting";
        case eZelGameState::InProgress: return "InProgress";
        case eZelGameState::WaitingPostGame: return "WaitingPostGame";
        case eZelGameState::LeavingScene: return "LeavingScene";
    }
    return "Unknown";
}

// Setting the current state again does nothing, so handlers and signals fire once per real change.
// The state is stored before the announcement, so handlers already read the new one.
void ZelGameManagerBase::SetGameState(eZelGameState state) {
    if (state == gameState_) return;
    gameState_ = state;
    OnGameStateSet();
}

void ZelGameManagerBase::OnCreated() {
    ZelManagerBase::OnCreated();
    mainCameraAdditionalData = GetMainCameraAdditionalData();
}

void ZelGameManagerBase::AddListeners() {
    ZelManagerBase::AddListeners();
    Signals::Get<WindowDarkenBGVisibilityChangedSignal>().AddListener(this, &ZelGameManagerBase::OnWindowDarkenBGVisibilityChanged);
    Signals::Get<GameSceneIsPreparingForStart>().AddListener(this, &ZelGameManagerBase::OnGameSceneIsPreparingForStart);
}

void ZelGameManagerBase::OnStarted() { bStarted = true; }

void ZelGameManagerBase::OnEnabled() {
    // A newly built object is already in EnteringScene and announces nothing here; one enabled
    // again after, say, InProgress goes back to the beginning and announces it.
    if (gameState_ != eZelGameState::EnteringScene) {
        gameState_ = eZelGameState::EnteringScene;
        OnGameStateSet();
    }
    WeakRef<ZelGameManagerBase> self(this);
    sceneLoadedListener_ = Engine::Get().Scenes().AddSceneLoadedListener([self](Scene& scene, LoadSceneMode mode) {
        if (self) self->OnSceneLoaded(scene, mode);
    });
}

void ZelGameManagerBase::OnDisabled() {
    // 0 means no listener is held, so disabling twice does not remove one twice.
    if (sceneLoadedListener_) Engine::Get().Scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = 0;
}

// The state is read once per call, so each frame takes at most one step from here. EnteringScene
// is not left by this method; that takes a SetGameState call from elsewhere.
void ZelGameManagerBase::OnFrame() {
    switch (gameState_) {
        case eZelGameState::EnteringScene: break;
        case eZelGameState::WaitingToStart:
            if (ReadyToStartGame())
                PrepareForStartingGame();
            else
                WarnAboutSlowStart();
            break;
        case eZelGameState::PrepareForStarting:
            if (DonePreparingStartingGame()) StartGame();
            break;
        case eZelGameState::InProgress:
            if (bWantToLoadNextScene && ReadyToStopGame()) StopGame();
            break;
        case eZelGameState::WaitingPostGame:
            if (bWantToLoadNextScene) LeaveScene();
            break;
        case eZelGameState::LeavingScene: break;
    }
}

namespace {
std::string TypeName(const void* object, const std::type_info& type) {
    (void)object;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The demangled text is a malloc buffer owned by the caller, so it is copied before being
    // freed. If demangling fails, the raw type name is used.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}
}  // namespace

void ZelGameManagerBase::WarnAboutSlowStart() {
    // Start-up must never hang silently behind the launch screen: name what holds it back.
    double now = Time::UnscaledTime();
    // A negative value means the wait is not timed yet. With a limit of 10 s and a first call at 5
    // s, the warning comes on the first call at 15 s or later, and once per object.
    if (waitingSince_ < 0) waitingSince_ = now;
    if (warnedSlowStart_ || now - waitingSince_ < initialisationWarningSeconds) return;
    warnedSlowStart_ = true;
    std::string what;
    // These checks mirror ReadyToStartGame one by one; a condition added there needs its own text
    // here, or the warning will not name what blocks the start.
    if (!bStarted) what += " the game manager has not started;";
    if (!loader || !loader->HasInstantiatedAll()) what += " the loader has not made every manager;";
    if (ZelGameInstance::Instance) {
        for (ZelManagerBase* m : ZelGameInstance::Instance->ManagersNotInitialized())
            what += " " + TypeName(m, typeid(*m)) + " on '" + m->Name() + "' has not initialised;";
    } else {
        what += " there is no game instance;";
    }
    Log::Warning("[ZelGameManagerBase] scene still waiting to start after " +
                 std::to_string(static_cast<int>(initialisationWarningSeconds)) + " s:" + what);
}

CameraRenderData* ZelGameManagerBase::GetMainCameraAdditionalData() {
    Camera* main = Camera::Main();
    return main ? &main->GetRenderData() : nullptr;
}

void ZelGameManagerBase::PrepareForStartingGame() {
    if (gameState_ != eZelGameState::PrepareForStarting) SetGameState(eZelGameState::PrepareForStarting);
}

void ZelGameManagerBase::StartGame() {
    if (HasGameStarted() || gameState_ == eZelGameState::InProgress) return;
    SetGameState(eZelGameState::InProgress);
}

// The two closing states count as started too, so StartGame cannot take a finished scene back to
// InProgress.
bool ZelGameManagerBase::HasGameStarted() const {
    return gameState_ == eZelGameState::InProgress || gameState_ == eZelGameState::WaitingPostGame ||
           gameState_ == eZelGameState::LeavingScene;
}

// An empty manager registry counts as initialised, so the loader check is what stops the game from
// starting before the managers have been made. The pointer tests come before the calls that use
// them.
bool ZelGameManagerBase::ReadyToStartGame() {
    return gameState_ == eZelGameState::WaitingToStart && loader && loader->HasInstantiatedAll() && bStarted &&
           ZelGameInstance::Instance && ZelGameInstance::Instance->HasInitializedAllManagers();
}

// True as soon as the state is reached, so preparation lasts until the next OnFrame; an override
// can return false to hold the scene here longer.
bool ZelGameManagerBase::DonePreparingStartingGame() const { return gameState_ == eZelGameState::PrepareForStarting; }

bool ZelGameManagerBase::ReadyToStopGame() const { return gameState_ == eZelGameState::InProgress; }

void ZelGameManagerBase::StopGame() {
    if (gameState_ != eZelGameState::WaitingPostGame) SetGameState(eZelGameState::WaitingPostGame);
}

void ZelGameManagerBase::LeaveScene() {
    if (gameState_ != eZelGameState::LeavingScene) SetGameState(eZelGameState::LeavingScene);
}

// The state's own handler runs first and the general signal last, so on leaving, the leave action
// has already run when GameStateSet listeners hear of it. An override that skips this base version
// silences both.
void ZelGameManagerBase::OnGameStateSet() {
    switch (gameState_) {
        case eZelGameState::WaitingToStart: HandleGameIsWaitingToStart(); break;
        case eZelGameState::PrepareForStarting: HandleGamePreparingForStarting(); break;
        case eZelGameState::InProgress: HandleGameHasStarted(); break;
        case eZelGameState::WaitingPostGame: HandleMatchHasEnded(); break;
        case eZelGameState::LeavingScene: HandleLeavingScene(); break;
        case eZelGameState::EnteringScene: break;
    }
    eZelGameState state = gameState_;
    Log::Info("[GameStateSet] " + GetGameObject().GetScene()->Name() + " " + ToString(state));
    Signals::Get<GameStateSet>().Dispatch(state);
}

void ZelGameManagerBase::HandleGamePreparingForStarting() { Signals::Get<GameSceneIsPreparingForStart>().Dispatch(); }

void ZelGameManagerBase::HandleGameHasStarted() { Signals::Get<GameSceneHasStarted>().Dispatch(); }

void ZelGameManagerBase::HandleLeavingScene() {
    Signals::Get<GameSceneIsLeaving>().Dispatch();
    if (OnLeaveSceneAction) {
        // Calls a copy, because the action may itself assign OnLeaveSceneAction, and replacing a
        // function object while it runs would destroy its captures.
        auto action = OnLeaveSceneAction;
        action();
    }
}

void ZelGameManagerBase::OnSceneLoaded(Scene&, LoadSceneMode) {}

void ZelGameManagerBase::OnWindowDarkenBGVisibilityChanged(bool) {}

// The settings are looked up only when the scene prepares to start, so earlier steps cannot rely
// on sceneSettings.
void ZelGameManagerBase::OnGameSceneIsPreparingForStart() {
    sceneSettings = Engine::Get().FindFirst<ZelSceneSettings>();
}

// Replaces any action stored before. An empty action is allowed: the scene then goes through its
// leaving states and runs nothing at the end.
void ZelGameManagerBase::SetWantToLeaveScene(std::function<void()> action) {
    bWantToLoadNextScene = true;
    OnLeaveSceneAction = std::move(action);
}

}  // namespace zel
