#pragma once
// Turning and scaling a model shown on a turntable: one finger turns it with a short trailing
// glide, two fingers (or a right-button drag on the desktop) scale it between a minimum and a
// maximum, and after a pause it may turn by itself. The owner of the scene supplies the camera,
// the settings and the permissions through the virtual operations.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Bounds.h"
#include "frame/ZelSignals.h"

namespace zel::engine {
class Camera;
}

namespace zel {

struct ZelTurnTableInteractionSetting {
    // Seconds the model trails the finger.
    float rotationLagTime = 0.1f;
    // Degrees per pixel of pointer movement.
    float horizontalRotateSpeed = 0.5f;
    float verticalRotateSpeed = 0.1f;
    // Scale multiplier per pixel of pinch.
    float zoomSpeed = 0.1f;
    float localScaleMultiplierMin = 0.3f;
    float localScaleMultiplierMax = 2.0f;
    float zoomLagTime = 0.1f;
};

struct ZelTurnTableAutoRotateSetting {
    float timeToAutoRotateAfterInteraction = 1.0f;
    // Degrees per second.
    float autoRotateSpeed = 6.0f;
};

struct ZelTurnTableEntranceAnimationSetting {
    float animationStartingFOV = 130.0f;
    float animationTargetFOV = 40.7f;
    float entranceAnimationDuration = 1.0f;
    // Degrees the model turns into place.
    float entranceAnimationRotation = 60.0f;
    // Seconds after the animation starts before touches count.
    float timeToAllowInteraction = 1.0f;
};

class ZelTurnTableInteractionBase : public engine::Component {
public:
    OnTurnTableInteractionRotationStarted onRotationStartedEvent;
    OnTurnTableInteractionRotationEnded onRotationEndedEvent;
    OnTurnTableInteractionRotationMoved onRotationMovedEvent;
    OnTurnTableInteractionPinchStarted onPinchStartedEvent;
    OnTurnTableInteractionPinchEnded onPinchEndedEvent;
    OnTurnTableInteractionPinchMoved onPinchMovedEvent;

    void OnCreated() override;
    void OnFrame() override;

    // Measured at creation.
    engine::Vec3 modelCenter() const { return modelCenter_; }
    const engine::Bounds& modelBounds() const { return modelBounds_; }
    engine::Vec3 initialLocalEulerAngles() const { return initialLocalEulerAngles_; }
    engine::Vec3 originalLocalScale() const { return originalLocalScale_; }
    // Current scale x over the scale at creation.
    float currentLocalScaleMultiplier() const;
    // The scale a pinch is heading for; negative while no pinch has set one.
    float targetLocalScaleMultiplier() const { return targetLocalScaleMultiplier_; }
    bool rotationStarted() const { return rotationStarted_; }
    bool pinchStarted() const { return pinchStarted_; }

    // The owner's part, with the base behaviour.
    virtual void OnCreatedHook() {}
    virtual engine::Camera* GetTurnTableCamera() { return nullptr; }
    virtual const ZelTurnTableInteractionSetting* GetInteractionSetting() { return nullptr; }
    virtual const ZelTurnTableAutoRotateSetting* GetAutoRotateSetting() { return nullptr; }
    virtual bool CanAutoRotate() { return false; }
    virtual bool CanTouchBegin(engine::Vec2 /*screenPoint*/) { return true; }
    // About the model's own up axis by -horizontalRotateSpeed x delta degrees.
    virtual void RotateAroundY(float delta);
    // About the world's right axis by verticalRotateSpeed x delta degrees.
    virtual void RotateAroundX(float delta);

protected:
    // The owner's setting, or the defaults while it has none.
    const ZelTurnTableInteractionSetting& Setting();
    // The number of the layer named "UI" (-1 when there is none).
    int kUILayer() const { return kUILayer_; }

private:
    void UpdateTouchInput();
    void UpdateAutoRotate();
    bool HasValidMultiTouch() const;
    void UpdateMultiTouchParameters();
    void UpdateMultiTouchPinch();
    void ResetMultiTouchParameters();

    engine::Vec2 touchPrevPos_{0};
    engine::Vec2 springDamperRotationVelocity_{0};
    engine::Vec2 pendingRotationLagDelta_{0};
    engine::Vec2 currentRMBPosition_{0};
    engine::Vec2 lastRMBPosition_{0};
    float pinchDistanceDelta_ = 0;
    float targetLocalScaleMultiplier_ = -1;
    float springDamperFOVSpeed_ = 0;
    engine::Vec3 modelCenter_{0};
    engine::Bounds modelBounds_;
    engine::Vec3 initialLocalEulerAngles_{0};
    bool rotationStarted_ = false;
    bool pinchStarted_ = false;
    bool canCheckPinchStart_ = true;
    int kUILayer_ = -1;
    engine::Vec3 originalLocalScale_{1};
};

}  // namespace zel
