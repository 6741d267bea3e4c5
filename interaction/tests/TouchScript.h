#pragma once
// Scripted touches for the interaction tests: frames of one or two fingers, and a drag stepped
// through whatever steps a test's engine.

#include "engine/core/Input.h"

namespace zel::testing {

inline engine::FrameInput Finger(engine::Vec2 at, engine::Vec2 delta, engine::TouchPhase phase) {
    engine::FrameInput input;
    input.touches.push_back({0, at, delta, phase, 1});
    input.mousePosition = at;
    return input;
}

inline engine::FrameInput TwoFingers(engine::Vec2 a, engine::Vec2 b, engine::Vec2 da, engine::Vec2 db, engine::TouchPhase phase) {
    engine::FrameInput input;
    input.touches.push_back({0, a, da, phase, 1});
    input.touches.push_back({1, b, db, phase, 1});
    input.mousePosition = a;
    return input;
}

// A one-finger drag from `from` by `delta` per frame for `frames` frames, released unless asked
// not to; `step` runs one frame with the input it is given. Returns where the finger ends.
template <class StepFn>
engine::Vec2 ScriptedDrag(StepFn&& step, engine::Vec2 from, engine::Vec2 delta, int frames, bool release = true) {
    engine::Vec2 at = from;
    step(Finger(at, {0, 0}, engine::TouchPhase::Began));
    for (int i = 0; i < frames; ++i) {
        at += delta;
        step(Finger(at, delta, engine::TouchPhase::Moved));
    }
    if (release) step(Finger(at, {0, 0}, engine::TouchPhase::Ended));
    return at;
}

}  // namespace zel::testing
