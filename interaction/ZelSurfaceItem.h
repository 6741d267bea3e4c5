#pragma once
// Surface items: everything that stands on or above the globe. An item re-places itself when the
// surface item manager's broadcast admits it, reports whether the viewer sees it, and votes on
// whether it is drawn under a theme and geography map mode.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "frame/ZelSharedEnums.h"
#include "interaction/ZelSurfaceItemDrawConditions.h"
#include "sdk/core/CvnBehaviour.h"

namespace zel::engine {
class Renderer;
}

namespace zel {

class ZelMainSceneSurfaceItemManager;
class ZelLatLongSurfaceItemScalingComponent;

// An object that the per-frame transform broadcast re-places.
class ZelItemWithTransform : public Corvana::Core::CvnBehaviour {
public:
    ItemUpdateTransformCondition transformToUpdateCondition = ItemUpdateTransformCondition::Essential;

    virtual bool IsVisible() const = 0;
    // Re-places the item for a zoom level (0 widest view, 1 closest).
    virtual void UpdateTransform(float currentZoomLevel) = 0;

    // Handler of SurfaceItemsReceiveTransformUpdateSignal: updates the item when `rule` admits
    // its condition (Visible items only while visible; Invisible ones only under the widest rule).
    void UpdateOnReceiveTransformUpdate(ItemsTransformUpdateRule rule, float currentZoomLevel);
    // Whether `rule` re-places an item of `condition` that is (or is not) visible.
    static bool RuleAdmits(ItemsTransformUpdateRule rule, ItemUpdateTransformCondition condition, bool visible);
};

class ZelSurfaceItem : public ZelItemWithTransform {
public:
    eIndividualSurfaceItemThemeDrawCondition themeDrawCondition = eIndividualSurfaceItemThemeDrawCondition::UseMasterSetting;
    // Political, satellite, night and water maps.
    eIndividualSurfaceItemGeographyEarthModeDrawCondition geoEarthModeDrawCondition =
        static_cast<eIndividualSurfaceItemGeographyEarthModeDrawCondition>(30);

    void UpdateTransform(float) override {}
    // The item's own vote; NotSet leaves the decision to its group.
    virtual eTriStateBoolean ShouldDrawForThemeForSelf(eEarthTheme theme, eGeographyEarthMode mode) const;
    // Items take the transform broadcast only while active and enabled.
    void OnEnabled() override;
    void OnDisabled() override;

    static ZelMainSceneSurfaceItemManager* SurfaceItemManager();
};

// An item anchored at a latitude and longitude on the radius-0.5 globe.
class ZelLatLongSurfaceItem : public ZelSurfaceItem {
public:
    // x latitude, y longitude, degrees.
    engine::Vec2 Latlong() const { return latlong_; }
    void SetLatlong(engine::Vec2 latlong);
    engine::Vec3 DefaultSphereLocation() const { return defaultSphereLocation_; }
    // The scaling component on the same object, found at creation; may be absent.
    ZelLatLongSurfaceItemScalingComponent* scalingComponent = nullptr;

    void OnCreated() override;
    // Active and enabled, its renderer seen by a camera, and on the hemisphere facing the viewer
    // (the terminator itself counts as seen).
    bool IsVisible() const override;
    void UpdateTransform(float currentZoomLevel) override;
    // The renderer whose on-screen state decides visibility.
    virtual engine::Renderer* GetRenderer() const = 0;

private:
    engine::Vec2 latlong_{0};
    engine::Vec3 defaultSphereLocation_{0, 0, 0};
};

// An item that turns to face the camera: upright on the surface when zoomed out, keeping the
// screen's vertical as the ramp curve reaches 1.
class ZelBillboardSurfaceItem : public ZelLatLongSurfaceItem {
public:
    engine::AnimationCurve zoomLevelToMarkerUpVectorRampCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Vec3 markerUpVector{0, 1, 0};

    void UpdateTransform(float currentZoomLevel) override;
    float GetMarkerUpVectorRampParameter(float zoomLevel) const { return zoomLevelToMarkerUpVectorRampCurve.Evaluate(zoomLevel); }
};

// An item not tied to one latitude and longitude (glow, grid lines, particle decorations).
class ZelNonLatLongSurfaceItem : public ZelSurfaceItem {};

}  // namespace zel
