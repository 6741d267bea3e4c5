/*
 * A plain value, opaque black by default; channels are stored as given, without clamping, and
 * compared exactly.
 */
#pragma once
// An RGBA colour, each channel 0..1.

namespace zel::engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace zel::engine
