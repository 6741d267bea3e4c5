#pragma once
// Vector and rotation helpers under the engine's conventions: left-handed, y up, the camera
// looking along +z, Euler angles in degrees applied z, then x, then y (q = qY * qX * qZ).

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zel::engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 57.29578f;

inline Vec3 Right() { return {1, 0, 0}; }
inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Forward() { return {0, 0, 1}; }
inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation of `degrees` about `axis`; a zero axis gives the identity.
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation from Euler angles in degrees (applied z, then x, then y).
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 ToEuler(Quat q);
// Rotation whose forward (+z) points along `forward` with `up` as the up hint.
Quat LookRotation(Vec3 forward, Vec3 up = Up());
// Normalised linear interpolation per component; `shortest` negates b when a.b < 0.
Quat Nlerp(Quat a, Quat b, float t, bool shortest = true);
Vec3 Rotate(Quat q, Vec3 v);

// Length <= 1e-5 gives the zero vector.
Vec3 Normalize(Vec3 v);
Vec2 Normalize(Vec2 v);
// Unsigned angle in degrees; 0 when either vector is (near) zero.
float Angle(Vec3 a, Vec3 b);
// Angle(a, b) negated when axis . (a x b) < 0.
float SignedAngle(Vec3 a, Vec3 b, Vec3 axis);
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
// |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest positive float).
bool Approximately(float a, float b);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float Repeat(float t, float length);
float MoveTowards(float current, float target, float maxDelta);

// Critically damped smoothing; `velocity` is the caller's state, T floored at 1e-4.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace math
}  // namespace zel::engine
