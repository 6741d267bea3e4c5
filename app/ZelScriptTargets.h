#pragma once
// Where the scripted taps of headless runs land that follow the screens: a part of the window on
// top, and a choice of the quiz question on show (the right one, or a wrong one) with the confirm
// button. Screen pixels, origin bottom-left.

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace zel::app {

class ScriptTargets {
public:
    // The middle of the shown part at `path` (template ids) under the window on top of a screen
    // frame; none when no shown part is there.
    static std::optional<engine::Vec2> PartOfTopWindow(const std::string& path);

    struct QuizAnswer {
        engine::Vec2 choice{0};
        engine::Vec2 confirm{0};
    };
    // The right (or the first wrong) choice of the question the shown match window asks.
    static std::optional<QuizAnswer> QuizChoice(bool right);
};

}  // namespace zel::app
