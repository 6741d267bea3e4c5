#pragma once
// Turns desktop mouse and key events into the frame input a phone would give: a left-button drag
// is one finger, a right-button drag is a two-finger pinch about the press point (dragging up
// spreads the fingers), a wheel notch (or Ctrl+wheel) is a pinch that eases out over the next
// frames (notches in a row carry the same pinch on), and
// Escape is the back key. Positions arrive in window pixels with y down and leave in screen
// pixels with the origin at the bottom-left.

#include <optional>
#include <set>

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

    // Finger distance of a pinch at rest, in pixels.
    static constexpr float kPinchSpread = 120.0f;
    // How far a wheel notch moves the fingers apart (in) or together (out), in pixels: a pinch of
    // about 1,700 pixels crosses a phone's whole zoom, so some 15 notches do.
    static constexpr float kWheelNotchSpread = 112.0f;
    // Each frame a wheel pinch moves by this share of what is left of it, at least kWheelMinStep
    // pixels, so a notch eases out over about eight frames.
    static constexpr float kWheelEase = 0.3f;
    static constexpr float kWheelMinStep = 8.0f;

private:
    Vec2 ToScreen(Vec2 windowPosition) const { return {windowPosition.x, static_cast<float>(height_) - windowPosition.y}; }

    struct Finger {
        bool active = false;
        bool began = false;
        bool ended = false;
        Vec2 position{0};
        Vec2 lastReported{0};
    };
    // The wheel's pinch: it begins with the fingers either side of the pointer; then the first
    // finger stays (the UI is asked about it) and the second moves. `remaining` is the spread
    // still to come.
    struct WheelPinch {
        bool active = false;
        bool began = false;
        bool ending = false;
        Vec2 first{0};
        float distance = 0;
        float remaining = 0;
    };
    void BeginWheelPinch(Vec2 centre, float spread);
    void StepWheelPinch(FrameInput& input);

    int height_ = 0;
    Vec2 mouse_{0};
    Finger drag_;
    // Right-button pinch: centre and the press's y.
    bool pinching_ = false, pinchBegan_ = false, pinchEnded_ = false;
    Vec2 pinchCentre_{0};
    float pinchStartY_ = 0, pinchY_ = 0;
    Vec2 pinchLast_[2]{};
    WheelPinch wheel_;
    Vec2 wheelLast_[2]{};
    std::set<int> down_, held_, up_;
    std::set<KeyCode> keysDown_, keysHeld_, keysUp_;
    Vec2 scroll_{0};
};

}  // namespace zel::engine
