#pragma once
// Turns, spins and zooms the globe: one finger drags it about its polar axis and tilts it, a
// release leaves a decaying spin, two fingers pinch-zoom through the globe camera and draw the
// pinched point to the front, and details windows fly it to a place. Every frame it also works
// out the key points of the visible globe that the HUD and the surface items read.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSingleton.h"

namespace zel::engine {
class Rigidbody;
}

namespace zel {

class ZelCameraController;
class ZelLatLonItemData;

struct ZelEarthRotateKeyPoints {
    engine::Vec3 lowestWorldPoint{0};
    engine::Vec3 highestWorldPoint{0};
    engine::Vec3 lowestScreenPoint{0};
    engine::Vec3 highestScreenPoint{0};
    engine::Vec3 middleScreenPoint{0};
    engine::Vec3 lowerRotatePivotWorldPoint{0};
    engine::Vec3 upperRotatePivotWorldPoint{0};
    engine::Vec3 lowerRotatePivotScreenPoint{0};
    engine::Vec3 upperRotatePivotScreenPoint{0};
};

class ZelEarthInteraction : public ZelManagerBase, public ZelSingleton<ZelEarthInteraction> {
public:
    // Multipliers by camera zoom level (0..1); 1 everywhere unless the editor sets them.
    engine::AnimationCurve ZoomLevelToSelfSpinXMultiplierCurve = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve ZoomLevelToSelfSpinYMultiplierCurve = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve ZoomLevelToTouchRotateXMultiplierCurve = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve ZoomLevelToTouchRotateYMultiplierCurve = engine::AnimationCurve::Constant(0, 1, 1);

    static constexpr float kEarthRadius = 0.5f;
    static constexpr float kMaxDeltaScreenPositionX = 54;
    static constexpr float kMaxDeltaScreenPositionY = 96;
    static constexpr float kSelfSpinEnergyDecayRate = 0.95f;
    static constexpr float kSelfSpinMinEnergy = 100;
    // Where a pinch draws the pinched point: above the middle of the side facing the camera.
    static constexpr engine::Vec3 kFrontPoint{0, 0.4532f, -0.2113f};
    static int EarthLayerMask();
    static int EarthSelectableMask();

    engine::Rigidbody* EarthRigidBody = nullptr;
    static inline ZelCameraController* MainCameraController = nullptr;

    const ZelEarthRotateKeyPoints& KeyPoints() const { return earthRotatePoints; }
    engine::Vec2 CenterScreenLatLon() const { return centerScreenLatLon_; }
    engine::Vec2 EarthVisibleMiddlePointScreenPosition() const { return visibleMiddleScreen_; }
    engine::Vec3 EarthVisibleMiddlePointWorldPostion() const { return visibleMiddleWorld_; }

    void FlyToPlace(const ZelLatLonItemData* place, float lerpSpeed);
    void FlyToLocation(engine::Vec3 inSphereLocation, float lerpSpeed);
    void StopCurrentFlyToLocation();
    bool IsFlyingToLocation() const { return flyToLocationRoutine.IsRunning(); }
    bool IsRotating() const { return kineticEnergyX != 0 || kineticEnergyY != 0 || singleTouchHasBegan; }
    bool RaycastHitEarthMesh(engine::Vec2 screenPoint) const;
    bool CheckVisibilityFromPosition(engine::Vec3 position, float allowedVisibilityDotTest, bool debug = false) const;
    static bool ScreenPointToEarthSurfaceWorldPosition(engine::Vec3 screenPoint, engine::Vec3& surfaceWorldPosition);
    engine::Quat GetFlyToLocationEndQuaternion(engine::Vec3 start, engine::Vec3 destination);
    // The globe's rotation that turns the place at (latitude, longitude) toward the camera, north
    // up: where the scene sets the view the globe opens with.
    static engine::Quat RotationFacing(engine::Vec2 latLon);

    void AddInputBlock() { ++inputBlockedCount; }
    void RemoveInputBlock() { inputBlockedCount = inputBlockedCount > 0 ? inputBlockedCount - 1 : 0; }
    void StopEarthSelfSpin() { ResetSelfSpinParameters(); }
    void ResetSelfSpinParameters();

    void RotateEarthHorizontally(float unit);
    void RotateEarthVertically(float unit);
    void LimitEarthVerticalRotation();

    void OnCreated() override;
    void OnDestroyed() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnPhysicsStep(float stepSeconds) override;

    int inputBlockedCount = 0;
    float kineticEnergyX = 0, kineticEnergyY = 0;
    float selfSpinXMultiplierForZoomLevel = 1, selfSpinYMultiplierForZoomLevel = 1;
    bool selfSpinIsHorizontalDominant = true;
    float kSelfSpinXEnergyToAngleRatio = 0.004f;
    float kSelfSpinYEnergyToAngleRatio = 0.001f;
    engine::Vec3 kScreenCenterPoint{0};
    engine::RoutineHandle flyToLocationRoutine;

private:
    bool CanHaveInput() const;
    void CalculateEarthRotateKeyPoints();
    engine::Vec3 LimbPoint(float sign) const;
    void UpdateSingleTouchParameters();
    void UpdateSingleTouchMoved();
    void UpdateSingleTouchEnded();
    void ResetSingleTouchParameters();
    // Selects what lies under the tap: a selectable item, else the country (or the sea).
    void DoSingleTouchTap();
    bool HasValidMultiTouch() const;
    void UpdateMultiTouchParameters();
    void UpdateMultiTouchPinch();
    void ResetMultiTouchParameters();
    void FocusToPinchStartPosition();
    float ScreenDeltaToRotationAngle(engine::Vec3 screenPoint, engine::Vec3 moved, engine::Vec3 axis);
    float ZoomLevel() const;
    engine::Routine FlyToSphereLocationRoutine(engine::Vec3 inSphereLocation, float lerpSpeed);
    // The rotation that puts a local point at the visible middle point of the fly-to zoom's view.
    engine::Quat FlyToEndAtClosestView(engine::Vec3 inSphereLocation);

    ZelEarthRotateKeyPoints earthRotatePoints;
    engine::Vec2 centerScreenLatLon_{0};
    engine::Vec2 visibleMiddleScreen_{0};
    engine::Vec3 visibleMiddleWorld_{0};

    engine::Vec2 currentSingleTouchScreenPosition{0}, lastSingleTouchScreenPosition{0};
    engine::Vec3 singleTouchScreenPositionDelta{0};
    bool canSingleTouchTap = true, singleTouchHasBegan = false, hasPinchBegan = false, startPinchOnEarth = false;
    float pinchDistanceDelta = 0;
    engine::Vec2 startPinchScreenPosition{0};
    engine::Vec3 startPinchWorldPosition{0}, startPinchLocalPosition{0};
    engine::Quat currentRotationQuaternion{1, 0, 0, 0};
    engine::Vec2 currentRMBPosition{0}, lastRMBPosition{0};
    engine::Vec3 earthSurfacePointRotateFrom{0}, earthSurfacePointRotateTo{0};
    engine::Vec2 buildKineticEnergyBeginScreenPosition{0};
    float buildKineticEnergyBeginTime = 0;
    engine::Quat flyToPlaceStartQuaternion{1, 0, 0, 0}, flyToPlaceEndQuaternion{1, 0, 0, 0};
};

}  // namespace zel
