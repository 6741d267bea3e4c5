/*
 * Pans and zooms an orthographic camera from touch or mouse input. ReInit records a starting size
 * and position, and the pan and zoom limits are measured from these. Each late frame then handles
 * a one-pointer pan, a two-finger pinch and a double click, in that order, and finally clamps the
 * size. The pan compares world points under the pointer, so it depends on oldPointerPosition being
 * renewed whenever the camera or the gesture changes.
 */
#include "minigames/jigsaw/CameraController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tessellor {

using namespace zel::engine;

namespace {

bool PointerHeld() { return Input::TouchCount() > 0 || Input::GetMouseButton(0); }

bool PointerPressed() {
    for (const Touch& t : Input::Touches())
        if (t.phase == TouchPhase::Began) return true;
    return Input::GetMouseButtonDown(0);
}

bool PointerReleased() {
    for (const Touch& t : Input::Touches())
        if (t.phase == TouchPhase::Ended) return true;
    return Input::GetMouseButtonUp(0);
}

Vec2 PointerScreen() { return Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition(); }

}  // namespace

void CameraController::ReInit() {
    Camera* camera = GetGameObject().GetComponent<Camera>();
    if (!camera) {
        Log::Warning("There's no <i>camera</i> attached/assigned for <b>CameraController<b> component of " + GetGameObject().Name() +
                     ". We'll use first found Main Camera.");
        camera = Camera::Main();
    }
    if (!camera) {
        Log::Error("We can't find any camera in scene - please add it");
        return;
    }
    controlledCamera = camera;
    cameraTransform = &camera->GetTransform();
    // Moved before initialPosition is read, so the pan limits are centred on x and y 0. The size
    // is taken as it stands, so a caller that lays out the view must set it before ReInit.
    cameraTransform->SetPosition(Vec3(0, 0, -10));
    initialZoom = camera->orthographicSize;
    initialPosition = cameraTransform->Position();
    oldPointerPosition = Vec3(0, 0, 1);
    inMovement = false;
}

void CameraController::ReturnCamera(bool resetZoom) {
    Camera* camera = controlledCamera.Get();
    if (!camera) return;
    camera->GetTransform().SetPosition(initialPosition);
    if (resetZoom) camera->orthographicSize = initialZoom;
}

Vec3 CameraController::PointerWorld(const Camera& camera) const {
    const Vec2 screen = PointerScreen();
    return camera.ScreenToWorldPoint(Vec3(screen, 0));
}

Vec3 CameraController::ClampToPanLimits(Vec3 p) const {
    return Vec3(std::clamp(p.x, initialPosition.x - panLimits.x, initialPosition.x + panLimits.x),
                std::clamp(p.y, initialPosition.y - panLimits.y, initialPosition.y + panLimits.y), p.z);
}

// With the defaults, 5 + -3 gives 2; an initial zoom of 3 would give 0 and is raised to 0.5.
float CameraController::MinimumSize() const { return std::max(initialZoom + zoomLimits.y, kMinOrthographicSize); }

void CameraController::OnLateFrame() {
    Camera* camera = controlledCamera.Get();
    if (!camera) return;
    Transform& t = camera->GetTransform();
    const int touches = Input::TouchCount();
    if (PointerPressed()) pressSeen_ = true;

    if (!disablePanning && touches < 2) {
        inMovement = false;
        if (PointerPressed() || oldPointerPosition == Vec3(0, 0, 1)) oldPointerPosition = PointerWorld(*camera);
        if (PointerHeld()) {
            inMovement = true;
            deltaPosition = oldPointerPosition - PointerWorld(*camera);
            if (std::abs(deltaPosition.x) > 0.001f || std::abs(deltaPosition.y) > 0.001f) {
                const Vec3 p = t.Position();
                t.SetPosition(ClampToPanLimits(Vec3(p.x + deltaPosition.x, p.y + deltaPosition.y, p.z)));
                // Moving the camera changes the world point under a still pointer, so it is read
                // again; the old point would count the same movement twice.
                oldPointerPosition = PointerWorld(*camera);
            }
        }
    }

    if (!disableZooming && touches >= 2) {
        // Clears the pan's reference point, so when one finger stays down after a pinch the pan
        // starts from that finger without a jump.
        oldPointerPosition = Vec3(0, 0, 1);
        const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        const float now = glm::distance(a.position, b.position);
        const float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        // Fingers moving apart shrink the size and so zoom in: from 200 to 300 pixels at speed 1
        // changes it by -1.
        camera->orthographicSize += (before - now) * zoomSpeed / 100.0f;
    }

    // Evaluated before pressSeen_ is cleared on the next line, otherwise no release would count as
    // a click.
    const bool click = PointerReleased() && pressSeen_;
    if (PointerReleased()) pressSeen_ = false;
    if (doubleClickZooming && Time::TimeScale() > 0.0f && click) {
        const float nowTime = Time::GameTime();
        if (nowTime <= doubleClickDelay) {
            doubleClickDelay = -1.0f;
            if (camera->orthographicSize >= initialZoom) {
                const Vec3 p = PointerWorld(*camera);
                t.SetPosition(ClampToPanLimits(Vec3(p.x, p.y, t.Position().z)));
                camera->orthographicSize = MinimumSize();
            } else {
                camera->orthographicSize = initialZoom;
            }
        } else {
            // The first release only opens the window: at time 10.0 with a 0.3 delay it lasts
            // until 10.3, so a release at 10.2 zooms. That one resets the limit to -1, so a third
            // release starts a new pair.
            doubleClickDelay = nowTime + doubleClickMaxDelay;
        }
    }

    // The view never turns inside out: the smallest size stays positive.
    camera->orthographicSize = std::clamp(camera->orthographicSize, MinimumSize(), std::max(MinimumSize(), initialZoom + zoomLimits.x));
}

}  // namespace Tessellor
