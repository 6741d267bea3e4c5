/*
 * Shrinks the glow and shifts it along z in a straight line over the zoom level.
 */
#include "interaction/ZelNonLatLongSurfaceItems.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace zel {

void ZelEarthGlowBillboard::OnStarted() {
    engine::Transform& transform = GetTransform();
    transform.SetRotation(engine::math::LookRotation(engine::math::Forward()));
    transform.SetLocalScale(engine::Vec3(kMaxScale));
}

void ZelEarthGlowBillboard::UpdateTransform(float currentZoomLevel) {
    const float z = std::clamp(currentZoomLevel, 0.0f, 1.0f);
    engine::Transform& transform = GetTransform();
    // With the default fields, zoom 0.5 gives scale 1.18 + 0.5 * (1.14 - 1.18) = 1.16 and z 0.025.
    transform.SetLocalScale(engine::Vec3(kMaxScale + z * (kMinScale - kMaxScale)));
    transform.SetLocalPosition({0.0f, 0.0f, z * kMaxOffsetZ});
}

}  // namespace zel
