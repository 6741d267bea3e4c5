/*
 * Sizes an item on the globe by the zoom level and lifts it off the sphere to match.
 * UpdateScaleAndPosition computes the scale, hands it to the animated object if there is one, and
 * then applies position and scale through virtual methods. The subclasses redirect the scale to
 * another transform, the city's dot or the grid label's rect.
 */
#include "interaction/ZelLatLongSurfaceItemScalingComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Renderer.h"
#include "interaction/ZelAnimatedObject.h"
#include "interaction/ZelSurfaceItem.h"

namespace zel {

using namespace engine;

void ZelLatLongSurfaceItemScalingComponent::OnCreated() {
    // Whichever of the item, this and the animated object is made last links the others.
    surfaceItem = GetGameObject().GetComponent<ZelLatLongSurfaceItem>();
    if (surfaceItem) surfaceItem->scalingComponent = this;
    optionalAO = GetGameObject().GetComponent<ZelAnimatedObject>();
    if (optionalAO) optionalAO->optionalScalingComponent = this;
}

void ZelLatLongSurfaceItemScalingComponent::ApplyLocalScaling(float scale) { GetTransform().SetLocalScale(Vec3(scale)); }

void ZelLatLongSurfaceItemScalingComponent::ApplyLocalPosition(Vec3 position) { GetTransform().SetLocalPosition(position); }

float ZelLatLongSurfaceItemScalingComponent::GetFinalScale(float zoomLevel) const {
    return zoomLevelToLocalScaleCurve.Evaluate(zoomLevel) * itemOverallScaling * GetItemAdditionalScaling();
}

Vec3 ZelLatLongSurfaceItemScalingComponent::GetCurrentLocalPosition(float zoomLevel) const {
    const Vec3 sphere = surfaceItem ? surfaceItem->DefaultSphereLocation() : GetTransform().LocalPosition();
    // The place is pushed outwards in proportion to the scale, so a growing item keeps its
    // relative distance from the surface. With scale 0.5, size 0.1, offset 0.1 and no additional
    // offset the factor is 1 + 0.5 * 0.2 = 1.1.
    return sphere * (1 + GetFinalScale(zoomLevel) * (itemSize + itemOffset + GetItemAdditionalOffset()));
}

void ZelLatLongSurfaceItemScalingComponent::UpdateScaleAndPosition(float zoomLevel) {
    const float scale = GetFinalScale(zoomLevel);
    // A breathing item breathes around the zoom's size even while this does not set the scale.
    if (optionalAO) optionalAO->baseScaleOverride = scale;
    if (!DoSetScaleAndPosition()) return;
    if (!dontChangePositionWhenScaleChanges) ApplyLocalPosition(GetCurrentLocalPosition(zoomLevel));
    ApplyLocalScaling(scale);
}

void ZelCitySurfaceItemScalingComponent::OnCreated() {
    ZelLatLongSurfaceItemScalingComponent::OnCreated();
    cityItem = surfaceItem;
}

void ZelCitySurfaceItemScalingComponent::ApplyLocalScaling(float scale) {
    // Only the dot's transform is scaled, so the item's own scale stays as it is.
    if (Renderer* dot = cityItem ? cityItem->GetRenderer() : nullptr) dot->GetTransform().SetLocalScale(Vec3(scale));
}

void ZelGridLabelScalingComponent::OnCreated() {
    ZelLatLongSurfaceItemScalingComponent::OnCreated();
    if (!rect) rect = &GetTransform();
    // Taken at creation, before ApplyLocalScaling overwrites the scale.
    defaultLocalScale = rect->LocalScale();
}

void ZelGridLabelScalingComponent::ApplyLocalScaling(float scale) {
    if (rect) rect->SetLocalScale(Vec3(scale));
}

}  // namespace zel
