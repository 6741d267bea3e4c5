#include "engine/render/PointerTranslator.h"

#include <algorithm>

namespace zel::engine {

void PointerTranslator::MouseDown(int button, Vec2 windowPosition) {
    const Vec2 p = ToScreen(windowPosition);
    mouse_ = p;
    down_.insert(button);
    held_.insert(button);
    if (button == 0 && !drag_.active) {
        drag_ = Finger{true, true, false, p, p};
    } else if (button == 1 && !pinching_) {
        pinching_ = true;
        pinchBegan_ = true;
        pinchEnded_ = false;
        pinchCentre_ = p;
        pinchStartY_ = pinchY_ = p.y;
    }
}

void PointerTranslator::MouseUp(int button, Vec2 windowPosition) {
    const Vec2 p = ToScreen(windowPosition);
    mouse_ = p;
    up_.insert(button);
    held_.erase(button);
    if (button == 0 && drag_.active) {
        drag_.position = p;
        drag_.ended = true;
    } else if (button == 1 && pinching_) {
        pinchEnded_ = true;
    }
}

void PointerTranslator::MouseMove(Vec2 windowPosition) {
    const Vec2 p = ToScreen(windowPosition);
    mouse_ = p;
    if (drag_.active && !drag_.ended) drag_.position = p;
    if (pinching_ && !pinchEnded_) pinchY_ = p.y;
}

void PointerTranslator::Wheel(float steps, Vec2 windowPosition) {
    if (steps == 0) return;
    scroll_.y += steps;
    const Vec2 centre = ToScreen(windowPosition);
    const float half = kPinchSpread * 0.5f;
    if (wheelPinch_.empty()) {
        wheelPinch_.push_back({centre, half, TouchPhase::Began});
        wheelPinch_.push_back({centre, half * (1.0f + kWheelStep * steps), TouchPhase::Moved});
        wheelPinch_.push_back({centre, half * (1.0f + kWheelStep * steps), TouchPhase::Ended});
    } else {
        // A step while a pinch is queued carries it on from where it will be.
        PinchFrame last = wheelPinch_.back();
        wheelPinch_.pop_back();
        const float next = std::max(2.0f, last.halfSpread * (1.0f + kWheelStep * steps));
        wheelPinch_.push_back({last.centre, next, TouchPhase::Moved});
        wheelPinch_.push_back({last.centre, next, TouchPhase::Ended});
    }
}

void PointerTranslator::Key(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    if (down) {
        if (!keysHeld_.count(key)) keysDown_.insert(key);
        keysHeld_.insert(key);
    } else {
        keysHeld_.erase(key);
        keysUp_.insert(key);
    }
}

FrameInput PointerTranslator::NextFrame() {
    FrameInput input;
    input.mousePosition = mouse_;
    input.mouseDown = std::move(down_);
    input.mouseHeld = held_;
    input.mouseUp = std::move(up_);
    input.keysDown = std::move(keysDown_);
    input.keysHeld = keysHeld_;
    input.keysUp = std::move(keysUp_);
    input.mouseScroll = scroll_;
    down_.clear();
    up_.clear();
    keysDown_.clear();
    keysUp_.clear();
    scroll_ = Vec2(0);

    auto touch = [](int id, Vec2 position, Vec2 last, TouchPhase phase) {
        Touch t;
        t.fingerId = id;
        t.position = position;
        t.deltaPosition = phase == TouchPhase::Began ? Vec2(0) : position - last;
        if (phase == TouchPhase::Moved && t.deltaPosition == Vec2(0)) phase = TouchPhase::Stationary;
        t.phase = phase;
        return t;
    };

    if (pinching_) {
        const float half = std::max(4.0f, kPinchSpread * 0.5f + (pinchY_ - pinchStartY_) * 0.5f);
        const Vec2 a = pinchCentre_ - Vec2(half, 0), b = pinchCentre_ + Vec2(half, 0);
        const TouchPhase phase = pinchBegan_ ? TouchPhase::Began : pinchEnded_ ? TouchPhase::Ended : TouchPhase::Moved;
        input.touches.push_back(touch(0, a, pinchLast_[0], phase));
        input.touches.push_back(touch(1, b, pinchLast_[1], phase));
        pinchLast_[0] = a;
        pinchLast_[1] = b;
        pinchBegan_ = false;
        if (pinchEnded_) pinching_ = false;
    } else if (!wheelPinch_.empty()) {
        const PinchFrame f = wheelPinch_.front();
        wheelPinch_.pop_front();
        const Vec2 a = f.centre - Vec2(f.halfSpread, 0), b = f.centre + Vec2(f.halfSpread, 0);
        input.touches.push_back(touch(0, a, wheelLast_[0], f.phase));
        input.touches.push_back(touch(1, b, wheelLast_[1], f.phase));
        wheelLast_[0] = a;
        wheelLast_[1] = b;
    } else if (drag_.active) {
        const TouchPhase phase = drag_.began ? TouchPhase::Began : drag_.ended ? TouchPhase::Ended : TouchPhase::Moved;
        input.touches.push_back(touch(0, drag_.position, drag_.lastReported, phase));
        drag_.lastReported = drag_.position;
        drag_.began = false;
        if (drag_.ended) drag_.active = false;
    }
    return input;
}

}  // namespace zel::engine
