#pragma once
// Small helpers on numbers, texts, characters and dates that every subsystem leans on.
// Texts are UTF-8; where a rule counts "characters" it counts 16-bit units as the app's
// text fields do, so a character outside the basic plane counts twice.

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/scene/Bounds.h"

#include "frame/ZelDateTime.h"

namespace zel {

class ZelMath {
public:
    // Maps value from [inMin, inMax] to [outMin, outMax] without clamping; each range gives its
    // maximum before its minimum.
    static float RemapFromRange(float value, float inMax, float inMin, float outMax, float outMin);
    // The angle brought into [0, 360).
    static float Clamp0360(float angle);
};

class stringExtensions {
public:
    // Cuts the text to a width budget: ASCII letters and digits weigh 0.5, every other 16-bit
    // unit 1. Once the running weight reaches budget - 1 with at least 3 units left (counting
    // the current one), the text so far followed by "…"; otherwise the whole text. The cut
    // never falls inside a character: a pair of units stays whole.
    static std::string Truncate(std::string_view text, float budget);
    // Whether any character is a decimal digit of any script.
    static bool HasDigit(std::string_view text);
};

class charExtensions {
public:
    // 0-9, A-Z and a-z only.
    static bool IsAsciiAlphaNumeric(char32_t c);
};

class dateTimeExtensions {
public:
    // Whether now falls on the calendar day after date (times of day and zones play no part).
    static bool IsNextDayOf(ZelDateTime now, ZelDateTime date);
};

class behaviourExtensions {
public:
    // Runs the action once after `delay` seconds of game time (exactly 0: on the next frame), as
    // a routine of the component: it does not run when the component is destroyed or its object
    // deactivated first. Callers use 0 to move work out of a native or signal callback.
    static zel::engine::RoutineHandle DelayedExecute(zel::engine::Component& component, float delay,
                                                     std::function<void()> action);
};

class transformExtensions {
public:
    // The names from the root down to the transform, joined by "/".
    static std::string getFullHierarchyName(const zel::engine::Transform& transform);
    // The world box around every active renderer on the transform and below it, grown from an
    // empty box at the mean of their centres. Without renderers: an empty box at the origin for a
    // transform without children, else at the transform's position.
    static zel::engine::Bounds getTotalMeshBounds(const zel::engine::Transform& transform);
};

// A reference object holding one vector.
class Vector3Wrapper {
public:
    explicit Vector3Wrapper(glm::vec3 v) : vector(v) {}
    glm::vec3 vector;
};

}  // namespace zel
