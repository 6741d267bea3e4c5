#pragma once
// Shapes that ray casts hit: spheres and boxes in their object's space, on the object's layer,
// optionally triggers, with the physics body they belong to (a Rigidbody on the object or above).
// Nothing moves them but their transforms; there is no simulation.

#include <cstddef>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Bounds.h"
#include "engine/scene/Ray.h"

namespace zel::engine {

class SceneWorld;

// A physics body; colliders on its object and below belong to it.
class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;
};

// Where a ray meets a collider's surface, in world space.
struct ColliderHit {
    float distance = 0;
    Vec3 point{0};
    Vec3 normal{0};
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;

    // The body on this object or the nearest one above, or none.
    Rigidbody* AttachedRigidbody() const;
    // The world-space box around the shape.
    virtual Bounds WorldBounds() const = 0;
    // The first point where the ray enters the shape within `maxDistance`; a ray that starts
    // inside the shape does not hit it.
    virtual std::optional<ColliderHit> Raycast(const Ray& ray, float maxDistance) const = 0;

protected:
    Collider();

private:
    friend class SceneWorld;
    SceneWorld* world_ = nullptr;
    std::size_t worldSlot_ = 0;
};

// A sphere; under a non-uniform scale its radius scales by the largest axis.
class SphereCollider : public Collider {
public:
    Vec3 center{0};
    float radius = 0.5f;

    Vec3 WorldCenter() const;
    float WorldRadius() const;
    Bounds WorldBounds() const override;
    std::optional<ColliderHit> Raycast(const Ray& ray, float maxDistance) const override;
};

// A box along the object's axes.
class BoxCollider : public Collider {
public:
    Vec3 center{0};
    Vec3 Size() const { return size_; }
    // Negative sizes count as their absolute values.
    void SetSize(Vec3 size) { size_ = glm::abs(size); }

    Bounds WorldBounds() const override;
    std::optional<ColliderHit> Raycast(const Ray& ray, float maxDistance) const override;

private:
    Vec3 size_{1};
};

}  // namespace zel::engine
