#pragma once
// The AR model scene "ARModels": the AR manager (session, plane detection, the session origin's
// scale, the camera permission poll, placement reset), the placement of the model on a tapped
// plane and the placed model's turntable interaction.

#include <optional>
#include <string>
#include <vector>

#include "engine/ar/ARModule.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSingleton.h"
#include "interaction/ZelTurnTableInteractionBase.h"

namespace zel::engine {
class Camera;
class GameObject;
}

namespace zel {

enum class eCameraAuthorizationSetting : int { NotDetermined = -1, Denied = 0, Authorized = 1 };

// The camera permission answered (the answer). Static field onCameraSettingReceivedEvent of
// ZelModelsARSceneARManager.
struct OnCameraSettingsReceived final : engine::Event<eCameraAuthorizationSetting> {};
// The model was placed on a plane. Field modelPlacedEvent of ZelARPlaceOnPlane.
struct OnModelsARSceneModelPlaced final : engine::Event<> {};

class ZelARPlaceOnPlane;

class ZelModelsARSceneARManager : public ZelManagerBase, public ZelSingleton<ZelModelsARSceneARManager> {
public:
    static inline OnCameraSettingsReceived onCameraSettingReceivedEvent;
    // Scene units per metre of the real world.
    float desiredSessionOriginScale = 22.0f;
    ZelTurnTableInteractionSetting interactionSettings;
    static inline eCameraAuthorizationSetting cameraSetting = eCameraAuthorizationSetting::NotDetermined;

    // Found at creation.
    engine::ar::ARSessionComponent* arSession() const { return arSession_.Get(); }
    engine::ar::ARPlaneManager* arPlaneManager() const { return arPlaneManager_.Get(); }
    engine::ar::ARSessionOrigin* arSessionOrigin() const { return arSessionOrigin_.Get(); }
    ZelARPlaceOnPlane* arPlaceOnPlane() const { return arPlaceOnPlane_.Get(); }
    engine::Camera* arCamera() const { return arCamera_.Get(); }
    bool IsPollingCameraSetting() const { return checkCameraSettingRoutine.IsRunning(); }

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;
    void OnAppFocus(bool hasFocus) override;
    void AddListeners() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;

    // Plane detection off and every tracked plane hidden.
    void StopDepthAndPlaneDetection();
    // Plane detection on and every tracked plane shown.
    void ResumeDepthAndPlaneDetection();
    void SetAllPlanesActive(bool active);
    // Removes the placed model, so the next tap places a new one.
    void DestroySpawn();

private:
    void OnGameSceneHasStarted();
    engine::Routine CheckCameraSettingRoutine();
    // Asks the platform for the camera permission; an answer that differs from the one held is
    // kept and announced.
    void AskCameraAuthorization();

    engine::WeakRef<engine::ar::ARSessionComponent> arSession_;
    engine::WeakRef<engine::ar::ARPlaneManager> arPlaneManager_;
    engine::WeakRef<engine::ar::ARSessionOrigin> arSessionOrigin_;
    engine::WeakRef<ZelARPlaceOnPlane> arPlaceOnPlane_;
    engine::WeakRef<engine::Camera> arCamera_;
    engine::RoutineHandle checkCameraSettingRoutine;
    bool listeningToPlacement_ = false;
};

// On the AR session origin: loads the model template named by the game instance and places it
// once where a tap meets a detected plane within its outline.
class ZelARPlaceOnPlane : public engine::Component {
public:
    OnModelsARSceneModelPlaced modelPlacedEvent;

    engine::GameObject* spawnedObject() const { return spawnedObject_.Get(); }
    // The template's name once loaded; none while loading or when it is missing.
    const std::optional<std::string>& loadedModelTemplate() const { return loadedModelTemplate_; }
    bool IsLoading() const { return loadRoutine_.IsRunning(); }
    void DestroySpawn();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    engine::Routine LoadModelTemplate();

    engine::WeakRef<engine::GameObject> spawnedObject_;
    std::optional<std::string> loadedModelTemplate_;
    // Reused by every cast.
    static inline std::vector<engine::ar::ARRaycastHit> hits_;
    engine::WeakRef<engine::ar::ARRaycastManager> raycaster_;
    engine::RoutineHandle loadRoutine_;
};

// The placed AR model's interaction: it asks the AR manager, and only turns about its own
// vertical axis.
class ZelModelsARSceneTurnTableInteraction : public ZelTurnTableInteractionBase {
public:
    engine::Camera* GetTurnTableCamera() override;
    const ZelTurnTableInteractionSetting* GetInteractionSetting() override;
    void RotateAroundX(float) override {}
};

}  // namespace zel
