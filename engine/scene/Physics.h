#pragma once
// Ray casts against the colliders of the scene: enabled colliders on active objects whose layer is
// in the mask, triggers included unless asked otherwise, the nearest hit first.

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Ray.h"

namespace zel::engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { Collide, Ignore };

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* GetRigidbody() const;
    Transform* GetTransform() const;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit within `maxDistance`; false (and `hit` untouched) when nothing is hit. Of two
    // hits at the same distance the collider made first wins.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
};

}  // namespace zel::engine
