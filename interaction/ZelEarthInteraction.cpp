/*
 * Turns pointer input into rotation and zoom of the globe, and works out each frame which part of
 * the globe is in view. OnFrame refreshes the key points first, because dragging, the tilt limit
 * and the visibility test read them, then hands the frame to the one-finger or two-finger steps. A
 * drag rotates at once; its release leaves signed energies that OnPhysicsStep spends as spin.
 * Fly-to runs as a routine on physics steps and shares its end-rotation calculation with the
 * pinch. Rotations are about the world origin, which the geometry here takes as the globe's
 * centre.
 */
#include "interaction/ZelEarthInteraction.h"

#include <algorithm>
#include <cmath>

#include "content/ZelCountryPlaceData.h"
#include "content/ZelLatLonItemData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Collider.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Physics.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "globe/ZelConversion.h"
#include "globe/ZelEarthGeoManager.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelInputManager.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelectionManager.h"

namespace zel {

using namespace engine;

namespace {

bool DesktopPointer() { return ZelUtils::IsWin10OrEditor(); }

// Null until OnStarted has found a controller on the main camera, so callers test the result
// before casting rays.
Camera* GlobeCamera() {
    if (ZelEarthInteraction::MainCameraController) {
        if (Camera* camera = ZelEarthInteraction::MainCameraController->MainCamera()) return camera;
    }
    return nullptr;
}

// Zero counts as positive. The energies are signed squares, and this puts back the direction that
// squaring loses.
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

int ZelEarthInteraction::EarthLayerMask() { return LayerMask::GetMask({"EarthLayer"}); }

// The globe's own layer belongs in the mask: the ray then stops at the near surface instead of
// passing through to select a marker on the far side.
int ZelEarthInteraction::EarthSelectableMask() {
    return LayerMask::GetMask({"EarthLayer", "EarthPlaceMarkerLayer", "EarthGeoPlaceLayer", "EarthDinosaurPlaceLayer"});
}

void ZelEarthInteraction::OnCreated() {
    // A second instance that fails to claim the singleton leaves before the base set-up and never
    // gets its EarthRigidBody here.
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
    EarthRigidBody = GetGameObject().GetComponent<Rigidbody>();
}

void ZelEarthInteraction::OnDestroyed() {
    // The camera pointer is static, so only the instance that holds the singleton may clear it;
    // the destruction of a rejected duplicate must not take it from the live one. The test stands
    // before the release for that reason.
    if (Instance == this) MainCameraController = nullptr;
    ReleaseSingleton(this);
    ZelManagerBase::OnDestroyed();
}

void ZelEarthInteraction::OnStarted() {
    MainCameraController = nullptr;
    if (Camera* main = Camera::Main()) MainCameraController = main->GetGameObject().GetComponent<ZelCameraController>();
    if (Camera* camera = GlobeCamera())
        kScreenCenterPoint = Vec3(camera->PixelWidth() * 0.5f, camera->PixelHeight() * 0.5f, 0);
    // Degrees of spin per step for each pixel per second of release speed. Mouse pointers get half
    // the touch ratio sideways and less than half for the tilt.
    if (DesktopPointer()) {
        kSelfSpinXEnergyToAngleRatio = 0.002f;
        kSelfSpinYEnergyToAngleRatio = 0.0004f;
    } else {
        kSelfSpinXEnergyToAngleRatio = 0.004f;
        kSelfSpinYEnergyToAngleRatio = 0.001f;
    }
}

float ZelEarthInteraction::ZoomLevel() const { return MainCameraController ? MainCameraController->GetZoomLevel() : 0.0f; }

// Input counts only while the globe's camera is also the current main camera, no input block is
// outstanding and the pointer is off the UI. Blocks are counted, so each AddInputBlock needs its
// own RemoveInputBlock.
bool ZelEarthInteraction::CanHaveInput() const {
    Camera* globe = GlobeCamera();
    return globe && Camera::Main() == globe && inputBlockedCount <= 0 && !ZelUtils::IsPointerOverUI();
}

void ZelEarthInteraction::OnFrame() {
    // Runs even when input is blocked, since the spin, the fly-to and outside readers of KeyPoints
    // still need current values.
    CalculateEarthRotateKeyPoints();
    if (!CanHaveInput()) return;
    if (ZelInputManager::HasValidSingleTouch()) {
        UpdateSingleTouchParameters();
        UpdateSingleTouchMoved();
        UpdateSingleTouchEnded();
    } else {
        ResetSingleTouchParameters();
    }
    if (HasValidMultiTouch()) {
        UpdateMultiTouchParameters();
        UpdateMultiTouchPinch();
    } else {
        ResetMultiTouchParameters();
    }
}

// ---- key points ----------------------------------------------------------------------------------

Vec3 ZelEarthInteraction::LimbPoint(float sign) const {
    Camera* camera = GlobeCamera();
    if (!camera) return Vec3(0);
    const Vec3 c = camera->GetGameObject().GetTransform().Position();
    const float length = glm::length(c);
    // From on or inside the sphere there is no horizon, and the acos below would have no valid
    // argument.
    if (length <= kEarthRadius) return Vec3(0);
    // A line of sight touches the sphere where the radius meets it at a right angle, so the angle
    // at the centre has cosine radius / distance. With the camera at (0, 0, -1), 0.5 / 1 gives 60
    // degrees, and sign +1 yields the point (0, 0.433, -0.25), the upper limb.
    const float a = std::acos(kEarthRadius / length) * math::kRad2Deg;
    return math::Normalize(math::Rotate(math::AngleAxis(sign * a, math::Right()), c)) * kEarthRadius;
}

void ZelEarthInteraction::CalculateEarthRotateKeyPoints() {
    Camera* camera = GlobeCamera();
    if (!camera) return;
    auto& k = earthRotatePoints;
    // When the globe fills the bottom centre of the screen, the surface seen there is the lowest
    // visible point; when the ray misses, the whole lower edge is in view and the limb itself is
    // used.
    if (!ScreenPointToEarthSurfaceWorldPosition(Vec3(kScreenCenterPoint.x, 0, 0), k.lowestWorldPoint))
        k.lowestWorldPoint = LimbPoint(-1);
    k.highestWorldPoint = LimbPoint(+1);
    k.lowestScreenPoint = camera->WorldToScreenPoint(k.lowestWorldPoint);
    k.highestScreenPoint = camera->WorldToScreenPoint(k.highestWorldPoint);
    k.middleScreenPoint = (k.lowestScreenPoint + k.highestScreenPoint) * 0.5f;
    visibleMiddleScreen_ = Vec2(k.middleScreenPoint);
    ScreenPointToEarthSurfaceWorldPosition(k.middleScreenPoint, visibleMiddleWorld_);
    // The pivots lie a fifth of the visible height in from each end. With the lowest point at y =
    // 100 and the highest at y = 1100, they fall at 300 and 900. LimitEarthVerticalRotation uses
    // them as the furthest places the poles may reach.
    k.lowerRotatePivotScreenPoint = k.lowestScreenPoint + 0.2f * (k.highestScreenPoint - k.lowestScreenPoint);
    k.upperRotatePivotScreenPoint = k.highestScreenPoint + 0.2f * (k.lowestScreenPoint - k.highestScreenPoint);
    ScreenPointToEarthSurfaceWorldPosition(k.lowerRotatePivotScreenPoint, k.lowerRotatePivotWorldPoint);
    ScreenPointToEarthSurfaceWorldPosition(k.upperRotatePivotScreenPoint, k.upperRotatePivotWorldPoint);
    // The middle point is in world space; bringing it into the globe's own space makes the
    // latitude and longitude independent of how the globe is turned.
    const Vec3 local = GetGameObject().GetTransform().InverseTransformPoint(visibleMiddleWorld_);
    centerScreenLatLon_ = ZelConversion::GetLatLonFromSpherePoint(local);
}

// The output is written on a miss too, as the zero vector. Callers use zero as a "no hit" mark,
// which works because the surface lies a radius away from the origin.
bool ZelEarthInteraction::ScreenPointToEarthSurfaceWorldPosition(Vec3 screenPoint, Vec3& surfaceWorldPosition) {
    Camera* camera = GlobeCamera();
    RaycastHit hit;
    if (camera && Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, Physics::kInfinity, EarthLayerMask(),
                                   QueryTriggerInteraction::Collide)) {
        surfaceWorldPosition = hit.point;
        return true;
    }
    surfaceWorldPosition = Vec3(0);
    return false;
}

bool ZelEarthInteraction::RaycastHitEarthMesh(Vec2 screenPoint) const {
    Camera* camera = GlobeCamera();
    RaycastHit hit;
    if (!camera || !Physics::Raycast(camera->ScreenPointToRay(Vec3(screenPoint, 0)), hit, Physics::kInfinity,
                                     EarthLayerMask(), QueryTriggerInteraction::Collide))
        return false;
    // Being on the earth layer is not enough: the collider hit must belong to this globe's own
    // rigid body.
    return hit.collider && EarthRigidBody && hit.collider->AttachedRigidbody() == EarthRigidBody;
}

bool ZelEarthInteraction::CheckVisibilityFromPosition(Vec3 p, float allowedVisibilityDotTest, bool) const {
    const Vec3 m = math::Normalize(visibleMiddleWorld_);
    // The threshold is a cosine, so a larger value allows a narrower cap around the visible
    // middle: 0.5 accepts places less than 60 degrees away.
    if (glm::dot(m, math::Normalize(p)) <= allowedVisibilityDotTest) return false;
    // Swapping in the middle's x takes out the sideways offset, so the comparison below judges
    // height alone and rejects places beyond the upper limb.
    const Vec3 sideways(visibleMiddleWorld_.x, p.y, p.z);
    if (glm::dot(m, math::Normalize(sideways)) < glm::dot(m, math::Normalize(earthRotatePoints.highestWorldPoint)))
        return false;
    Camera* camera = GlobeCamera();
    if (!camera) return false;
    const Vec3 v = camera->WorldToViewportPoint(p);
    // Viewport x and y can also fall within 0..1 for a point behind the camera; the z test
    // excludes those.
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z > 0;
}

// ---- rotation ------------------------------------------------------------------------------------

void ZelEarthInteraction::RotateEarthHorizontally(float unit) {
    if (unit == 0) return;
    // Self space makes this a turn about the polar axis, however far the globe is tilted. The tilt
    // below uses the world's right axis instead, so up and down stay vertical on the screen.
    GetGameObject().GetTransform().Rotate(math::Up(), unit, Space::Self);
    Signals::Get<EarthRotatedHorizontallySignal>().Dispatch(unit);
}

void ZelEarthInteraction::RotateEarthVertically(float unit) {
    if (unit == 0) return;
    GetGameObject().GetTransform().Rotate(math::Right(), unit, Space::World);
    Signals::Get<EarthRotatedVerticallySignal>().Dispatch(unit);
}

void ZelEarthInteraction::LimitEarthVerticalRotation() {
    Transform& t = GetGameObject().GetTransform();
    const Vec3 worldUp = math::Up(), worldRight = math::Right();
    // Both angles run to world up about the right axis, so they grow as a point comes forward to
    // the camera. With the north pole tipped 70 degrees and the upper pivot at 60, the globe is
    // turned back by 10.
    const float a1 = math::SignedAngle(t.Up(), worldUp, worldRight);
    const float a2 = math::SignedAngle(earthRotatePoints.upperRotatePivotWorldPoint, worldUp, worldRight);
    if (a1 > a2) RotateEarthVertically(a1 - a2);
    // The same test for the south pole against the lower pivot, with the correction in the
    // opposite direction.
    const float a3 = math::SignedAngle(-worldUp, -t.Up(), worldRight);
    const float a4 = math::SignedAngle(-worldUp, earthRotatePoints.lowerRotatePivotWorldPoint, worldRight);
    if (a3 > a4) RotateEarthVertically(a4 - a3);
}

void ZelEarthInteraction::ResetSelfSpinParameters() {
    selfSpinIsHorizontalDominant = true;
    kineticEnergyX = kineticEnergyY = 0;
    selfSpinXMultiplierForZoomLevel = selfSpinYMultiplierForZoomLevel = 1;
}

float ZelEarthInteraction::ScreenDeltaToRotationAngle(Vec3 screenPoint, Vec3 moved, Vec3 axis) {
    ScreenPointToEarthSurfaceWorldPosition(screenPoint, earthSurfacePointRotateFrom);
    ScreenPointToEarthSurfaceWorldPosition(moved, earthSurfacePointRotateTo);
    // If either end of the move falls off the globe there is no angle to measure, and the globe
    // stays still for this frame.
    if (earthSurfacePointRotateFrom == Vec3(0) || earthSurfacePointRotateTo == Vec3(0)) return 0;
    return ZelUtils::AngleSigned(earthSurfacePointRotateFrom, earthSurfacePointRotateTo, axis);
}

// ---- one finger ----------------------------------------------------------------------------------

void ZelEarthInteraction::UpdateSingleTouchParameters() {
    currentSingleTouchScreenPosition = ZelInputManager::PointerPosition();
    if (ZelInputManager::HasSingleTouchBegan()) {
        // Only a touch whose beginning was seen here may drag or tap. The energy measurement
        // starts at the same place and time.
        singleTouchHasBegan = true;
        canSingleTouchTap = true;
        singleTouchScreenPositionDelta = Vec3(0);
        buildKineticEnergyBeginScreenPosition = currentSingleTouchScreenPosition;
        buildKineticEnergyBeginTime = Time::GameTime();
    } else if (ZelInputManager::HasSingleTouchDown()) {
        // This frame's movement: a finger that slows or rests turns the globe by what it moved now.
        const Vec3 delta(currentSingleTouchScreenPosition - lastSingleTouchScreenPosition, 0);
        // Moving more than one pixel within a frame rules out a tap for the rest of this touch. A
        // zero last position means there is no earlier sample, so it gives no movement either.
        if (!singleTouchHasBegan || lastSingleTouchScreenPosition == Vec2(0) || glm::dot(delta, delta) > 1)
            canSingleTouchTap = false;
        singleTouchScreenPositionDelta = lastSingleTouchScreenPosition == Vec2(0) ? Vec3(0) : delta;
    } else if (ZelInputManager::HasSingleTouchEnded()) {
        singleTouchScreenPositionDelta = Vec3(0);
    }
    // Must follow the delta above, which needs the previous frame's position.
    lastSingleTouchScreenPosition = currentSingleTouchScreenPosition;
}

void ZelEarthInteraction::UpdateSingleTouchMoved() {
    if (!singleTouchHasBegan || !ZelInputManager::HasSingleTouchDown()) return;
    Signals::Get<EarthInteractionSingleTouchMovedSignal>().Dispatch();
    const Vec3 delta = singleTouchScreenPositionDelta;
    const bool stationary = !DesktopPointer() && Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Stationary;
    // A step shorter than about 5.5 pixels (5.5 squared is about 30) restarts the energy
    // measurement, so that only the last quick stretch before release feeds the spin. A finger
    // that rests first leaves little or none.
    if (glm::dot(delta, delta) < 30 || stationary) {
        buildKineticEnergyBeginScreenPosition = currentSingleTouchScreenPosition;
        buildKineticEnergyBeginTime = Time::GameTime();
    }
    // A finger on the globe takes over from any spin still running.
    ResetSelfSpinParameters();
    const float zoom = ZoomLevel();
    const Vec3 middle = earthRotatePoints.middleScreenPoint;
    const float dx = std::clamp(delta.x, -kMaxDeltaScreenPositionX, kMaxDeltaScreenPositionX);
    // The move is replayed from the middle of the visible globe, not from under the finger, so the
    // same stroke turns the globe equally wherever it is made and does not jump near the limb. The
    // clamp bounds the turn of a single frame.
    const float horizontal = ScreenDeltaToRotationAngle(middle, middle + Vec3(dx, 0, 0), GetGameObject().GetTransform().Up());
    RotateEarthHorizontally(horizontal * ZoomLevelToTouchRotateXMultiplierCurve.Evaluate(zoom));
    const float dy = std::clamp(delta.y, -kMaxDeltaScreenPositionY, kMaxDeltaScreenPositionY);
    const float vertical = ScreenDeltaToRotationAngle(middle, middle + Vec3(0, dy, 0), math::Right());
    RotateEarthVertically(vertical * ZoomLevelToTouchRotateYMultiplierCurve.Evaluate(zoom));
    LimitEarthVerticalRotation();
}

void ZelEarthInteraction::UpdateSingleTouchEnded() {
    if (!singleTouchHasBegan || !ZelInputManager::HasSingleTouchEnded()) return;
    ResetSelfSpinParameters();
    const Vec2 d = currentSingleTouchScreenPosition - buildKineticEnergyBeginScreenPosition;
    // The floor of 0.06 s prevents division by zero and keeps a very short stroke from giving a
    // huge speed.
    const float dt = std::max(Time::GameTime() - buildKineticEnergyBeginTime, 0.06f);
    // Signed square of the speed. A stroke of -120 pixels in 0.1 s is -1200 pixels per second,
    // stored as -1,440,000.
    kineticEnergyX = Sign(d.x) * (d.x / dt) * (d.x / dt);
    kineticEnergyY = Sign(d.y) * (d.y / dt) * (d.y / dt);
    selfSpinIsHorizontalDominant = std::abs(kineticEnergyX) >= std::abs(kineticEnergyY);
    // Strokes under 10 pixels in all leave no spin.
    if (glm::length(d) < 10) kineticEnergyX = kineticEnergyY = 0;
    const float zoom = ZoomLevel();
    selfSpinXMultiplierForZoomLevel = ZoomLevelToSelfSpinXMultiplierCurve.Evaluate(zoom);
    selfSpinYMultiplierForZoomLevel = ZoomLevelToSelfSpinYMultiplierCurve.Evaluate(zoom);
    // A tap clears the touch state here at once; after a drag, OnFrame does so on the first frame
    // without a valid touch. The ended signal goes out in both cases.
    if (canSingleTouchTap) {
        DoSingleTouchTap();
        ResetSingleTouchParameters();
        ResetMultiTouchParameters();
    }
    Signals::Get<EarthInteractionSingleTouchEndedSignal>().Dispatch();
}

void ZelEarthInteraction::DoSingleTouchTap() {
    ZelSelectionManager* selection = ZelSelectionManager::Instance;
    if (!selection) return;
    const Vec2 at = currentSingleTouchScreenPosition;
    auto eventData = [&] { return ZelSelectionEventData(at, eSelectionSource::SurfaceTap, &GetGameObject()); };
    RaycastHit hit;
    Camera* camera = GlobeCamera();
    if (camera && Physics::Raycast(camera->ScreenPointToRay(at), hit, Physics::kInfinity, EarthSelectableMask(), QueryTriggerInteraction::Collide) &&
        hit.collider) {
        // Only the nearest hit is considered. If it carries no selectable, as with bare globe
        // surface, the tap falls through to the country lookup.
        if (IZelSelectable* selectable = hit.collider->GetGameObject().GetComponent<IZelSelectable>()) {
            ZelSelectionEventData data = eventData();
            selection->Select(selectable, data);
            return;
        }
    }
    if (ZelSelectionManager::CanSelectCountryPlace()) {
        ZelPlaceMarker* marker = nullptr;
        Vec3 surface(0);
        int country = -1, region = -1;
        if (ScreenPointToEarthSurfaceWorldPosition(Vec3(at, 0), surface) && ZelEarthGeoManager::Instance &&
            ZelEarthGeoManager::Instance->GetCountryUnderWorldPosition(surface, country, region) && ZelPersistentDataManager::Instance) {
            if (ZelCountryPlaceData* record = ZelPersistentDataManager::Instance->GetCountryByCountryGeoIndex(country))
                marker = record->MarkerComponent.Get();
        }
        ZelSelectionEventData data = eventData();
        // Select is called even when no marker was found, with null. Only a real marker ends the
        // tap here; otherwise the primordial case below is still tried.
        selection->Select(marker, data);
        if (marker) return;
    }
    if (ZelSelectionManager::CanSelectPrimordialPlace()) {
        ZelSelectionEventData data = eventData();
        selection->Select(nullptr, data);
    }
}

void ZelEarthInteraction::ResetSingleTouchParameters() {
    canSingleTouchTap = false;
    singleTouchHasBegan = false;
    singleTouchScreenPositionDelta = Vec3(0);
    currentSingleTouchScreenPosition = lastSingleTouchScreenPosition = Vec2(0);
}

void ZelEarthInteraction::OnPhysicsStep(float) {
    if (kineticEnergyX != 0) {
        const float kx = kineticEnergyX;
        // The root turns energy back into speed: 1,440,000 gives 1200, and with ratio 0.004 and
        // multiplier 1 a turn of -4.8 degrees in this step. The minus makes the surface follow the
        // stroke.
        RotateEarthHorizontally(-Sign(kx) * std::sqrt(std::abs(kx)) * selfSpinXMultiplierForZoomLevel * kSelfSpinXEnergyToAngleRatio);
        // Losing 5% of the energy slows the turn by about 2.5% a step. From 1,440,000 it takes
        // about 187 steps to fall below the minimum of 100.
        kineticEnergyX *= kSelfSpinEnergyDecayRate;
        if (std::abs(kineticEnergyX) < kSelfSpinMinEnergy) {
            kineticEnergyX = 0;
            // When the stronger axis runs out it ends the weaker one too, so the globe does not
            // creep on sideways to the stroke. A weaker axis that dies first leaves the stronger
            // running.
            if (selfSpinIsHorizontalDominant) kineticEnergyY = 0;
        }
    } else if (kineticEnergyY == 0) {
        return;
    }
    if (kineticEnergyY != 0) {
        const float ky = kineticEnergyY;
        RotateEarthVertically(Sign(ky) * std::sqrt(std::abs(ky)) * selfSpinYMultiplierForZoomLevel * kSelfSpinYEnergyToAngleRatio);
        kineticEnergyY *= kSelfSpinEnergyDecayRate;
        if (std::abs(kineticEnergyY) < kSelfSpinMinEnergy) {
            kineticEnergyY = 0;
            if (!selfSpinIsHorizontalDominant) kineticEnergyX = 0;
        }
        // Only tilting can carry a pole past its pivot, so a purely horizontal spin needs no
        // limit.
        LimitEarthVerticalRotation();
    }
}

// ---- two fingers ---------------------------------------------------------------------------------

bool ZelEarthInteraction::HasValidMultiTouch() const {
    if (Input::TouchCount() == 2) return true;
    if (!DesktopPointer()) return false;
    // The release frame counts as well, so the gesture is still handled on the frame the button
    // goes up. Any use of the left button rules it out, as that one drags the globe.
    const bool right = Input::GetMouseButtonDown(1) || Input::GetMouseButton(1) || Input::GetMouseButtonUp(1);
    const bool left = Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
    return right && !left;
}

void ZelEarthInteraction::UpdateMultiTouchParameters() {
    const bool first = !hasPinchBegan;
    // Fixes the pinched point once per gesture. It is kept in the globe's local space because the
    // globe turns during the pinch and a world position would no longer mark the same place.
    auto begin = [&](Vec2 start) {
        startPinchScreenPosition = start;
        startPinchOnEarth = ScreenPointToEarthSurfaceWorldPosition(Vec3(start, 0), startPinchWorldPosition);
        if (startPinchOnEarth)
            startPinchLocalPosition = GetGameObject().GetTransform().InverseTransformPoint(startPinchWorldPosition);
    };
    if (Input::TouchCount() == 2) {
        const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        if (first) begin((a.position + b.position) * 0.5f);
        const float now = glm::distance(a.position, b.position);
        // Taking back each finger's own movement gives the previous distance without stored state.
        // Fingers now 200 pixels apart that each moved 10 outward were 180 apart, a delta of 20.
        const float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        pinchDistanceDelta = now - before;
    } else {
        currentRMBPosition = Input::MousePosition();
        if (first) begin(currentRMBPosition);
        // On the press frame the last position is not yet a sample of this gesture, so a
        // difference would make the zoom jump.
        if (Input::GetMouseButtonDown(1) || Input::GetMouseButtonUp(1))
            pinchDistanceDelta = 0;
        else
            pinchDistanceDelta = currentRMBPosition.x - lastRMBPosition.x;
        lastRMBPosition = currentRMBPosition;
    }
    if (first) {
        Signals::Get<EarthInteractionPinchStartedSignal>().Dispatch();
        hasPinchBegan = true;
    }
    // The rotation of this pinch frame, so that the pinched point reaches the front as the zoom
    // reaches its closest.
    currentRotationQuaternion = GetGameObject().GetTransform().Rotation();
}

void ZelEarthInteraction::UpdateMultiTouchPinch() {
    if (pinchDistanceDelta == 0) return;
    ResetSelfSpinParameters();
    if (MainCameraController) MainCameraController->CameraZoom(pinchDistanceDelta);
    FocusToPinchStartPosition();
    LimitEarthVerticalRotation();
}

void ZelEarthInteraction::FocusToPinchStartPosition() {
    if (!startPinchOnEarth || !MainCameraController) return;
    const float z = ZoomLevel();
    if (z >= 0.99f) return;
    const float s = MainCameraController->GetPinchZoomSpeed();
    // Share of the remaining zoom that this step covers: at level 0.5 with a step of 0.1 it is 0.1
    // / 0.5 = 0.2, so the globe turns a fifth of the way to the pinched point. Zooming out gives a
    // negative share, clamped to 0, and no turn.
    float f = z >= 1 ? 0 : (std::clamp(z + s * pinchDistanceDelta, 0.0f, 1.0f) - z) / (1 - z);
    f = std::clamp(f, 0.0f, 1.0f);
    const Quat target = GetFlyToLocationEndQuaternion(startPinchLocalPosition, kFrontPoint);
    GetGameObject().GetTransform().SetRotation(math::Nlerp(currentRotationQuaternion, target, f));
}

void ZelEarthInteraction::ResetMultiTouchParameters() {
    // OnFrame calls this on every input frame without a pinch; the flag keeps the ended signal to
    // one per gesture.
    if (hasPinchBegan) Signals::Get<EarthInteractionPinchEndedSignal>().Dispatch();
    hasPinchBegan = false;
    pinchDistanceDelta = 0;
    startPinchScreenPosition = Vec2(0);
    startPinchWorldPosition = startPinchLocalPosition = Vec3(0);
    startPinchOnEarth = false;
    currentRMBPosition = lastRMBPosition = Vec2(0);
}

// ---- fly-to --------------------------------------------------------------------------------------

void ZelEarthInteraction::FlyToPlace(const ZelLatLonItemData* place, float lerpSpeed) {
    if (place) {
        FlyToLocation(place->GetSpherePoint(), lerpSpeed);
        return;
    }
    // A null place means "go nowhere": the spin and any flight in progress are stopped.
    ResetSelfSpinParameters();
    if (flyToLocationRoutine.IsRunning()) StopCurrentFlyToLocation();
}

void ZelEarthInteraction::FlyToLocation(Vec3 inSphereLocation, float lerpSpeed) {
    ResetSelfSpinParameters();
    // The old flight must end before the new zoom starts, because stopping it also calls the
    // camera's StopCurrentFlyToPlaceZoom.
    if (flyToLocationRoutine.IsRunning()) StopCurrentFlyToLocation();
    if (MainCameraController) MainCameraController->StartFlyToPlaceZooming();
    flyToLocationRoutine = StartRoutine(FlyToSphereLocationRoutine(inSphereLocation, lerpSpeed));
}

void ZelEarthInteraction::StopCurrentFlyToLocation() {
    StopRoutine(flyToLocationRoutine);
    flyToLocationRoutine.Reset();
    if (MainCameraController) MainCameraController->StopCurrentFlyToPlaceZoom();
}

Routine ZelEarthInteraction::FlyToSphereLocationRoutine(Vec3 inSphereLocation, float lerpSpeed) {
    float t = 0;
    bool done = false;
    while (!done) {
        const float before = t;
        // lerpSpeed is the gain per physics step, so 0.02 takes about 50 steps. It must be above
        // zero, or t never reaches 1 and the loop does not end.
        t = std::min(t + lerpSpeed, 1.0f);
        // The share of the remaining way this step covers: the turn's progress follows an eased
        // curve of t, so it sets off gently, eases out and arrives when t reaches 1.
        const auto eased = [](float x) { return x * x * (3 - 2 * x); };
        // With lerpSpeed 0.25, the second step takes t from 0.25 to 0.5 and the eased value from
        // 0.156 to 0.5, so it covers 0.344 / 0.844, about 0.41 of what is left. Once the curve is
        // complete the divisor would be zero, hence the fixed 1.
        const float fraction = eased(before) >= 1 ? 1.0f : (eased(t) - eased(before)) / (1 - eased(before));
        Transform& transform = GetGameObject().GetTransform();
        flyToPlaceStartQuaternion = transform.Rotation();
        // Start and end are taken afresh each step, so the fraction applies to the way still left
        // from the present rotation.
        flyToPlaceEndQuaternion = FlyToEndAtClosestView(inSphereLocation);
        transform.SetRotation(math::Nlerp(flyToPlaceStartQuaternion, flyToPlaceEndQuaternion, fraction));
        // The turn may finish before the camera does. The loop then goes on with fraction 1,
        // holding the globe on its target until the zoom ends.
        done = t >= 1 && !(MainCameraController && MainCameraController->IsFlyZooming());
        Signals::Get<EarthIsFlyingToLocationSignal>().Dispatch(t);
        co_await NextPhysicsStep();
    }
    flyToLocationRoutine.Reset();
}

Quat ZelEarthInteraction::RotationFacing(Vec2 latLon) {
    // Turn about the polar axis until the place lies in the plane through the camera, then tilt
    // about the world's right axis until it faces the camera (-z).
    const Vec3 p = ZelConversion::GetSpherePointFromLatLon(latLon);
    // A point at (0.5, 0, 0) gives a yaw of 90 degrees, which carries it to (0, 0, -0.5), straight
    // before the camera.
    const float yaw = glm::degrees(std::atan2(p.x, -p.z));
    const Quat turn = math::AngleAxis(yaw, math::Up());
    const Vec3 q = math::Rotate(turn, p);
    const float tilt = glm::degrees(std::atan2(-q.y, -q.z));
    // The right-hand factor acts first: the turn, then the tilt that was measured on the turned
    // point.
    return math::AngleAxis(tilt, math::Right()) * turn;
}

Quat ZelEarthInteraction::FlyToEndAtClosestView(Vec3 inSphereLocation) {
    // The place ends at the visible middle point, where the names and the centre readout look.
    // The camera moves on its track while the fly-to zooms in, so that point is taken as the
    // closest view will see it: the turn is over within the lerp, and the zoom brings the middle
    // onto the place.
    Quat end{1, 0, 0, 0};
    auto endFromHere = [&] {
        CalculateEarthRotateKeyPoints();
        // A zero middle means the ray missed the globe, so the fixed front point stands in.
        const Vec3 middle = visibleMiddleWorld_ == Vec3(0) ? kFrontPoint : visibleMiddleWorld_;
        end = GetFlyToLocationEndQuaternion(inSphereLocation, middle);
    };
    if (MainCameraController)
        MainCameraController->LookFromZoomLevel(ZelCameraController::kFlyZoomTargetZoomInPercentage, endFromHere);
    else
        endFromHere();
    // The callback has overwritten the key points with those of the closest view; they are worked
    // out again here so that later readers get the present view.
    CalculateEarthRotateKeyPoints();
    return end;
}

Quat ZelEarthInteraction::GetFlyToLocationEndQuaternion(Vec3 start, Vec3 destination) {
    Transform& t = GetGameObject().GetTransform();
    // The globe's own transform serves as scratch space, because the tilt limit works on it
    // directly. The starting rotation is put back before returning, so the caller decides how far
    // to turn.
    const Quat remembered = t.Rotation();
    float angle = 0;
    Vec3 axis = glm::cross(start, destination);
    // A zero-length vector has no direction; the angle then stays 0.
    if (glm::length(start) * glm::length(destination) >= 1e-15f) angle = math::Angle(start, destination);
    // A destination exactly opposite the start has no cross product: turn about any perpendicular.
    if (glm::length(axis) < 1e-9f && angle > 90.0f) {
        // World up fails as a helper when the start lies on the polar axis, and the right axis
        // then takes its place.
        axis = glm::cross(start, math::Up());
        if (glm::length(axis) < 1e-9f) axis = glm::cross(start, math::Right());
    }
    t.SetRotation(math::AngleAxis(angle, axis));
    const Vec3 n = math::Normalize(destination);
    const Vec3 globeUp = math::ProjectOnPlane(t.Up(), n);
    const Vec3 worldUp = math::ProjectOnPlane(math::Up(), n);
    // Twists about the destination until north points up on the screen. The place itself lies on
    // this axis and so does not move.
    t.Rotate(n, -math::SignedAngle(worldUp, globeUp, n), Space::World);
    // Comes last, so the tilt limit wins: a place near a pole may end short of the destination.
    LimitEarthVerticalRotation();
    const Quat result = t.Rotation();
    t.SetRotation(remembered);
    return result;
}

}  // namespace zel
