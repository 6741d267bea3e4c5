/*
 * Keeps the globe camera's zoom level and derives its tilt and field of view from it. Pinches, the
 * fly-to routine and theme changes all go through CameraZoom, which stores the level, announces a
 * change, restarts the timer for the "done" signal and then applies tilt and field of view. The
 * level lives in the track's follower if there is one, otherwise in ownLevel_. UpdateFovRange has
 * to run before a field of view is applied, because both limits start at 0; OnStarted sees to
 * that. LookFromZoomLevel changes the same state for a moment, without any signal.
 */
#include "interaction/ZelCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"

namespace zel {

using namespace engine;

Camera* ZelCameraController::MainCamera() {
    // A failed lookup is not remembered, so a camera added later is still found.
    if (!mainCamera_) mainCamera_ = GetGameObject().GetComponent<Camera>();
    return mainCamera_;
}

void ZelCameraController::OnCreated() {
    ZelManagerBase::OnCreated();
    // Without a track the follower is not taken from here, and the level falls back to ownLevel_
    // if none was set.
    if (SplinePath* track = cameraTrack.Get()) cameraTrackFollower = WeakRef<SplineFollower>(track->FirstFollower());
}

void ZelCameraController::OnStarted() {
    GetGameObject().GetTransform().SetPosition({0, 0, -kZDistance});
    // This must come before the next line, as MaxFOV is 0 until it has run.
    UpdateFovRange(eEarthTheme::KnowledgeEarth);
    if (Camera* camera = Camera::Main()) camera->fieldOfView = MaxFOV;
    if (SplineFollower* follower = cameraTrackFollower.Get()) follower->SetPercent(follower->GetPercent());
    ApplyTrackTilt();
}

void ZelCameraController::ApplyTrackTilt() {
    // With no tilt set, the rotation is left untouched instead of being reset to zero.
    if (trackTiltAtClosest == 0) return;
    const float z = std::clamp(GetZoomLevel(), 0.0f, 1.0f);
    // The tilt grows linearly with the level: 20 degrees at the closest view gives 10 at level
    // 0.5.
    GetGameObject().GetTransform().SetLocalRotation(math::Euler(z * trackTiltAtClosest, 0, 0));
}

void ZelCameraController::AddListeners() {
    ZelManagerBase::AddListeners();
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelCameraController::UpdateOnGameSceneStarted);
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &ZelCameraController::UpdateOnThemeChangeBegan);
}

float ZelCameraController::GetZoomLevel() const {
    if (SplineFollower* follower = cameraTrackFollower.Get()) return static_cast<float>(follower->GetPercent());
    return ownLevel_;
}

void ZelCameraController::SetZoomLevel(float level) {
    if (SplineFollower* follower = cameraTrackFollower.Get())
        follower->SetPercent(level);
    else
        ownLevel_ = level;
}

void ZelCameraController::CameraZoom(float unit) {
    const float old = GetZoomLevel();
    // A unit of 100 moves the level by 0.06, for example from 0.5 to 0.56. A unit of 0 keeps a
    // level within the range but still reapplies tilt and field of view below.
    float level = std::min(old + unit * kPinchZoomSpeed, 1.0f);
    if (level < 0) level = 0;
    SetZoomLevel(level);
    // At either end the clamped level equals the old one, so pushing further neither announces a
    // change nor restarts the timer.
    if (level != old) {
        if (onZoomLevelChanged.HasListeners()) onZoomLevelChanged.Invoke(level, old);
        // Dropping the pending check makes the "done" signal come once, 0.1 seconds after the last
        // change, not after each small step.
        StopRoutine(zoomLevelChangeCheckRoutine);
        zoomLevelChangeCheckRoutine = StartRoutine(CheckZoomLevelChangeDone());
    }
    ApplyTrackTilt();
    Camera* camera = Camera::Main();
    const float z = std::clamp(GetZoomLevel(), 0.0f, 1.0f);
    if (camera) camera->fieldOfView = MaxFOV + z * (MinFOV - MaxFOV);
    Signals::Get<CameraControllerCameraFovChangedSignal>().Dispatch(camera ? camera->fieldOfView : MaxFOV + z * (MinFOV - MaxFOV));
}

Routine ZelCameraController::CheckZoomLevelChangeDone() {
    co_await WaitSeconds(0.1f);
    // Reset before the dispatch: a listener that zooms again stores a new handle here, which a
    // later reset would wipe out.
    zoomLevelChangeCheckRoutine.Reset();
    Signals::Get<CameraControllerDoneZoomLevelChangeSignal>().Dispatch();
}

void ZelCameraController::LookFromZoomLevel(float level, const std::function<void()>& look) {
    Transform& t = GetGameObject().GetTransform();
    Camera* camera = MainCamera();
    const float oldLevel = GetZoomLevel();
    const Vec3 position = t.Position();
    const Quat rotation = t.LocalRotation();
    const float fov = camera ? camera->fieldOfView : 0.0f;
    const float z = std::clamp(level, 0.0f, 1.0f);
    SetZoomLevel(z);
    ApplyTrackTilt();
    if (camera) camera->fieldOfView = MaxFOV + z * (MinFOV - MaxFOV);
    look();
    // The level goes back first, since it may move the camera along the track; the saved position
    // and rotation then have the last word.
    SetZoomLevel(oldLevel);
    t.SetPosition(position);
    t.SetLocalRotation(rotation);
    if (camera) camera->fieldOfView = fov;
}

void ZelCameraController::StartFlyToPlaceZooming() { flyZoomRoutine = StartRoutine(FlyToPlaceZoomingRoutine()); }

void ZelCameraController::StopCurrentFlyToPlaceZoom() {
    if (flyZoomRoutine.IsRunning()) StopRoutine(flyZoomRoutine);
    flyZoomRoutine.Reset();
}

Routine ZelCameraController::FlyToPlaceZoomingRoutine() {
    bool finished = false;
    while (true) {
        if (finished) break;
        const float level = GetZoomLevel();
        if (level < kFlyZoomTargetZoomInPercentage) {
            // Dividing by 0.0006 cancels kPinchZoomSpeed inside CameraZoom, so each physics step
            // moves the level by kFlyZoomSpeed, 0.01; the whole range takes about 100 steps.
            // Change the two numbers together.
            CameraZoom(kFlyZoomSpeed / 0.0006f);
            finished = GetZoomLevel() >= kFlyZoomTargetZoomInPercentage;
        } else if (level > kFlyZoomTargetZoomInPercentage) {
            CameraZoom(kFlyZoomSpeed / -0.0006f);
            finished = GetZoomLevel() <= kFlyZoomTargetZoomInPercentage;
        } else {
            finished = true;
        }
        co_await NextPhysicsStep();
    }
    flyZoomRoutine.Reset();
}

void ZelCameraController::UpdateFovRange(eEarthTheme newTheme) {
    // The widest angle is fitted to the screen once; later calls only choose a new share of it for
    // MinFOV.
    if (MaxFOV == 0) {
        const float aspect = Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) : 1.0f;
        MaxFOV = CalculateCameraMaxFOV(aspect, kZDistance, kEarthRadius);
    }
    const bool pad = ZelDeviceManager::IsPad;
    float ratio = 0;
    switch (newTheme) {
        case eEarthTheme::KnowledgeEarth: ratio = pad ? padMaxToMinFOVRatio_Knowledge : phoneMaxToMinFOVRatio_Knowledge; break;
        case eEarthTheme::GeographyEarth: ratio = pad ? padMaxToMinFOVRatio_Geography : phoneMaxToMinFOVRatio_Geography; break;
        case eEarthTheme::HistoryEarth: ratio = pad ? padMaxToMinFOVRatio_History : phoneMaxToMinFOVRatio_History; break;
        default: ratio = pad ? padMaxToMinFOVRatio_Primordial : phoneMaxToMinFOVRatio_Primordial; break;
    }
    MinFOV = ratio * MaxFOV;
}

// Finds the angle that fits the globe plus a margin. In portrait the width is the tight side,
// hence the division by the aspect: at 0.5, h = 1.15 * 0.5 / 0.5 = 1.15 and d = 1.7, about 68
// degrees. Otherwise the height decides and d runs out to the side edge of the view: at 4:3, h =
// 0.95 and d is about 2.12, giving roughly 48 degrees.
float ZelCameraController::CalculateCameraMaxFOV(float aspectRatio, float distance, float radius) const {
    float h = 0, d = 0;
    if (aspectRatio < 1) {
        h = (1 + kMarginToRadiusRatio_phone) * radius / aspectRatio;
        d = distance;
    } else {
        h = (1 + kMarginToRadiusRatio_pad) * radius;
        d = std::sqrt(distance * distance + (h * aspectRatio) * (h * aspectRatio));
    }
    return 2.0f * std::atan2(h, d) * math::kRad2Deg;
}

void ZelCameraController::UpdateOnThemeChangeBegan(eEarthTheme newTheme) {
    UpdateFovRange(newTheme);
    // The level stays, but MinFOV may have changed, so the field of view has to be worked out
    // again.
    CameraZoom(0);
}

void ZelCameraController::UpdateOnGameSceneStarted() {
    // The old level of -1 lies outside the range CameraZoom keeps to, so listeners can tell this
    // first call from a real change.
    if (onZoomLevelChanged.HasListeners()) onZoomLevelChanged.Invoke(0.0f, -1.0f);
}

}  // namespace zel
