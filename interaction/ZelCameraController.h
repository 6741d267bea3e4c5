#pragma once
// The globe camera's zoom: a level between 0 (widest view) and 1 (closest view) that is the
// position of the camera's follower on its track and the parameter of the field of view between
// the widest value (fitted to the screen once) and a per-theme, per-device share of it.

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/SplinePath.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSceneHooks.h"
#include "frame/ZelSharedEnums.h"

namespace zel::engine {
class Camera;
}

namespace zel {

// The scene's game manager reads the zoom level through IZelZoomLevelSource.
class ZelCameraController : public ZelManagerBase, public IZelZoomLevelSource {
public:
    struct ZoomLevelChangedDelegate final : engine::Event<float, float> {};
    // (new level, old level).
    ZoomLevelChangedDelegate onZoomLevelChanged;

    float phoneMaxToMinFOVRatio_Knowledge = 0.5639f;
    float phoneMaxToMinFOVRatio_Geography = 0.5639f;
    float phoneMaxToMinFOVRatio_History = 0.5639f;
    float phoneMaxToMinFOVRatio_Primordial = 0.5639f;
    float padMaxToMinFOVRatio_Knowledge = 0.4541f;
    float padMaxToMinFOVRatio_Geography = 0.4541f;
    float padMaxToMinFOVRatio_History = 0.4541f;
    float padMaxToMinFOVRatio_Primordial = 0.4541f;

    // The camera track (editor-set) and its first follower, taken at creation.
    engine::WeakRef<engine::SplinePath> cameraTrack;
    engine::WeakRef<engine::SplineFollower> cameraTrackFollower;

    // The camera's downward tilt at the closest view, in degrees; the tilt follows the zoom level
    // (0 at the widest view). Part of the camera track's shape: 0 keeps the camera level.
    float trackTiltAtClosest = 0;

    float kMarginToRadiusRatio_phone = 0.15f;
    float kMarginToRadiusRatio_pad = 0.9f;

    float MinFOV = 0;
    // 0 until computed.
    float MaxFOV = 0;

    static constexpr float kMaxLocalRotationX = 28.438f;
    static constexpr float kZDistance = 1.7f;
    static constexpr float kEarthRadius = 0.5f;
    static constexpr float kFlyZoomTargetZoomInPercentage = 1.0f;
    static constexpr float kFlyZoomSpeed = 0.01f;
    static constexpr float kPinchZoomSpeed = 0.0006f;

    // The camera on this object, looked up once.
    engine::Camera* MainCamera();

    float GetZoomLevel() const override;
    bool IsFlyZooming() const { return flyZoomRoutine.IsRunning(); }
    float GetMaxCameraFOV() const { return MaxFOV; }
    float GetMaxLocalRotationX() const { return kMaxLocalRotationX; }
    float GetPinchZoomSpeed() const { return kPinchZoomSpeed; }

    // Moves the zoom level by unit x kPinchZoomSpeed (clamped to 0..1) and applies the field of view.
    void CameraZoom(float unit);
    void StartFlyToPlaceZooming();
    void StopCurrentFlyToPlaceZoom();
    // Runs `look` with the camera placed as at a zoom level (its place on the track, its tilt and
    // its field of view), then puts the camera back; nothing is announced. A fly-to asks where the
    // visible middle of the closest view will be before the zoom gets there.
    void LookFromZoomLevel(float level, const std::function<void()>& look);
    void UpdateFovRange(eEarthTheme newTheme);
    float CalculateCameraMaxFOV(float aspectRatio, float distance, float radius) const;

    void OnCreated() override;
    void OnStarted() override;
    void AddListeners() override;

    engine::RoutineHandle flyZoomRoutine;
    engine::RoutineHandle zoomLevelChangeCheckRoutine;

private:
    void SetZoomLevel(float level);
    void ApplyTrackTilt();
    engine::Routine CheckZoomLevelChangeDone();
    engine::Routine FlyToPlaceZoomingRoutine();
    void UpdateOnThemeChangeBegan(eEarthTheme newTheme);
    void UpdateOnGameSceneStarted();

    engine::Camera* mainCamera_ = nullptr;
    // The level when there is no follower.
    float ownLevel_ = 0;
};

}  // namespace zel
