/*
 * Polls the pointer once per frame and turns a quick, long enough stroke into one of four swipe
 * events. The static queries hide whether the pointer is a mouse or a finger, and UpdateTouchInput
 * builds on them: it notes place and time at the start, then measures the stroke at the end. The
 * result stays in gestureParams until the next frame clears the flags.
 */
#include "interaction/ZelInputManager.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"

namespace zel {

using namespace engine;

namespace {

bool DesktopPointer() { return ZelUtils::IsWin10OrEditor(); }

// Covers the press, hold and release frames, so a right button in any of them rules out a single
// touch.
bool RightButtonActive() {
    return Input::GetMouseButtonDown(1) || Input::GetMouseButton(1) || Input::GetMouseButtonUp(1);
}

}  // namespace

bool ZelGestureParameters::isPad() {
    // The device kind is asked for once and then remembered.
    if (!hasCheckedIsPad_) {
        isPad_ = ZelUtils::IsPad();
        hasCheckedIsPad_ = true;
    }
    return isPad_;
}

bool ZelInputManager::HasValidSingleTouch() {
    if (DesktopPointer())
        return (Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) && !RightButtonActive();
    return Input::TouchCount() == 1;
}

bool ZelInputManager::HasSingleTouchBegan() {
    if (DesktopPointer()) return Input::GetMouseButtonDown(0);
    return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}

bool ZelInputManager::HasSingleTouchDown() {
    if (DesktopPointer()) return Input::GetMouseButton(0);
    if (Input::TouchCount() == 0) return false;
    const TouchPhase phase = Input::GetTouch(0).phase;
    return phase == TouchPhase::Stationary || phase == TouchPhase::Moved;
}

bool ZelInputManager::HasSingleTouchEnded() {
    if (DesktopPointer()) return Input::GetMouseButtonUp(0);
    return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended;
}

Vec2 ZelInputManager::PointerPosition() {
    // With no finger on the screen a device also falls through to the mouse position.
    if (!DesktopPointer() && Input::TouchCount() > 0) return Input::GetTouch(0).position;
    return Input::MousePosition();
}

void ZelInputManager::OnCreated() {
    // An instance that fails to claim the singleton skips the base set-up.
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
}

void ZelInputManager::OnDestroyed() {
    ReleaseSingleton(this);
    ZelManagerBase::OnDestroyed();
}

void ZelInputManager::OnFrame() {
    UpdatePlatformSpecificInput();
    UpdateTouchInput();
}

void ZelInputManager::UpdatePlatformSpecificInput() {
    if (Application::IsAndroid() && Input::GetKeyDown(KeyCode::Back)) Signals::Get<AndroidBackButtonTouchedSignal>().Dispatch();
}

void ZelInputManager::UpdateTouchInput() {
    auto& p = gestureParams;
    // Cleared before any early return, so a swipe flag lasts for one frame only.
    p.swipedRight = p.swipedLeft = p.swipedUp = p.swipedDown = false;
    // The release frame still counts as a valid touch; otherwise the end of a stroke would never
    // be seen below.
    if (!HasValidSingleTouch()) return;
    if (HasSingleTouchBegan()) {
        p.startPos = PointerPosition();
        p.startTime = Time::GameTime();
    }
    if (!HasSingleTouchEnded()) return;
    if (Time::GameTime() - p.startTime > p.kMaxSwipeTime) return;
    const Vec2 end = PointerPosition();
    const float width = static_cast<float>(Screen::Width() > 0 ? Screen::Width() : 1);
    // Both axes are divided by the width, so a distance means the same in either direction. On a
    // screen 1000 wide, 200 to the right gives 0.2; its square 0.04 exceeds the phone's 0.0289, so
    // it is a swipe.
    p.swipe = {(end.x - p.startPos.x) / width, (end.y - p.startPos.y) / width};
    if (glm::dot(p.swipe, p.swipe) < p.kMinSwipeDistanceSqrt()) return;
    // An exact diagonal counts as vertical.
    if (std::abs(p.swipe.x) > std::abs(p.swipe.y)) {
        if (p.swipe.x > 0) {
            p.swipedRight = true;
            swipeRightEvent.Invoke(p.startPos, end);
        } else {
            p.swipedLeft = true;
            swipeLeftEvent.Invoke(p.startPos, end);
        }
    } else if (p.swipe.y > 0) {
        p.swipedUp = true;
        swipeUpEvent.Invoke(p.startPos, end);
    } else {
        p.swipedDown = true;
        swipeDownEvent.Invoke(p.startPos, end);
    }
}

}  // namespace zel
