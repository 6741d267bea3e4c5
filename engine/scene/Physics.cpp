/*
 * Answers ray queries by testing the scene's colliders one after another. CastAll does the
 * filtering and passes each hit to a callback; Raycast keeps the nearest one, while RaycastAll
 * collects and sorts them.
 */
#include "engine/scene/Physics.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Collider.h"
#include "engine/scene/SceneWorld.h"

namespace zel::engine {

Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

namespace {

template <class OnHit>
void CastAll(const Ray& given, float maxDistance, int layerMask, QueryTriggerInteraction triggers, OnHit&& onHit) {
    // The shapes measure along a unit direction; a ray whose direction was assigned directly may
    // not have one.
    const Ray ray(given.origin, given.direction);
    // The negated comparison also rejects a NaN distance, which `maxDistance < 0` would let
    // through. The engine check comes first because the loop needs the current scene world.
    if (!Engine::HasCurrent() || ray.direction == Vec3(0) || !(maxDistance >= 0)) return;
    for (Collider* c : SceneWorld::Current().Colliders()) {
        // The cheap filters run before the shape test, and the null check must precede the
        // dereference.
        if (!c || !IsLiveActiveAndEnabled(*c)) continue;
        if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
        if (!LayerMask::Contains(layerMask, c->GetGameObject().Layer())) continue;
        if (auto h = c->Raycast(ray, maxDistance)) onHit(*c, *h);
    }
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    bool found = false;
    RaycastHit best;
    CastAll(ray, maxDistance, layerMask, triggers, [&](Collider& c, const ColliderHit& h) {
        // On equal distances the collider met first stays.
        if (found && h.distance >= best.distance) return;
        best = {h.point, h.normal, h.distance, &c};
        found = true;
    });
    // On a miss the caller's `hit` keeps its old contents, so the return value has to be checked.
    if (found) hit = best;
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    CastAll(ray, maxDistance, layerMask, triggers,
            [&](Collider& c, const ColliderHit& h) { hits.push_back({h.point, h.normal, h.distance, &c}); });
    // Colliders are visited in list order, not by distance; the stable sort keeps that order among
    // equal distances.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace zel::engine
