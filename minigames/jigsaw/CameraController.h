#pragma once
// The jigsaw camera: the player pans within limits, pinches to zoom and double-taps to zoom in on a
// point. The game controller switches it off while a piece is held.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Camera.h"

namespace Tessellor {

class CameraController : public zel::engine::Component {
public:
    // A double-tap zoom never makes the view smaller than this (half its height in world units).
    static constexpr float kMinOrthographicSize = 0.5f;

    zel::engine::WeakRef<zel::engine::Camera> controlledCamera;
    float zoomSpeed = 1.0f;
    // Largest zoom-out (x) and zoom-in (y) added to the initial orthographic size.
    zel::engine::Vec2 zoomLimits{3, -3};
    bool doubleClickZooming = true;
    bool disableZooming = false;
    // Largest offset from the initial position in x and y.
    zel::engine::Vec2 panLimits{10, 8};
    bool disablePanning = false;
    zel::engine::Transform* cameraTransform = nullptr;
    float initialZoom = 5.0f;
    zel::engine::Vec3 initialPosition{0, 0, -10};
    zel::engine::Vec3 deltaPosition{0};
    // (0, 0, 1) stands for none.
    zel::engine::Vec3 oldPointerPosition{0, 0, 1};
    float doubleClickMaxDelay = 0.3f;
    // Game time until which a second release counts as a double click.
    float doubleClickDelay = -1.0f;
    // The pointer is held for panning.
    bool inMovement = false;

    void OnStarted() override { ReInit(); }
    void OnLateFrame() override;
    void OnDisabled() override { pressSeen_ = false; }

    // Finds the camera, moves it to (0, 0, -10) and takes its size and position as the initial ones.
    void ReInit();
    void ReturnCamera(bool resetZoom);
    bool IsCameraMoved() const { return inMovement; }
    void SetInitialZoom(float zoom) { initialZoom = zoom; }
    void SetInitialPosition(zel::engine::Vec3 position) { initialPosition = position; }

private:
    zel::engine::Vec3 PointerWorld(const zel::engine::Camera& camera) const;
    zel::engine::Vec3 ClampToPanLimits(zel::engine::Vec3 p) const;
    float MinimumSize() const;
    // The press of the pointer was seen while the controller ran: only such a press ends in a
    // click. The controller is off while a piece is held, so dropping a piece is no click.
    bool pressSeen_ = false;
};

}  // namespace Tessellor
