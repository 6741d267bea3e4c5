#pragma once
// The globe scene's 3D model viewer. Its scene "TurnTable" is loaded into "MAIN" and holds the
// spawn point and the turntable camera; the manager loads a place's model template there, fits
// the camera to it and shows it in the details window's mini view (through a render texture) or
// in full screen, plays the entrance zoom, lets the user turn and scale it, turns it by itself
// after a pause and reopens the full-screen view on the way back from the AR scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/RenderTexture.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSceneHooks.h"
#include "frame/ZelSingleton.h"
#include "interaction/ZelTurnTableInteractionBase.h"

namespace zel::engine {
class Camera;
class GameObject;
class Transform;
}

namespace zel {

class ZelPlaceModelData;

enum class eTurnTablePresentState : int { NotPresent = 0, MiniWindow = 1, FullScreen = 2 };

struct ZelTurnTableModelCustomSetting {
    // The model template's name.
    std::string name;
    engine::Color cameraBackgroundColor{0, 0, 0, 1};
    // Degrees of downward pitch of the camera.
    float cameraLookAtAngle = 18.451f;
    // Extra distance as a share of the fitted distance.
    float fitCameraDistanceScale = 0;
    // Added to the model's centre.
    engine::Vec3 CameraLookAtBaseOffset{0};
};

// Where models appear (its object's position).
class ZelTurnTableSpawner : public engine::Component {};

class ZelMainSceneTurnTableInteraction;

class ZelTurnTableManager : public ZelManagerBase, public ZelSingleton<ZelTurnTableManager>, public IZelTurnTableSceneClient {
public:
    using eFullScreenTurnTableRequester = ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes::eFullScreenTurnTableRequester;
    using SuccessAction = std::function<void()>;

    // Editor-set.
    ZelTurnTableEntranceAnimationSetting entranceAnimationSettings;
    ZelTurnTableInteractionSetting interactionSettings;
    ZelTurnTableAutoRotateSetting autoRotateSettings;
    ZelTurnTableModelCustomSetting defaultModelSettings;
    std::vector<ZelTurnTableModelCustomSetting> modelsCustomSettings;
    std::shared_ptr<engine::RenderTexture> placeDetailsMenuMiniWindowRenderTexture = std::make_shared<engine::RenderTexture>(512, 512);

    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void AddListeners() override;
    bool HasInitialized() override { return bInitialized_; }

    // Once the "TurnTable" scene has loaded: takes its spawn point, the globe camera and the
    // turntable camera (switched off).
    void DoInitialize() override;
    engine::Camera* TurnTableCamera() override { return turnTableCamera_.Get(); }

    void StartMiniWindowTurnTable(const ZelPlaceModelData& model, bool wantEntranceAnimation, engine::GameObject* projectionImage,
                                  SuccessAction onSuccess = nullptr);
    void StartFullScreenTurnTable(const ZelPlaceModelData& model, bool wantEntranceAnimation, SuccessAction onSuccess = nullptr);
    // By the model template's name (development runs).
    void StartFullScreenTurnTable(const std::string& modelTemplateName, bool wantEntranceAnimation, SuccessAction onSuccess = nullptr);
    // By template name (what the two above pass on).
    void StartTurnTable(const std::string& modelTemplateName, SuccessAction onSuccess);
    // Back to the details window's picture: the camera goes off, the model stays loaded.
    void ExitPlaceDetailsMiniWindowToContentImage();
    void ExitFullScreenToPlaceDetailsMiniWindow(engine::GameObject* projectionImage);
    void QuitTurnTable();
    void ExitFullScreenToModelsItemsMenu() { QuitTurnTable(); }
    void ExitFullScreenToEarth() { QuitTurnTable(); }
    void DoEntranceZoom();
    void FitObjectInCameraView();

    bool CanHaveInteraction() const;
    bool CanAutoRotate() const;
    void RegisterModelInteractionEvents(ZelTurnTableInteractionBase* interaction);
    void UnregisterModelInteractionEvents(ZelTurnTableInteractionBase* interaction);

    eTurnTablePresentState presentState() const { return presentState_; }
    engine::GameObject* currentModel() const { return currentModel_.Get(); }
    const ZelTurnTableModelCustomSetting* currentModelSettings() const { return currentModelSettings_; }
    engine::Camera* mainCamera() const { return mainCamera_.Get(); }
    engine::Camera* turnTableCamera() const { return turnTableCamera_.Get(); }
    engine::Transform* spawnLocation() const;
    bool bInitialized() const { return bInitialized_; }
    bool bEntranceZoomInProgress() const { return bEntranceZoomInProgress_; }
    float lastInteractionTime() const { return lastInteractionTime_; }
    bool IsLoading() const { return loadTurnTableRoutine_.IsRunning(); }

private:
    engine::Routine StartTurnTableRoutine(std::string modelTemplateName, SuccessAction onDone);
    engine::Routine RestoreTurnTableFullScreenMenuAfterReopen(std::string modelName);
    void SetupPlaceDetailsMiniWindow(engine::GameObject* projectionImage);
    void SetupFullScreen();
    void DestroyCurrentModel();
    void SetModelShown(bool shown);

    void OnExitFullScreenTurnTable(eFullScreenTurnTableRequester requester, engine::GameObject* projectionImage);
    void OnScreenShotIsReady(eScreenShotRequestType type);
    void OnShowingShareWindow();
    void OnHidingShareWindow();
    void OnGameSceneHasStarted();
    void OnInteractionStarted(ZelTurnTableInteractionBase* interaction);
    void OnInteractionEnded(ZelTurnTableInteractionBase* interaction);
    void OnInteractionMoved(ZelTurnTableInteractionBase* interaction);

    engine::WeakRef<engine::GameObject> currentModel_;
    // The template the current model was made from: a model is reused only for exactly this name.
    std::string currentModelTemplateName_;
    const ZelTurnTableModelCustomSetting* currentModelSettings_ = nullptr;
    engine::WeakRef<engine::GameObject> spawnLocation_;
    engine::WeakRef<engine::Camera> mainCamera_;
    engine::WeakRef<engine::Camera> turnTableCamera_;
    bool bInitialized_ = false;
    bool bEntranceZoomInProgress_ = false;
    float springDampFovChangeSpeed_ = 0;
    float sprintDampRotationChangeSpeed_ = 0;
    engine::Vec3 targetLocalEulerAngles_{0};
    eTurnTablePresentState presentState_ = eTurnTablePresentState::NotPresent;
    float entranceAnimationStartedTime_ = 0;
    float lastInteractionTime_ = -1;
    bool bPauseAutoRotateDueToScreenCapture_ = false;
    engine::RoutineHandle loadTurnTableRoutine_;
};

// The turntable interaction of the globe scene's viewer: it asks the turntable manager.
class ZelMainSceneTurnTableInteraction : public ZelTurnTableInteractionBase {
public:
    // The UI image that shows the mini view, or none.
    engine::WeakRef<engine::GameObject> renderProjectionImage;
    void SetRenderProjectionImage(engine::GameObject* image) { renderProjectionImage = image; }

    void OnCreatedHook() override;
    engine::Camera* GetTurnTableCamera() override;
    const ZelTurnTableInteractionSetting* GetInteractionSetting() override;
    const ZelTurnTableAutoRotateSetting* GetAutoRotateSetting() override;
    bool CanAutoRotate() override;
    bool CanTouchBegin(engine::Vec2 screenPoint) override;
};

}  // namespace zel
