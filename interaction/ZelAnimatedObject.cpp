#include "interaction/ZelAnimatedObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "frame/ZelExtensions.h"
#include "frame/ZelMainSceneGameManager.h"
#include "interaction/ZelLatLongSurfaceItemScalingComponent.h"

namespace zel {

void ZelAnimatedObject::OnCreated() {
    // The scaling component links itself too when it is made after this one.
    if (!optionalScalingComponent) optionalScalingComponent = GetGameObject().GetComponent<ZelLatLongSurfaceItemScalingComponent>();
}

void ZelAnimatedObject::OnEnabled() {
    bUpdateUntilOriginalSize = false;
    // Start the swing at factor 1, which only lies on the swing when the bounds enclose it. Equal
    // bounds (both 1) have no phase to choose: the phase stays, and the remap is not divided by zero.
    if (upperScale >= 1.0f && lowerScale <= 1.0f && upperScale > lowerScale) {
        const float r = ZelMath::RemapFromRange(1.0f, upperScale, lowerScale, 1.0f, -1.0f);
        timeOffset = std::asin(std::clamp(r, -1.0f, 1.0f)) - engine::Time::GameTime() * breathingSpeed;
    }
}

float ZelAnimatedObject::SwingFactor(float sine) const {
    return ZelMath::RemapFromRange(sine, 1.0f, -1.0f, upperScale, lowerScale);
}

void ZelAnimatedObject::UpdateBreathing() {
    const float f = SwingFactor(std::sin(engine::Time::GameTime() * breathingSpeed + timeOffset));
    const engine::Vec3 base = baseScaleOverride != -1.0f ? engine::Vec3(baseScaleOverride) : engine::Vec3(1.0f);
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(f * base);
    if (bUpdateUntilOriginalSize &&
        (upperScale < 1.0f || lowerScale > 1.0f || (f - 1.0f) * (prevScale - 1.0f) <= 0.0f)) {
        transform.SetLocalScale(base);
        SetEnabled(false);
    }
    prevScale = f;
}

void ZelAnimatedObject::OnFrame() {
    engine::Transform& transform = GetTransform();
    switch (mode) {
    case eMode::breathing:
        UpdateBreathing();
        break;
    case eMode::breathingAndWave: {
        UpdateBreathing();
        const engine::Vec3 rest = GetLocalPosition();
        if (prevScale > 1.0f) {
            const float h = ZelMath::RemapFromRange(prevScale, upperScale, 1.0f, m2_heightOffsetWhenMaxScale, 0.0f);
            transform.SetLocalPosition(rest * (1.0f + h));
        } else {
            transform.SetLocalPosition(rest);
        }
        break;
    }
    case eMode::raiseAndBreathing: {
        const engine::Vec3 rest = GetLocalPosition();
        const engine::Vec3 now = transform.LocalPosition();
        const float restSq = glm::dot(rest, rest);
        const float target = (1.0f + m3_raisedHeightOffset) * (1.0f + m3_raisedHeightOffset);
        // A rest position at the centre has no height to rise to.
        if (restSq > 0.0f && glm::dot(now, now) / restSq < target) {
            const float length = glm::length(now);
            if (length > 0.0f) {
                // The height is relative to the rest distance from the centre, and so is the speed:
                // the rise takes m3_raiseDuration seconds at any size.
                const float rise = m3_raiseDuration > 0.0f
                    ? std::sqrt(restSq) * m3_raisedHeightOffset / m3_raiseDuration * engine::Time::DeltaTime()
                    : std::sqrt(restSq) * m3_raisedHeightOffset;
                transform.SetLocalPosition(now + now / length * rise);
            }
        } else {
            UpdateBreathing();
        }
        break;
    }
    }
}

void ZelAnimatedObject::OnDisabled() {
    bUpdateUntilOriginalSize = false;
    GetTransform().SetLocalPosition(GetLocalPosition());
}

engine::Vec3 ZelAnimatedObject::GetLocalPosition() const {
    if (optionalScalingComponent) {
        const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
        return optionalScalingComponent->GetCurrentLocalPosition(game ? game->GetZoomLevel() : 0.0f);
    }
    return GetTransform().LocalPosition();
}

}  // namespace zel
