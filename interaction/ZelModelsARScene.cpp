/*
 * Runs an AR scene in which a tap on a detected plane places one model. The manager looks up the
 * session objects when created, scales the session origin when started, and polls the camera
 * permission once a second after the scene-start signal. The placement component resolves a
 * template path, casts touches against the planes and raises modelPlacedEvent, which the manager
 * answers by turning plane detection off and hiding the planes. The placed model gets a turntable
 * component that reads its camera and settings back from the manager singleton.
 */
#include "interaction/ZelModelsARScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "frame/ZelConstants.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtilityPlugin.h"
#include "frame/ZelUtils.h"

namespace zel {

using namespace engine;

// ---- AR manager -------------------------------------------------------------------------------

void ZelModelsARSceneARManager::OnCreated() {
    // A manager that cannot claim the singleton stops here with none of its references looked up;
    // OnDestroyed makes the matching check.
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
    Engine& engine = Engine::Get();
    arSession_ = engine.FindFirst<ar::ARSessionComponent>(true);
    if (auto* origin = engine.FindFirst<ar::ARSessionOrigin>(true)) {
        arSessionOrigin_ = origin;
        arPlaneManager_ = origin->GetGameObject().GetComponent<ar::ARPlaneManager>();
        arPlaceOnPlane_ = origin->GetGameObject().GetComponent<ZelARPlaceOnPlane>();
        // The camera set on the origin wins; its children are searched only when none is set.
        arCamera_ = origin->camera ? origin->camera : origin->GetGameObject().GetComponentInChildren<Camera>(true);
    } else {
        Log::Warning("[ZelModelsARSceneARManager] the scene has no AR session origin");
    }
    // The field is static and outlives a manager. Without this reset, the first answer in a
    // reopened scene could equal the old one and would not be announced.
    cameraSetting = eCameraAuthorizationSetting::NotDetermined;
}

void ZelModelsARSceneARManager::OnStarted() {
    if (ar::ARSessionOrigin* origin = arSessionOrigin_.Get()) origin->GetTransform().SetLocalScale(Vec3(desiredSessionOriginScale));
}

void ZelModelsARSceneARManager::OnDestroyed() {
    if (Instance != this) return;
    StopRoutine(checkCameraSettingRoutine);
    ZelManagerBase::OnDestroyed();
    ReleaseSingleton(this);
}

void ZelModelsARSceneARManager::OnAppFocus(bool hasFocus) {
    // Asks at once when focus returns, instead of waiting for the next poll, since the permission
    // may have changed while the app was in the background.
    if (hasFocus) AskCameraAuthorization();
}

void ZelModelsARSceneARManager::AddListeners() {
    ZelManagerBase::AddListeners();
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelModelsARSceneARManager::OnGameSceneHasStarted);
}

void ZelModelsARSceneARManager::RegisterEvents() {
    ZelManagerBase::RegisterEvents();
    // The flag keeps a repeated call from adding the same listener twice.
    if (ZelARPlaceOnPlane* place = arPlaceOnPlane_.Get(); place && !listeningToPlacement_) {
        place->modelPlacedEvent.AddListener(this, &ZelModelsARSceneARManager::StopDepthAndPlaneDetection);
        listeningToPlacement_ = true;
    }
}

void ZelModelsARSceneARManager::UnregisterEvents() {
    if (ZelARPlaceOnPlane* place = arPlaceOnPlane_.Get(); place && listeningToPlacement_)
        place->modelPlacedEvent.RemoveListener(this, &ZelModelsARSceneARManager::StopDepthAndPlaneDetection);
    // Cleared even when the placement component is already gone, so a later RegisterEvents can
    // subscribe again.
    listeningToPlacement_ = false;
    ZelManagerBase::UnregisterEvents();
}

void ZelModelsARSceneARManager::OnGameSceneHasStarted() {
    // A repeated signal restarts the poll instead of leaving two running.
    StopRoutine(checkCameraSettingRoutine);
    checkCameraSettingRoutine = StartRoutine(CheckCameraSettingRoutine());
}

Routine ZelModelsARSceneARManager::CheckCameraSettingRoutine() {
    // The loop has no exit of its own: OnDestroyed stops it, or the next scene-start signal
    // replaces it.
    while (true) {
        AskCameraAuthorization();
        co_await WaitSeconds{1.0f};
    }
}

void ZelModelsARSceneARManager::AskCameraAuthorization() {
    // The native bridge has no answer to give (Android); the AR platform answers where it can.
    ZelUtilityPlugin::GetCameraAuthorizationSetting();
    const ar::CameraPermission answer = ar::ARSimulation::GetCameraPermission();
    if (answer == ar::CameraPermission::NotDetermined) return;
    // The cast goes by number, so both enums must give each answer the same value, such as 0 for
    // Denied and 1 for Authorized.
    const auto setting = static_cast<eCameraAuthorizationSetting>(static_cast<int>(answer));
    // Announced when it changes: the poll asks every second, and a repeated answer would show
    // the tips again after the model was placed.
    if (setting == cameraSetting) return;
    // Stored before the event, so a listener that reads cameraSetting sees the new answer.
    cameraSetting = setting;
    onCameraSettingReceivedEvent.Invoke(setting);
}

void ZelModelsARSceneARManager::StopDepthAndPlaneDetection() {
    if (ar::ARPlaneManager* planes = arPlaneManager_.Get()) planes->SetEnabled(false);
    SetAllPlanesActive(false);
}

void ZelModelsARSceneARManager::ResumeDepthAndPlaneDetection() {
    if (ar::ARPlaneManager* planes = arPlaneManager_.Get()) planes->SetEnabled(true);
    SetAllPlanesActive(true);
}

void ZelModelsARSceneARManager::SetAllPlanesActive(bool active) {
    ar::ARPlaneManager* planes = arPlaneManager_.Get();
    if (!planes) return;
    // Changes only the planes tracked at the time of the call.
    for (ar::ARPlane* plane : planes->trackables()) plane->GetGameObject().SetActive(active);
}

void ZelModelsARSceneARManager::DestroySpawn() {
    // Leaves plane detection as it is, which after a placement is off;
    // ResumeDepthAndPlaneDetection is the separate call that turns it back on.
    if (ZelARPlaceOnPlane* place = arPlaceOnPlane_.Get()) place->DestroySpawn();
}

// ---- placement --------------------------------------------------------------------------------

void ZelARPlaceOnPlane::OnCreated() { raycaster_ = GetGameObject().GetComponent<ar::ARRaycastManager>(); }

void ZelARPlaceOnPlane::OnStarted() { loadRoutine_ = StartRoutine(LoadModelTemplate()); }

Routine ZelARPlaceOnPlane::LoadModelTemplate() {
    // Copied before the wait, so a later change of the name does not affect this load. Without a
    // game instance the name is empty and the load ends in the warning below.
    const std::string name = ZelGameInstance::Instance ? ZelGameInstance::Instance->modelNameForModelsARScene : std::string();
    const std::string path = ZelConstants::kResourceFolderModelsRootDir + "/" + name;
    // The packaged template arrives on a later frame, as an asynchronous load would.
    co_await NextFrame();
    if (!name.empty() && Engine::Get().Templates().Has(path)) {
        // Holds the full path, root folder plus name. Setting it is what lets OnFrame start to
        // accept touches.
        loadedModelTemplate_ = path;
    } else {
        loadedModelTemplate_.reset();
        Log::Warning("[ZelARPlaceOnPlane] no model template '" + path + "'");
    }
}

void ZelARPlaceOnPlane::OnFrame() {
    // The touch's phase is not looked at, so a finger held or slid onto a plane also places the
    // model.
    if (Input::TouchCount() == 0 || ZelUtils::IsPointerOverUI() || !loadedModelTemplate_) return;
    ar::ARRaycastManager* raycaster = raycaster_.Get();
    if (!raycaster || !raycaster->Raycast(Input::GetTouch(0).position, hits_, ar::TrackableType::PlaneWithinPolygon)) return;
    // One model at a time: DestroySpawn empties this reference, and the next hit places again.
    if (spawnedObject_) return;
    const ar::Pose pose = hits_.front().pose;
    GameObject* model = Engine::Get().Templates().Instantiate(*loadedModelTemplate_);
    if (!model) return;
    model->GetTransform().SetPosition(pose.position);
    model->GetTransform().SetRotation(pose.rotation);
    spawnedObject_ = model;
    model->AddComponent<ZelModelsARSceneTurnTableInteraction>();
    const Vec3 at = pose.position;
    Log::Info("[ZelARPlaceOnPlane] placed '" + *loadedModelTemplate_ + "' at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
              std::to_string(at.z) + ")");
    // Raised last, when the model is positioned, recorded in spawnedObject_ and has its
    // interaction, so listeners find it complete.
    modelPlacedEvent.Invoke();
}

void ZelARPlaceOnPlane::DestroySpawn() {
    if (GameObject* placed = spawnedObject_.Get()) Objects::Destroy(placed);
    // Dropped straight away, so OnFrame can place again without waiting for the engine to finish
    // the destruction.
    spawnedObject_.Reset();
}

// ---- the placed model's interaction ---------------------------------------------------------------

Camera* ZelModelsARSceneTurnTableInteraction::GetTurnTableCamera() {
    // Looked up on each call rather than stored, so the result is null whenever no manager holds
    // the singleton.
    ZelModelsARSceneARManager* manager = ZelModelsARSceneARManager::Instance;
    return manager ? manager->arCamera() : nullptr;
}

const ZelTurnTableInteractionSetting* ZelModelsARSceneTurnTableInteraction::GetInteractionSetting() {
    ZelModelsARSceneARManager* manager = ZelModelsARSceneARManager::Instance;
    return manager ? &manager->interactionSettings : nullptr;
}

}  // namespace zel
