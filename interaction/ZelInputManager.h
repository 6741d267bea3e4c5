#pragma once
// The scene-wide input service: whether one finger began, is held or ended, the Android back key,
// and swipes with four events.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSingleton.h"

namespace zel {

struct ZelGestureParameters {
    float kMaxSwipeTime = 0.4f;
    // In screen widths.
    float kMinSwipeDistancePhone = 0.17f;
    float kMinSwipeDistancePad = 0.1f;
    bool swipedRight = false, swipedLeft = false, swipedUp = false, swipedDown = false;
    // The squares of the default distances, fixed when the record is made.
    float kMinSwipeDistancePadSqrt = 0.1f * 0.1f;
    float kMinSwipeDistancePhoneSqrt = 0.17f * 0.17f;
    engine::Vec2 startPos{0};
    float startTime = 0;
    engine::Vec2 swipe{0};

    bool isPad();
    float kMinSwipeDistanceSqrt() { return isPad() ? kMinSwipeDistancePadSqrt : kMinSwipeDistancePhoneSqrt; }

private:
    bool isPad_ = false;
    bool hasCheckedIsPad_ = false;
};

class ZelInputManager : public ZelManagerBase, public ZelSingleton<ZelInputManager> {
public:
    // (start screen point, end screen point).
    struct ZelSwipeLeft final : engine::Event<engine::Vec2, engine::Vec2> {};
    struct ZelSwipeRight final : engine::Event<engine::Vec2, engine::Vec2> {};
    struct ZelSwipeUp final : engine::Event<engine::Vec2, engine::Vec2> {};
    struct ZelSwipeDown final : engine::Event<engine::Vec2, engine::Vec2> {};

    ZelGestureParameters gestureParams;
    ZelSwipeLeft swipeLeftEvent;
    ZelSwipeRight swipeRightEvent;
    ZelSwipeUp swipeUpEvent;
    ZelSwipeDown swipeDownEvent;

    static bool HasValidSingleTouch();
    static bool HasSingleTouchBegan();
    static bool HasSingleTouchDown();
    static bool HasSingleTouchEnded();
    // The pointer: the first touch on devices, the mouse on the desktop.
    static engine::Vec2 PointerPosition();

    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void UpdatePlatformSpecificInput();
    void UpdateTouchInput();
};

}  // namespace zel
