/*
 * Turns and scales a model from pointer input, frame by frame. OnCreated measures the model before
 * calling the owner's hook; OnFrame then reads input, applies part of the outstanding motion and
 * lets auto-rotation add its share. Drags and pinches are not applied directly: a drag piles up in
 * a pending delta and a pinch sets a target multiplier, and both are smoothed out over later
 * frames. Owners steer this through the virtual operations and follow it through the events.
 */
#include "interaction/ZelTurnTableInteractionBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/LayerMask.h"
#include "frame/ZelExtensions.h"
#include "frame/ZelUtils.h"
#include "interaction/ZelInputManager.h"

namespace zel {

using namespace engine;

namespace {
bool DesktopPointer() { return ZelUtils::IsWin10OrEditor(); }
}  // namespace

// The hook runs last, so an override can already read the bounds, angles and scale. The scale
// stored here is the base of later multipliers and must be taken before a pinch changes it.
void ZelTurnTableInteractionBase::OnCreated() {
    Transform& t = GetTransform();
    modelBounds_ = transformExtensions::getTotalMeshBounds(t);
    modelCenter_ = modelBounds_.center;
    initialLocalEulerAngles_ = t.LocalEulerAngles();
    originalLocalScale_ = t.LocalScale();
    kUILayer_ = LayerMask::NameToLayer("UI");
    OnCreatedHook();
}

void ZelTurnTableInteractionBase::OnFrame() {
    UpdateTouchInput();
    UpdateAutoRotate();
}

// The owner is asked on each call, so a changed setting takes effect at the next use.
const ZelTurnTableInteractionSetting& ZelTurnTableInteractionBase::Setting() {
    static const ZelTurnTableInteractionSetting kDefaults;
    const ZelTurnTableInteractionSetting* setting = GetInteractionSetting();
    return setting ? *setting : kDefaults;
}

float ZelTurnTableInteractionBase::currentLocalScaleMultiplier() const {
    // A model made at zero scale has no multiplier to speak of; it reads as 1.
    if (originalLocalScale_.x == 0) return 1.0f;
    // The x axis stands for the whole scale, since pinches scale the axes together: an original x
    // of 2 and a current x of 3 read as 1.5.
    return GetTransform().LocalScale().x / originalLocalScale_.x;
}

void ZelTurnTableInteractionBase::RotateAroundY(float delta) {
    GetTransform().Rotate(math::Up(), -Setting().horizontalRotateSpeed * delta, Space::Self);
}

void ZelTurnTableInteractionBase::RotateAroundX(float delta) {
    GetTransform().Rotate(math::Right(), Setting().verticalRotateSpeed * delta, Space::World);
}

void ZelTurnTableInteractionBase::UpdateTouchInput() {
    const float dt = Time::DeltaTime();
    if (ZelInputManager::HasValidSingleTouch()) {
        const Vec2 pointer = ZelInputManager::PointerPosition();
        if (ZelInputManager::HasSingleTouchBegan()) {
            if (CanTouchBegin(pointer)) {
                rotationStarted_ = true;
                // The glide of an earlier rotation is dropped.
                pendingRotationLagDelta_ = Vec2(0);
                // Ended goes out before started. The manager stamps the time on an end and
                // suspends auto-rotation on a start; the other order would leave auto-rotation
                // free to resume under the finger.
                onRotationEndedEvent.Invoke(this);
                springDamperRotationVelocity_ = Vec2(0);
                touchPrevPos_ = pointer;
                onRotationStartedEvent.Invoke(this);
            }
        } else if (ZelInputManager::HasSingleTouchDown() && rotationStarted_) {
            pendingRotationLagDelta_ += pointer - touchPrevPos_;
            touchPrevPos_ = pointer;
            onRotationMovedEvent.Invoke(this);
        }
        if (ZelInputManager::HasSingleTouchEnded()) {
            // A touch that never moved has no glide to run out; its rotation ends with the
            // finger, or the owner would wait for an end that never comes (auto-rotation).
            if (rotationStarted_ && pendingRotationLagDelta_ == Vec2(0)) onRotationEndedEvent.Invoke(this);
            rotationStarted_ = false;
        }
    }

    if (pendingRotationLagDelta_ != Vec2(0)) {
        const ZelTurnTableInteractionSetting& s = Setting();
        // The model turns by what the damping takes off the pending delta: if x falls from 10 to
        // 7, it turns by 3 and 7 stays for later frames. Below a squared length of 0.1 the whole
        // remainder is applied at once, so the glide ends instead of creeping on.
        Vec2 next = math::SmoothDamp(pendingRotationLagDelta_, Vec2(0), springDamperRotationVelocity_, s.rotationLagTime, dt);
        if (glm::dot(next, next) < 0.1f) next = Vec2(0);
        RotateAroundY(pendingRotationLagDelta_.x - next.x);
        RotateAroundX(pendingRotationLagDelta_.y - next.y);
        pendingRotationLagDelta_ = next;
        if (pendingRotationLagDelta_ == Vec2(0)) onRotationEndedEvent.Invoke(this);
    }

    // A pinch cancels the rotation before its own started event can go out, so the two gestures do
    // not drive the model together.
    if (HasValidMultiTouch()) {
        rotationStarted_ = false;
        pendingRotationLagDelta_ = Vec2(0);
        onRotationEndedEvent.Invoke(this);
        UpdateMultiTouchParameters();
        UpdateMultiTouchPinch();
    } else {
        ResetMultiTouchParameters();
    }

    if (targetLocalScaleMultiplier_ > 0) {
        const float current = currentLocalScaleMultiplier();
        // The target stays set after the scale settles; this test keeps the ended event from
        // repeating every frame.
        if (!math::Approximately(current, targetLocalScaleMultiplier_)) {
            Transform& t = GetTransform();
            if (std::abs(current - targetLocalScaleMultiplier_) > 0.001f) {
                const float m = math::SmoothDamp(current, targetLocalScaleMultiplier_, springDamperFOVSpeed_, Setting().zoomLagTime, dt);
                t.SetLocalScale(originalLocalScale_ * m);
            } else {
                // The pinch ends when the scale has settled, not when the fingers lift.
                t.SetLocalScale(originalLocalScale_ * targetLocalScaleMultiplier_);
                springDamperFOVSpeed_ = 0;
                onPinchEndedEvent.Invoke(this);
            }
        }
    }
}

bool ZelTurnTableInteractionBase::HasValidMultiTouch() const {
    if (Input::TouchCount() == 2) return true;
    if (!DesktopPointer()) return false;
    // The release frame counts too, so that UpdateMultiTouchParameters gets to see the button go
    // up.
    const bool right = Input::GetMouseButtonDown(1) || Input::GetMouseButton(1) || Input::GetMouseButtonUp(1);
    const bool left = Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
    return right && !left;
}

void ZelTurnTableInteractionBase::UpdateMultiTouchParameters() {
    if (DesktopPointer() && Input::TouchCount() != 2) {
        currentRMBPosition_ = Input::MousePosition();
        if (Input::GetMouseButtonDown(1)) {
            if (CanTouchBegin(currentRMBPosition_)) {
                pinchDistanceDelta_ = 0;
                pinchStarted_ = true;
                onPinchStartedEvent.Invoke(this);
            }
        } else if (Input::GetMouseButton(1) && pinchStarted_) {
            // Horizontal travel since the last frame acts as the pinch distance. A press that
            // CanTouchBegin refused leaves pinchStarted_ false, so its drag has no effect.
            pinchDistanceDelta_ = currentRMBPosition_.x - lastRMBPosition_.x;
        } else if (Input::GetMouseButtonUp(1)) {
            pinchDistanceDelta_ = 0;
            pinchStarted_ = false;
        }
        lastRMBPosition_ = currentRMBPosition_;
        return;
    }
    const Touch a = Input::GetTouch(0);
    const Touch b = Input::GetTouch(1);
    // The start is judged once per gesture; ResetMultiTouchParameters arms the check again when
    // the gesture is over.
    if (canCheckPinchStart_) {
        pinchStarted_ = CanTouchBegin(a.position) && CanTouchBegin(b.position);
        if (pinchStarted_) onPinchStartedEvent.Invoke(this);
        canCheckPinchStart_ = false;
    }
    if (pinchStarted_) {
        const float now = glm::distance(a.position, b.position);
        // Subtracting the deltas gives the previous positions: fingers now at x 100 and 300, come
        // from 110 and 290, give 200 - 180 = 20.
        const float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        pinchDistanceDelta_ = now - before;
    }
}

void ZelTurnTableInteractionBase::UpdateMultiTouchPinch() {
    if (pinchDistanceDelta_ == 0) return;
    const ZelTurnTableInteractionSetting& s = Setting();
    // With the default settings, 5 pixels from a multiplier of 1 aim at 1.5, while 20 pixels would
    // give 3 and are held at 2. The minimum must not exceed the maximum, as std::clamp requires.
    targetLocalScaleMultiplier_ = std::clamp(currentLocalScaleMultiplier() + pinchDistanceDelta_ * s.zoomSpeed, s.localScaleMultiplierMin,
                                             s.localScaleMultiplierMax);
    onPinchMovedEvent.Invoke(this);
}

void ZelTurnTableInteractionBase::ResetMultiTouchParameters() {
    pinchDistanceDelta_ = 0;
    pinchStarted_ = false;
    canCheckPinchStart_ = true;
    currentRMBPosition_ = Vec2(0);
    lastRMBPosition_ = Vec2(0);
}

void ZelTurnTableInteractionBase::UpdateAutoRotate() {
    if (!CanAutoRotate()) return;
    const ZelTurnTableAutoRotateSetting* setting = GetAutoRotateSetting();
    const float speed = setting ? setting->autoRotateSpeed : 0.0f;
    // The step is scaled by frame time, so the speed does not depend on the frame rate: 6 degrees
    // per second over 0.02 seconds is 0.12 degrees.
    GetTransform().Rotate(math::Up(), speed * Time::DeltaTime(), Space::Self);
}

}  // namespace zel
