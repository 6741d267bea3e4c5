/*
 * Decides when a globe item is re-placed, whether it is seen and whether it votes to be drawn.
 * While enabled, an item listens to the transform broadcast; an admitted update goes to
 * UpdateTransform, which hands size and position to the scaling component, and billboards then
 * turn towards the main camera. The geometry relies on the globe being centred on the world
 * origin, so a position also serves as the outward direction.
 */
#include "interaction/ZelSurfaceItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Renderer.h"
#include "frame/ZelSignals.h"
#include "globe/ZelConversion.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelLatLongSurfaceItemScalingComponent.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"

namespace zel {

using namespace engine;

// From top to bottom each rule admits all that the one before it did, and more. The visible
// argument matters only to the third rule.
bool ZelItemWithTransform::RuleAdmits(ItemsTransformUpdateRule rule, ItemUpdateTransformCondition condition, bool visible) {
    switch (rule) {
        case ItemsTransformUpdateRule::NotDirty: return false;
        case ItemsTransformUpdateRule::EssentialItemsToUpdate: return condition == ItemUpdateTransformCondition::Essential;
        case ItemsTransformUpdateRule::EssentialAndVisibleItemsToUpdate:
            return condition == ItemUpdateTransformCondition::Essential || (condition == ItemUpdateTransformCondition::Visible && visible);
        case ItemsTransformUpdateRule::AllItemsExceptAlwaysCleanToUpdate: return condition != ItemUpdateTransformCondition::AlwaysClean;
    }
    return false;
}

void ZelItemWithTransform::UpdateOnReceiveTransformUpdate(ItemsTransformUpdateRule rule, float currentZoomLevel) {
    // Only the middle rule needs the visibility test; it is asked only of Visible items.
    const bool visible = rule == ItemsTransformUpdateRule::EssentialAndVisibleItemsToUpdate &&
                         transformToUpdateCondition == ItemUpdateTransformCondition::Visible && IsVisible();
    if (RuleAdmits(rule, transformToUpdateCondition, visible)) UpdateTransform(currentZoomLevel);
}

// ---- draw vote ----

eTriStateBoolean ZelSurfaceItem::ShouldDrawForThemeForSelf(eEarthTheme theme, eGeographyEarthMode mode) const {
    // Tested first, so this flag leaves the decision to the group whatever theme or mode flags are
    // also set.
    if (HasFlags(themeDrawCondition, eIndividualSurfaceItemThemeDrawCondition::UseMasterSetting)) return eTriStateBoolean::NotSet;
    if (theme != eEarthTheme::GeographyEarth)
        return IndividualSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(themeDrawCondition, theme) ? eTriStateBoolean::True
                                                                                                               : eTriStateBoolean::False;
    if (mode == eGeographyEarthMode::None) return eTriStateBoolean::NotSet;
    // Under the geography theme a True vote needs both the theme flag here and the flag of the
    // current mode below.
    if (!HasFlags(themeDrawCondition, eIndividualSurfaceItemThemeDrawCondition::GeographyEarth)) return eTriStateBoolean::False;
    return IndividualSurfaceItemGeographyEarthModeDrawConditionExtension::HasGeographyEarthModeFlag(geoEarthModeDrawCondition, mode)
               ? eTriStateBoolean::True
               : eTriStateBoolean::False;
}

void ZelSurfaceItem::OnEnabled() {
    Signals::Get<SurfaceItemsReceiveTransformUpdateSignal>().AddListener(this, &ZelItemWithTransform::UpdateOnReceiveTransformUpdate);
}

void ZelSurfaceItem::OnDisabled() {
    // Must name the same object and method as the AddListener call in OnEnabled, or the
    // subscription would not be matched.
    Signals::Get<SurfaceItemsReceiveTransformUpdateSignal>().RemoveListener(this, &ZelItemWithTransform::UpdateOnReceiveTransformUpdate);
}

ZelMainSceneSurfaceItemManager* ZelSurfaceItem::SurfaceItemManager() { return ZelMainSceneSurfaceItemManager::Instance; }

// ---- latitude/longitude items ----

void ZelLatLongSurfaceItem::SetLatlong(Vec2 latlong) {
    // Both values are set together to stay in step. The transform itself does not move here; that
    // is left to UpdateTransform.
    latlong_ = latlong;
    defaultSphereLocation_ = ZelConversion::GetSpherePointFromLatLon(latlong);
}

void ZelLatLongSurfaceItem::OnCreated() {
    ZelSurfaceItem::OnCreated();
    // Looked up once, at creation, and linked both ways so that the scaling component can reach
    // its item.
    scalingComponent = GetGameObject().GetComponent<ZelLatLongSurfaceItemScalingComponent>();
    if (scalingComponent) scalingComponent->surfaceItem = this;
}

bool ZelLatLongSurfaceItem::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    const Renderer* renderer = GetRenderer();
    if (!renderer || !renderer->IsVisible()) return false;
    const ZelEarthInteraction* earth = ZelEarthInteraction::Instance;
    const Vec3 middle = earth ? earth->EarthVisibleMiddlePointWorldPostion() : Vec3(0);
    // The sign tells whether the item lies within 90 degrees of the visible middle point. With the
    // middle at (0, 0, -0.5), an item at (0.5, 0, 0) gives 0 and passes, while one at (0, 0, 0.5)
    // gives -0.25 and fails. Without an earth instance the middle is zero, so the test passes.
    return glm::dot(middle, GetTransform().Position()) >= 0;
}

void ZelLatLongSurfaceItem::UpdateTransform(float currentZoomLevel) {
    if (scalingComponent) scalingComponent->UpdateScaleAndPosition(currentZoomLevel);
}

// ---- billboards ----

void ZelBillboardSurfaceItem::UpdateTransform(float currentZoomLevel) {
    // Must come first, since the up vector and the facing below are worked out from the updated
    // position.
    ZelLatLongSurfaceItem::UpdateTransform(currentZoomLevel);
    Transform& transform = GetTransform();
    const Vec3 position = transform.Position();
    const float length = glm::length(position);
    // The globe's centre is the world origin: the radial direction is the surface's up.
    const Vec3 radialUp = length > 0.00001f ? position / length : Vec3(0);
    // The curve may return values outside 0 to 1, which would push the blend past either end.
    const float t = std::clamp(GetMarkerUpVectorRampParameter(currentZoomLevel), 0.0f, 1.0f);
    // Gives the radial direction at t = 0 and world up at t = 1. The blend is not normalised:
    // radial (1, 0, 0) at t = 0.5 gives (0.5, 0.5, 0).
    markerUpVector = radialUp + (math::Up() - radialUp) * t;
    // With no main camera the item keeps its old rotation, though markerUpVector has already been
    // updated.
    if (const Camera* camera = Camera::Main()) transform.LookAt(camera->GetTransform().Position(), markerUpVector);
}

}  // namespace zel
