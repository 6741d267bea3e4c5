#pragma once
// Turns desktop mouse and key events into the frame input a phone would give: a left-button drag
// is one finger, a right-button drag is a two-finger pinch about the press point (dragging up
// spreads the fingers), a wheel step (or Ctrl+wheel) is a short pinch over the next frames, and
// Escape is the back key. Positions arrive in window pixels with y down and leave in screen
// pixels with the origin at the bottom-left.

#include <deque>
#include <optional>

#include "engine/core/Input.h"

namespace zel::engine {

class PointerTranslator {
public:
    // Height of the drawable, to flip y.
    void SetScreenHeight(int height) { height_ = height; }

    void MouseDown(int button, Vec2 windowPosition);
    void MouseUp(int button, Vec2 windowPosition);
    void MouseMove(Vec2 windowPosition);
    // `steps` > 0 zooms in (fingers spread), < 0 out.
    void Wheel(float steps, Vec2 windowPosition);
    void Key(KeyCode key, bool down);

    // The input of the next frame; call once a frame.
    FrameInput NextFrame();

    // Finger distance of a pinch at rest and its change per wheel step, in pixels.
    static constexpr float kPinchSpread = 120.0f;
    static constexpr float kWheelStep = 0.12f;

private:
    Vec2 ToScreen(Vec2 windowPosition) const { return {windowPosition.x, static_cast<float>(height_) - windowPosition.y}; }

    struct Finger {
        bool active = false;
        bool began = false;
        bool ended = false;
        Vec2 position{0};
        Vec2 lastReported{0};
    };
    // Pinch frames queued by the wheel: half distance of the fingers per frame about a centre.
    struct PinchFrame {
        Vec2 centre;
        float halfSpread;
        TouchPhase phase;
    };

    int height_ = 0;
    Vec2 mouse_{0};
    Finger drag_;
    // Right-button pinch: centre and the press's y.
    bool pinching_ = false, pinchBegan_ = false, pinchEnded_ = false;
    Vec2 pinchCentre_{0};
    float pinchStartY_ = 0, pinchY_ = 0;
    Vec2 pinchLast_[2]{};
    std::deque<PinchFrame> wheelPinch_;
    Vec2 wheelLast_[2]{};
    std::set<int> down_, held_, up_;
    std::set<KeyCode> keysDown_, keysHeld_, keysUp_;
    Vec2 scroll_{0};
};

}  // namespace zel::engine
