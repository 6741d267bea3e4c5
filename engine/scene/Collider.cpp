/*
 * Finds where world-space rays enter spheres and boxes, and gives the world box around each shape.
 * Spheres are solved directly in world space, while boxes take the ray into local space, clip it
 * against three slabs and bring the hit back. Both reject rays that start inside and hits beyond
 * maxDistance. Colliders join the current SceneWorld on construction and leave it on destruction.
 */
#include "engine/scene/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneWorld.h"

namespace zel::engine {

Collider::Collider() {
    if (Engine::HasCurrent()) SceneWorld::Current().Add(this);
}

Collider::~Collider() {
    if (world_) world_->Remove(this);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(true); }

Vec3 SphereCollider::WorldCenter() const { return GetTransform().TransformPoint(center); }

float SphereCollider::WorldRadius() const {
    // Absolute values keep mirrored objects solid: radius 0.5 under scale (1, -3, 2) gives 1.5.
    Vec3 s = glm::abs(GetTransform().LossyScale());
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::WorldBounds() const { return Bounds(WorldCenter(), Vec3(2 * WorldRadius())); }

std::optional<ColliderHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Vec3 c = WorldCenter();
    const float r = WorldRadius();
    const Vec3 oc = ray.origin - c;
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0) return std::nullopt;  // starts inside (or on) the sphere
    // Solves t² + 2bt + cc = 0, which holds only for a unit-length ray direction. Starting 5 units
    // before the centre of a sphere of radius 1 gives b = -5, cc = 24 and disc = 1, so the hit is
    // at t = 4.
    const float b = glm::dot(oc, ray.direction);
    if (b >= 0) return std::nullopt;  // heading away
    const float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return std::nullopt;
    ColliderHit hit;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = math::Normalize(hit.point - c);
    return hit;
}

Bounds BoxCollider::WorldBounds() const { return Bounds(center, size_).Transformed(GetTransform().LocalToWorldMatrix()); }

std::optional<ColliderHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Transform& t = GetTransform();
    // A box flattened by a zero scale has no inside to enter.
    if (std::abs(glm::determinant(glm::mat3(t.LocalToWorldMatrix()))) < 1e-30f) return std::nullopt;
    const Mat4& toLocal = t.WorldToLocalMatrix();
    // In the box's own space the box is axis-aligned; distances are measured back in world space.
    const Vec3 origin = Vec3(toLocal * Vec4(ray.origin, 1));
    // A w of 0 leaves translation out. The direction is not renormalised, so t means the same
    // point along the ray in both spaces.
    const Vec3 dir = Vec3(toLocal * Vec4(ray.direction, 0));
    const Vec3 lo = center - size_ * 0.5f, hi = center + size_ * 0.5f;
    // Starting at minus infinity, unlike Bounds::IntersectRay, lets an origin inside the box show
    // up as a negative tMin, which is rejected after the loop.
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    int axisHit = -1;
    float sign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(dir[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) / dir[axis];
        float t2 = (hi[axis] - origin[axis]) / dir[axis];
        float entrySign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            entrySign = 1;
        }
        // The slab entered last is the face that is hit, so its axis and sign give the normal; on
        // a tie the earlier axis keeps it.
        if (t1 > tMin) {
            tMin = t1;
            axisHit = axis;
            sign = entrySign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    if (axisHit < 0 || tMin < 0) return std::nullopt;  // parallel to every face, or starts inside
    const Vec3 localPoint = origin + dir * tMin;
    Vec3 localNormal(0);
    localNormal[axisHit] = sign;
    ColliderHit hit;
    hit.point = t.TransformPoint(localPoint);
    hit.distance = glm::length(hit.point - ray.origin);
    if (hit.distance > maxDistance) return std::nullopt;
    // Normals go through the inverse transpose, which keeps them perpendicular under any scale.
    hit.normal = math::Normalize(Vec3(glm::transpose(toLocal) * Vec4(localNormal, 0)));
    return hit;
}

}  // namespace zel::engine
