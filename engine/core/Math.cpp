/*
 * Builds and reads back rotations, and supplies the vector and scalar helpers that go with them.
 * Euler composes three AngleAxis turns, and ToEuler undoes exactly that product, so the two must
 * change together. Degenerate input mostly falls back to a fixed result, such as the identity, a
 * zero vector or a zero angle. The functions keep no state; SmoothDamp leaves its velocity with
 * the caller.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zel::engine::math {

Quat AngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return Identity();
    axis /= len;
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return Quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}

Quat Euler(Vec3 degrees) {
    Quat qx = AngleAxis(degrees.x, Right());
    Quat qy = AngleAxis(degrees.y, Up());
    Quat qz = AngleAxis(degrees.z, Forward());
    return qy * qx * qz;
}

namespace {
// The remainder keeps the sign of its input, so -30 comes back as -30 and becomes 330. The second
// test matters for a tiny negative remainder: adding 360 rounds it to exactly 360, which must read
// as 0.
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 ToEuler(Quat q) {
    // M = Ry * Rx * Rz; read the angles back from its entries (row, column).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes a matrix by column first, so the swap lets the code below use (row, column).
    auto at = [&](int row, int col) { return m[col][row]; };
    // In this product entry (1, 2) is -sin(x). Rounding can push it just past 1, where asin would
    // give NaN, hence the clamp.
    float sx = -at(1, 2);
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Both atan2 calls rely on cos(x) as a common factor, which fades out near x = 90 or -90.
    // There y and z turn about the same line, so z is fixed at 0 and y takes the whole turn: (90,
    // 30, 10) reads back as about (90, 20, 0).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        z = 0;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalize(forward);
    if (f == Vec3(0)) return Identity();
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up hint parallel to forward: pick any perpendicular right vector.
        r = glm::cross(std::abs(f.y) < 0.9f ? Up() : Right(), f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u already has length 1. The caller's up is only a
    // hint and is replaced by this one.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(Quat a, Quat b, float t, bool shortest) {
    // q and -q are the same rotation, so flipping b changes the path taken but not the end
    // reached.
    if (shortest && glm::dot(a, b) < 0) b = -b;
    Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(r);
}

Vec3 Rotate(Quat q, Vec3 v) { return q * v; }

Vec3 Normalize(Vec3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}

Vec2 Normalize(Vec2 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec2(0);
}

float Angle(Vec3 a, Vec3 b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0;
    // Rounding can leave the cosine of parallel vectors slightly above 1, which acos would turn
    // into NaN.
    float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float SignedAngle(Vec3 a, Vec3 b, Vec3 axis) {
    float angle = Angle(a, b);
    return glm::dot(axis, glm::cross(a, b)) < 0 ? -angle : angle;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    float sq = glm::dot(normal, normal);
    if (sq < std::numeric_limits<float>::epsilon()) return v;
    // Dividing by the squared length lets the normal have a length other than 1: (1, 2, 3) with
    // normal (0, 2, 0) gives (1, 0, 3).
    return v - normal * (glm::dot(v, normal) / sq);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the inputs: near 1000 it is about 0.001, while 0 and 1e-7 count as
    // different. The tiny floor lets 0 equal 0 under the strict comparison.
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Also works for a falling range: a = 10, b = 0, v = 2.5 gives 0.75.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// floor rather than truncation keeps negative input in range: t = -1 with length 3 gives 2.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(1e-4f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // The polynomial approximates exp(x), so e is close to exp(-x) and stays between 0 and 1 for
    // any step of zero or more.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Both sides agree when the step has crossed the target; it then stops there with no velocity
    // left to carry it past.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// Each axis is smoothed on its own, so one may settle on its target while another still moves.
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime)};
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

}  // namespace zel::engine::math
