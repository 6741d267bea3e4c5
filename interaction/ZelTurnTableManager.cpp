/*
 * Loads a model onto the turntable, shows it in a mini window or full screen, and decides when it
 * may be touched or turn by itself. Every start goes through StartTurnTableRoutine, which puts up
 * the model and camera and then runs a callback that sets the presentation, fits the camera and
 * may begin the entrance zoom. DoInitialize must have run first, or the routine ends without doing
 * anything. The model's interaction component asks this manager for settings and permissions and
 * reports back through events. Those events, the zoom and the share window all meet in
 * lastInteractionTime_, where -1 suspends auto-rotation and any other value starts its wait.
 */
#include "interaction/ZelTurnTableManager.h"

#include <algorithm>
#include <cmath>

#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/ui/UISystem.h"
#include "frame/ZelConstants.h"
#include "frame/ZelExtensions.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelectionManager.h"

namespace zel {

namespace {
// Makes the named scene the active one when it is loaded.
void MakeActiveScene(const std::string& name) {
    // A scene that is not found leaves the active scene as it was.
    engine::SceneManager& scenes = engine::Engine::Get().Scenes();
    if (engine::Scene* scene = scenes.GetSceneByName(name)) scenes.SetActiveScene(scene);
}
}  // namespace

using namespace engine;

namespace {

float Now() { return Time::GameTime(); }

// The signed shortest turn from `from` to `to` in degrees, in (-180, 180].
float ShortestTurn(float from, float to) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes
    // -20.
    float d = ZelMath::Clamp0360(to - from);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace

// ---- life -------------------------------------------------------------------------------------

void ZelTurnTableManager::OnCreated() {
    // A second manager stops here and sets up nothing, so the scene hook keeps pointing at the
    // first.
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
    ZelSceneHooks::turnTable = WeakRef<IZelTurnTableSceneClient>(this);
}

void ZelTurnTableManager::OnDestroyed() {
    // A duplicate that never became the instance must not tear down or release the real one.
    if (Instance != this) return;
    ZelManagerBase::OnDestroyed();
    ReleaseSingleton(this);
}

void ZelTurnTableManager::AddListeners() {
    ZelManagerBase::AddListeners();
    Signals::Get<ExitFullScreenTurnTableSignal>().AddListener(this, &ZelTurnTableManager::OnExitFullScreenTurnTable);
    Signals::Get<ScreenShotIsReadySignal>().AddListener(this, &ZelTurnTableManager::OnScreenShotIsReady);
    Signals::Get<WhileShowingOverlayScreenShotShareWindowSignal>().AddListener(this, &ZelTurnTableManager::OnShowingShareWindow);
    Signals::Get<WhileHidingOverlayScreenShotShareWindowSignal>().AddListener(this, &ZelTurnTableManager::OnHidingShareWindow);
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelTurnTableManager::OnGameSceneHasStarted);
}

void ZelTurnTableManager::DoInitialize() {
    if (bInitialized_) return;
    if (auto* spawner = Engine::Get().FindFirst<ZelTurnTableSpawner>(true)) spawnLocation_ = &spawner->GetGameObject();
    // The globe camera is remembered here because SetupFullScreen switches it off, and the way
    // back needs it to switch it on again.
    mainCamera_ = Camera::Main();
    for (GameObject* tagged : Engine::Get().FindAllWithTag("MainCamera")) {
        if (tagged->Name() != "TurnTableCamera") continue;
        if (auto* camera = tagged->GetComponent<Camera>()) {
            turnTableCamera_ = camera;
            // The camera stays off until StartTurnTableRoutine has a model to show.
            camera->SetEnabled(false);
        }
        break;
    }
    bInitialized_ = true;
}

Transform* ZelTurnTableManager::spawnLocation() const {
    GameObject* spawn = spawnLocation_.Get();
    return spawn ? &spawn->GetTransform() : nullptr;
}

// ---- starting and leaving ---------------------------------------------------------------------

void ZelTurnTableManager::StartMiniWindowTurnTable(const ZelPlaceModelData& model, bool wantEntranceAnimation,
                                                   GameObject* projectionImage, SuccessAction onSuccess) {
    // The load takes at least a frame when the model is new, and the image may be destroyed
    // meanwhile. The weak reference then yields null instead of a dangling pointer.
    WeakRef<GameObject> image(projectionImage);
    StartTurnTable(model.modelTemplateName(), [this, wantEntranceAnimation, image, onSuccess = std::move(onSuccess)] {
        SetupPlaceDetailsMiniWindow(image.Get());
        if (wantEntranceAnimation) DoEntranceZoom();
        if (onSuccess) onSuccess();
    });
}

void ZelTurnTableManager::StartFullScreenTurnTable(const ZelPlaceModelData& model, bool wantEntranceAnimation, SuccessAction onSuccess) {
    StartFullScreenTurnTable(model.modelTemplateName(), wantEntranceAnimation, std::move(onSuccess));
}

void ZelTurnTableManager::StartFullScreenTurnTable(const std::string& modelTemplateName, bool wantEntranceAnimation, SuccessAction onSuccess) {
    StartTurnTable(modelTemplateName, [this, wantEntranceAnimation, onSuccess = std::move(onSuccess)] {
        // Setup comes before the zoom: fitting works from the final field of view, and
        // DoEntranceZoom then sets the camera to the starting one. The caller's callback runs
        // last, with the presentation state already set.
        SetupFullScreen();
        if (wantEntranceAnimation) DoEntranceZoom();
        if (onSuccess) onSuccess();
    });
}

void ZelTurnTableManager::StartTurnTable(const std::string& modelTemplateName, SuccessAction onSuccess) {
    // A newer request replaces one still loading, whose success callback is then not run.
    StopRoutine(loadTurnTableRoutine_);
    loadTurnTableRoutine_ = StartRoutine(StartTurnTableRoutine(modelTemplateName, std::move(onSuccess)));
}

// The name and callback are taken by value, because the coroutine outlives the call and references
// to the caller's arguments could dangle after the first suspension.
Routine ZelTurnTableManager::StartTurnTableRoutine(std::string n, SuccessAction onDone) {
    if (!bInitialized_) co_return;
    // The same model still standing is reused as it is, without load signals or a wait. If it was
    // destroyed elsewhere, the weak reference is empty and it is loaded again.
    if (!(currentModel_ && currentModelTemplateName_ == n)) {
        DestroyCurrentModel();
        Signals::Get<TurnTableModelLoadStartedSignal>().Dispatch(n);
        const std::string path = ZelConstants::kResourceFolderModelsRootDir + "/" + n;
        // The packaged template arrives on a later frame, as an asynchronous load would.
        co_await NextFrame();
        // This goes out before the template is looked up, so a missing template still gets its
        // ended signal after the started one.
        Signals::Get<TurnTableModelLoadEndedSignal>().Dispatch(n);
        TemplateRegistry& templates = Engine::Get().Templates();
        if (!templates.Has(path)) {
            Log::Warning("[ZelTurnTableManager] no model template '" + path + "'");
            // On failure the success callback is skipped and the camera is left alone, but the
            // previous model is already gone.
            co_return;
        }
        GameObject* model = templates.Instantiate(path, spawnLocation());
        if (!model) co_return;
        currentModel_ = model;
        currentModelTemplateName_ = n;
        // Its creation registers it with this manager.
        model->AddComponent<ZelMainSceneTurnTableInteraction>();
    }
    // The defaults hold unless a name matches, and the first match wins. The pointer refers to the
    // manager's own entry rather than a copy, so the list must not be rebuilt while a model is up.
    currentModelSettings_ = &defaultModelSettings;
    for (const ZelTurnTableModelCustomSetting& s : modelsCustomSettings) {
        if (s.name == n) {
            currentModelSettings_ = &s;
            break;
        }
    }
    if (Camera* camera = turnTableCamera_.Get()) {
        camera->SetEnabled(true);
        camera->backgroundColor = currentModelSettings_->cameraBackgroundColor;
    }
    MakeActiveScene(ZelConstants::kTurnTableSceneName);
    // The auto-rotation wait starts here. The callback must come after this line, because
    // DoEntranceZoom sets the time to -1 to hold auto-rotation back.
    lastInteractionTime_ = Now();
    if (onDone) onDone();
}

// The image is handed to the interaction because CanTouchBegin accepts mini-window touches over it
// alone; with a null image they are refused. The texture is set before the fit, which reads the
// camera's aspect.
void ZelTurnTableManager::SetupPlaceDetailsMiniWindow(GameObject* projectionImage) {
    if (GameObject* model = currentModel_.Get())
        if (auto* interaction = model->GetComponent<ZelMainSceneTurnTableInteraction>()) interaction->SetRenderProjectionImage(projectionImage);
    if (Camera* camera = turnTableCamera_.Get()) camera->targetTexture = placeDetailsMenuMiniWindowRenderTexture;
    presentState_ = eTurnTablePresentState::MiniWindow;
    FitObjectInCameraView();
}

void ZelTurnTableManager::SetupFullScreen() {
    if (Camera* camera = turnTableCamera_.Get()) camera->targetTexture = nullptr;
    // With the globe camera off the turntable camera is the main one, and the globe takes no input.
    if (Camera* globe = mainCamera_.Get()) globe->SetEnabled(false);
    presentState_ = eTurnTablePresentState::FullScreen;
    FitObjectInCameraView();
}

// The model is kept, so opening the same one again needs no load.
void ZelTurnTableManager::ExitPlaceDetailsMiniWindowToContentImage() {
    if (Camera* camera = turnTableCamera_.Get()) camera->SetEnabled(false);
    MakeActiveScene(ZelConstants::kMainSceneName);
    presentState_ = eTurnTablePresentState::NotPresent;
}

// The model, its rotation and its scale carry over; what changes is the camera output, the fit and
// the state. The globe camera comes back first, as full screen had switched it off.
void ZelTurnTableManager::ExitFullScreenToPlaceDetailsMiniWindow(GameObject* projectionImage) {
    if (Camera* globe = mainCamera_.Get()) globe->SetEnabled(true);
    SetupPlaceDetailsMiniWindow(projectionImage);
}

// Leaves from either presentation: the globe camera is switched on only if it was off, and the
// model is destroyed, so the next start loads afresh. The zoom flag and both damping speeds are
// cleared so that nothing of this zoom carries over to the next model.
void ZelTurnTableManager::QuitTurnTable() {
    if (Camera* globe = mainCamera_.Get(); globe && !globe->IsEnabled()) globe->SetEnabled(true);
    if (Camera* camera = turnTableCamera_.Get()) camera->SetEnabled(false);
    DestroyCurrentModel();
    MakeActiveScene(ZelConstants::kMainSceneName);
    Engine::Get().Scenes().UnloadUnusedAssets();
    if (placeDetailsMenuMiniWindowRenderTexture) placeDetailsMenuMiniWindowRenderTexture->Release();
    presentState_ = eTurnTablePresentState::NotPresent;
    bEntranceZoomInProgress_ = false;
    springDampFovChangeSpeed_ = 0;
    sprintDampRotationChangeSpeed_ = 0;
}

// The name is cleared together with the reference, because StartTurnTableRoutine compares both
// when it decides whether to reuse a model. Calling this without a model is harmless.
void ZelTurnTableManager::DestroyCurrentModel() {
    if (GameObject* model = currentModel_.Get()) Objects::Destroy(model);
    currentModel_.Reset();
    currentModelTemplateName_.clear();
}

void ZelTurnTableManager::SetModelShown(bool shown) {
    if (GameObject* model = currentModel_.Get()) model->SetActive(shown);
}

// ---- camera fitting and the entrance zoom -----------------------------------------------------

void ZelTurnTableManager::FitObjectInCameraView() {
    GameObject* model = currentModel_.Get();
    Camera* camera = turnTableCamera_.Get();
    if (!model || !camera) return;
    const ZelTurnTableModelCustomSetting& s = currentModelSettings_ ? *currentModelSettings_ : defaultModelSettings;
    // The fit uses the field of view the zoom ends at, not the camera's current one, so the model
    // fills the view properly once the zoom has settled.
    const float f = entranceAnimationSettings.animationTargetFOV;
    Transform& ct = camera->GetTransform();
    ct.SetLocalEulerAngles({s.cameraLookAtAngle, 0, 0});
    const auto* interaction = model->GetComponent<ZelTurnTableInteractionBase>();
    // This is a copy, so the offset below does not build up in the interaction's bounds. Those
    // were measured at creation, so a later pinch or turn does not alter the fit.
    Bounds b = interaction ? interaction->modelBounds() : transformExtensions::getTotalMeshBounds(model->GetTransform());
    b.center += s.CameraLookAtBaseOffset;
    const Vec3 size = b.Size();
    const float halfFov = glm::radians(f) / 2.0f;
    // For a height of 2 and a field of view of 40.7 degrees this is 1 + 2 / (2 x 0.371), about
    // 3.7. The larger of the height and width distances wins, so both fit, and a distance scale of
    // 0.1 then makes 3.7 about 4.07.
    const float dv = size.y / 2.0f + size.y / (2.0f * std::tan(halfFov));
    const float dh = size.x / 2.0f + size.x / (2.0f * std::tan(halfFov * camera->Aspect()));
    const float d = std::max(dv, dh) * (s.fitCameraDistanceScale + 1.0f);
    const Vec3 forward = ct.Forward();
    // The camera backs away from the centre against its viewing direction. It is given a pitch but
    // no yaw, so x stays on the model's centre.
    ct.SetPosition({b.center.x, b.center.y - d * forward.y, b.center.z - d * forward.z});
}

// Sets the starting pose from which OnFrame eases to rest. The target is the angle at creation,
// not the current one, so a reused model that the user had turned comes back to its first pose.
// With a target y of 0 and a rotation of 60, the model starts at -60.
void ZelTurnTableManager::DoEntranceZoom() {
    GameObject* model = currentModel_.Get();
    if (Camera* camera = turnTableCamera_.Get()) camera->fieldOfView = entranceAnimationSettings.animationStartingFOV;
    if (model) {
        const auto* interaction = model->GetComponent<ZelTurnTableInteractionBase>();
        targetLocalEulerAngles_ = interaction ? interaction->initialLocalEulerAngles() : model->GetTransform().LocalEulerAngles();
        model->GetTransform().SetLocalEulerAngles(
            {targetLocalEulerAngles_.x, targetLocalEulerAngles_.y - entranceAnimationSettings.entranceAnimationRotation, targetLocalEulerAngles_.z});
    }
    springDampFovChangeSpeed_ = 0;
    sprintDampRotationChangeSpeed_ = 0;
    bEntranceZoomInProgress_ = true;
    entranceAnimationStartedTime_ = Now();
    // Auto-rotation waits until the zoom has settled; otherwise both would turn the model at once.
    lastInteractionTime_ = -1;
}

void ZelTurnTableManager::OnFrame() {
    Camera* camera = turnTableCamera_.Get();
    GameObject* model = currentModel_.Get();
    // Without a running zoom the model's angles are left to the interaction component.
    if (!bInitialized_ || !bEntranceZoomInProgress_ || !camera || !model) return;
    const ZelTurnTableEntranceAnimationSetting& s = entranceAnimationSettings;
    const float dt = Time::DeltaTime();
    camera->fieldOfView = math::SmoothDamp(camera->fieldOfView, s.animationTargetFOV, springDampFovChangeSpeed_, s.entranceAnimationDuration, dt);
    Transform& t = model->GetTransform();
    float y = ZelMath::Clamp0360(t.LocalEulerAngles().y);
    const float d = ShortestTurn(y, targetLocalEulerAngles_.y);
    // Damping towards y + d rather than the raw target avoids a long way round: from 300 to a
    // target of 0, d is 60 and y eases up to 360.
    y = math::SmoothDamp(y, y + d, sprintDampRotationChangeSpeed_, s.entranceAnimationDuration, dt);
    t.SetLocalEulerAngles({targetLocalEulerAngles_.x, y, targetLocalEulerAngles_.z});
    // The zoom ends by closeness, not by the clock, and both view and angle must be near. The
    // exact values are then written, so no remainder of up to a quarter or one degree is left, and
    // the auto-rotation wait begins.
    if (std::abs(camera->fieldOfView - s.animationTargetFOV) < 0.25f && std::abs(ShortestTurn(y, targetLocalEulerAngles_.y)) < 1.0f) {
        camera->fieldOfView = s.animationTargetFOV;
        t.SetLocalEulerAngles(targetLocalEulerAngles_);
        bEntranceZoomInProgress_ = false;
        lastInteractionTime_ = Now();
    }
}

// ---- permissions ------------------------------------------------------------------------------

bool ZelTurnTableManager::CanHaveInteraction() const {
    // Touches are held off from the start of the zoom, not from its end: a zoom begun at 10
    // seconds with a limit of 1 admits them after 11, even if it is still running.
    return Now() - entranceAnimationStartedTime_ > entranceAnimationSettings.timeToAllowInteraction;
}

bool ZelTurnTableManager::CanAutoRotate() const {
    // The exact comparison works because -1 is assigned as a marker and not computed. It stands
    // for a gesture or an entrance zoom in progress.
    if (lastInteractionTime_ == -1) return false;
    // The share window pauses a full-screen model; the mini window does not heed this flag.
    if (presentState_ == eTurnTablePresentState::FullScreen && bPauseAutoRotateDueToScreenCapture_) return false;
    return Now() - lastInteractionTime_ > autoRotateSettings.timeToAutoRotateAfterInteraction;
}

// Rotation and pinch share the same three handlers, so either gesture holds auto-rotation back and
// can break off the zoom.
void ZelTurnTableManager::RegisterModelInteractionEvents(ZelTurnTableInteractionBase* interaction) {
    if (!interaction) return;
    interaction->onRotationStartedEvent.AddListener(this, &ZelTurnTableManager::OnInteractionStarted);
    interaction->onPinchStartedEvent.AddListener(this, &ZelTurnTableManager::OnInteractionStarted);
    interaction->onRotationEndedEvent.AddListener(this, &ZelTurnTableManager::OnInteractionEnded);
    interaction->onPinchEndedEvent.AddListener(this, &ZelTurnTableManager::OnInteractionEnded);
    interaction->onRotationMovedEvent.AddListener(this, &ZelTurnTableManager::OnInteractionMoved);
    interaction->onPinchMovedEvent.AddListener(this, &ZelTurnTableManager::OnInteractionMoved);
}

// Mirrors the registration pair by pair; an event added there needs its counterpart here, or the
// manager would go on being called.
void ZelTurnTableManager::UnregisterModelInteractionEvents(ZelTurnTableInteractionBase* interaction) {
    if (!interaction) return;
    interaction->onRotationStartedEvent.RemoveListener(this, &ZelTurnTableManager::OnInteractionStarted);
    interaction->onPinchStartedEvent.RemoveListener(this, &ZelTurnTableManager::OnInteractionStarted);
    interaction->onRotationEndedEvent.RemoveListener(this, &ZelTurnTableManager::OnInteractionEnded);
    interaction->onPinchEndedEvent.RemoveListener(this, &ZelTurnTableManager::OnInteractionEnded);
    interaction->onRotationMovedEvent.RemoveListener(this, &ZelTurnTableManager::OnInteractionMoved);
    interaction->onPinchMovedEvent.RemoveListener(this, &ZelTurnTableManager::OnInteractionMoved);
}

void ZelTurnTableManager::OnInteractionStarted(ZelTurnTableInteractionBase*) { lastInteractionTime_ = -1; }
// The wait counts from the end of the motion, since the interaction raises this after the glide or
// the scale has settled.
void ZelTurnTableManager::OnInteractionEnded(ZelTurnTableInteractionBase*) { lastInteractionTime_ = Now(); }
// A real movement takes the model over from the zoom. Otherwise OnFrame would keep writing its own
// angles over the user's turn.
void ZelTurnTableManager::OnInteractionMoved(ZelTurnTableInteractionBase*) { bEntranceZoomInProgress_ = false; }

// ---- listeners --------------------------------------------------------------------------------

void ZelTurnTableManager::OnExitFullScreenTurnTable(eFullScreenTurnTableRequester requester, GameObject* projectionImage) {
    // The requester tells what lies behind the full-screen view. A mini window gets the same model
    // back, while the other two valid requesters give the turntable up entirely.
    switch (requester) {
        case eFullScreenTurnTableRequester::MiniWindow:
            ExitFullScreenToPlaceDetailsMiniWindow(projectionImage);
            break;
        case eFullScreenTurnTableRequester::ModelItemWindow:
            QuitTurnTable();
            break;
        case eFullScreenTurnTableRequester::QuittedArScene:
            // The globe's items are marked dirty before the globe returns to view.
            Signals::Get<SurfaceItemsForceDirtySignal>().Dispatch();
            QuitTurnTable();
            break;
        case eFullScreenTurnTableRequester::Invalid:
            break;
    }
}

void ZelTurnTableManager::OnScreenShotIsReady(eScreenShotRequestType) {
    // The model is hidden, not destroyed, so OnHidingShareWindow can bring it back.
    if (presentState_ != eTurnTablePresentState::NotPresent && currentModel_) SetModelShown(false);
}

void ZelTurnTableManager::OnShowingShareWindow() { bPauseAutoRotateDueToScreenCapture_ = true; }

void ZelTurnTableManager::OnHidingShareWindow() {
    // The wait restarts when the window closes; otherwise the time spent in it would count and the
    // model could start turning at once.
    lastInteractionTime_ = Now();
    bPauseAutoRotateDueToScreenCapture_ = false;
    SetModelShown(true);
}

void ZelTurnTableManager::OnGameSceneHasStarted() {
    ZelGameInstance* game = ZelGameInstance::Instance;
    if (!game || game->modelNameForModelsARScene.empty()) return;
    // The routine receives its own copy of the name, so clearing the original right after is
    // harmless. Clearing makes the request one-time: the next scene start does not reopen the
    // window.
    StartRoutineWhenActive(RestoreTurnTableFullScreenMenuAfterReopen(game->modelNameForModelsARScene));
    game->modelNameForModelsARScene.clear();
}

Routine ZelTurnTableManager::RestoreTurnTableFullScreenMenuAfterReopen(std::string modelName) {
    ZelPersistentDataManager* data = ZelPersistentDataManager::Instance;
    ZelPlaceData* place = data ? data->GetPlaceByModelName(modelName) : nullptr;
    // An unknown model name ends the restore quietly. The place is a plain pointer held across the
    // wait below, so its record must stay put until the window is opened.
    if (!place) co_return;
    while (!bInitialized_) co_await NextFrame();
    // The place's marker is selected again, as the user left it (a place without a marker in this
    // scene leaves the selection as it is).
    if (ZelSelectionManager* selection = ZelSelectionManager::Instance)
        if (ZelPlaceMarker* marker = place->MarkerComponent.Get()) {
            ZelSelectionEventData event(ZelSelectionEventData::kNoClick, eSelectionSource::Internal, &GetGameObject());
            selection->Select(marker, event);
        }
    // The requester given here is the one for which OnExitFullScreenTurnTable refreshes the
    // globe's items and quits, as no mini window is waiting behind.
    ZelMainKnowledgeFullScreenTurnTableWindowProperties properties(*place, true, eFullScreenTurnTableRequester::QuittedArScene, nullptr, true);
    Signals::Get<NavigateToKnowledgeFullScreenTurnTableWindowSignal>().Dispatch(properties);
}

// ---- the interaction of the globe scene's viewer ------------------------------------------------

void ZelMainSceneTurnTableInteraction::OnCreatedHook() {
    // Runs at the end of the base OnCreated, so the manager's handlers are in place before this
    // component handles its first frame.
    if (ZelTurnTableManager* manager = ZelTurnTableManager::Instance) manager->RegisterModelInteractionEvents(this);
}


Camera* ZelMainSceneTurnTableInteraction::GetTurnTableCamera() {
    ZelTurnTableManager* manager = ZelTurnTableManager::Instance;
    return manager ? manager->turnTableCamera() : nullptr;
}

const ZelTurnTableInteractionSetting* ZelMainSceneTurnTableInteraction::GetInteractionSetting() {
    ZelTurnTableManager* manager = ZelTurnTableManager::Instance;
    // This points at the manager's live settings; without a manager, null makes the base fall back
    // to its defaults.
    return manager ? &manager->interactionSettings : nullptr;
}

const ZelTurnTableAutoRotateSetting* ZelMainSceneTurnTableInteraction::GetAutoRotateSetting() {
    ZelTurnTableManager* manager = ZelTurnTableManager::Instance;
    return manager ? &manager->autoRotateSettings : nullptr;
}

bool ZelMainSceneTurnTableInteraction::CanAutoRotate() {
    ZelTurnTableManager* manager = ZelTurnTableManager::Instance;
    return manager && manager->CanAutoRotate();
}

// Decides whether a gesture may start at this point; the base asks at the start of a gesture, so a
// drag may then leave the area. Touches are refused without a manager and during the first part of
// the entrance zoom.
bool ZelMainSceneTurnTableInteraction::CanTouchBegin(Vec2 screenPoint) {
    ZelTurnTableManager* manager = ZelTurnTableManager::Instance;
    if (!manager || !manager->CanHaveInteraction()) return false;
    switch (manager->presentState()) {
        case eTurnTablePresentState::MiniWindow: {
            GameObject* image = renderProjectionImage.Get();
            return image && ZelUtils::IsPointerOverSceneObject(image, screenPoint, false);
        }
        case eTurnTablePresentState::FullScreen: {
            ui::UISystem* ui = ui::UISystem::Find();
            if (!ui) return true;
            std::vector<ui::RaycastHit> hits;
            ui->RaycastAll(screenPoint, hits);
            // Every hit is examined, not just the topmost, so a control on the UI layer blocks the
            // touch even when something else lies over it.
            for (const ui::RaycastHit& hit : hits)
                if (hit.gameObject && hit.gameObject->Layer() == kUILayer()) return false;
            return true;
        }
        case eTurnTablePresentState::NotPresent:
            return false;
    }
    return false;
}

}  // namespace zel
