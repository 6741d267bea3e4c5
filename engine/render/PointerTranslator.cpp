/*
 * Gathers mouse, wheel and key events between frames and hands them out as one FrameInput per
 * NextFrame call. The event methods store state and flip y through ToScreen; NextFrame turns that
 * state into touches, empties the one-frame sets and keeps the held ones. One gesture supplies the
 * touches of a frame: a right-button pinch goes before a wheel pinch, and that before a
 * left-button drag.
 */
#include "engine/render/PointerTranslator.h"

#include <algorithm>
#include <cmath>

namespace zel::engine {

void PointerTranslator::MouseDown(int button, Vec2 windowPosition) {
    const Vec2 p = ToScreen(windowPosition);
    mouse_ = p;
    down_.insert(button);
    held_.insert(button);
    if (button == 0 && !drag_.active) {
        drag_ = Finger{true, true, false, p, p};
    } else if (button == 1 && !pinching_) {
        // The press point stays the centre for the whole pinch; later moves change pinchY_ alone,
        // and NextFrame derives the spread from it.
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
    // Once released, the finger stays where the button came up, whatever the mouse does before the
    // next frame.
    if (drag_.active && !drag_.ended) drag_.position = p;
    if (pinching_ && !pinchEnded_) pinchY_ = p.y;
}

void PointerTranslator::Wheel(float steps, Vec2 windowPosition) {
    if (steps == 0) return;
    // The raw steps are reported as mouseScroll as well as driving the pinch below.
    scroll_.y += steps;
    const float spread = steps * kWheelNotchSpread;
    if (wheel_.active) {
        // Notches in a row carry the pinch on.
        wheel_.remaining += spread;
        wheel_.ending = false;
        return;
    }
    BeginWheelPinch(ToScreen(windowPosition), spread);
}

// Places two fingers level with the pointer and half the distance to either side. A notch out
// (-112) starts them 120 + 112 = 232 pixels apart, so they end at the resting 120; a notch in
// starts at 120.
void PointerTranslator::BeginWheelPinch(Vec2 centre, float spread) {
    wheel_ = WheelPinch{};
    wheel_.active = wheel_.began = true;
    wheel_.remaining = spread;
    // Fingers that close start far enough apart to close all the way.
    wheel_.distance = kPinchSpread + std::max(0.0f, -spread);
    wheel_.first = centre - Vec2(wheel_.distance * 0.5f, 0);
}

// Reports one phase of the wheel pinch per frame: the start, then the eased moves, then the end,
// which also switches the pinch off.
void PointerTranslator::StepWheelPinch(FrameInput& input) {
    constexpr float kClosest = 8.0f;
    TouchPhase phase = TouchPhase::Moved;
    if (wheel_.began) {
        phase = TouchPhase::Began;
        wheel_.began = false;
    } else if (wheel_.ending) {
        phase = TouchPhase::Ended;
        wheel_.active = false;
    } else {
        float step = wheel_.remaining * kWheelEase;
        // The clamp stops small steps from overshooting. One notch of 112 moves by about 33.6,
        // 23.5, 16.5, 11.5, 8.1, 8, 8 and a last 2.8.
        if (std::abs(step) < kWheelMinStep) step = std::clamp(wheel_.remaining, -kWheelMinStep, kWheelMinStep);
        const float distance = std::max(kClosest, wheel_.distance + step);
        // Measured after the floor of kClosest, so spread the fingers could not cover stays in
        // remaining.
        const float moved = distance - wheel_.distance;
        wheel_.distance = distance;
        wheel_.remaining -= moved;
        // Done, or fingers that touch: a pinch that cannot close further ends here.
        if (std::abs(wheel_.remaining) < 0.01f || std::abs(moved) < 1e-4f) wheel_.ending = true;
    }
    const Vec2 at[2] = {wheel_.first, wheel_.first + Vec2(wheel_.distance, 0)};
    for (int i = 0; i < 2; ++i) {
        Touch t;
        t.fingerId = i;
        t.position = at[i];
        t.deltaPosition = phase == TouchPhase::Began ? Vec2(0) : at[i] - wheelLast_[i];
        t.phase = phase == TouchPhase::Moved && t.deltaPosition == Vec2(0) ? TouchPhase::Stationary : phase;
        wheelLast_[i] = at[i];
        input.touches.push_back(t);
    }
    // What fingers that met left undone comes as a pinch of its own.
    if (!wheel_.active && std::abs(wheel_.remaining) >= 0.01f)
        BeginWheelPinch(wheel_.first + Vec2(wheel_.distance * 0.5f, 0), wheel_.remaining);
}

void PointerTranslator::Key(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    if (down) {
        // A second down of a key already held is not a new press.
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
    // A moved-from set has no specified content, so each is emptied explicitly.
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
        // Dragging up 40 pixels gives a half of 60 + 20 = 80, so the fingers stand 160 apart
        // instead of 120. The floor of 4 keeps them from crossing on a long drag down.
        const float half = std::max(4.0f, kPinchSpread * 0.5f + (pinchY_ - pinchStartY_) * 0.5f);
        const Vec2 a = pinchCentre_ - Vec2(half, 0), b = pinchCentre_ + Vec2(half, 0);
        const TouchPhase phase = pinchBegan_ ? TouchPhase::Began : pinchEnded_ ? TouchPhase::Ended : TouchPhase::Moved;
        input.touches.push_back(touch(0, a, pinchLast_[0], phase));
        input.touches.push_back(touch(1, b, pinchLast_[1], phase));
        pinchLast_[0] = a;
        pinchLast_[1] = b;
        pinchBegan_ = false;
        if (pinchEnded_) pinching_ = false;
    } else if (wheel_.active) {
        StepWheelPinch(input);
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
