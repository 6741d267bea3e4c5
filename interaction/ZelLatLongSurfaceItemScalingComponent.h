#pragma once
// Gives a latitude/longitude item its size and its height above the surface for the zoom level:
// the curve's scale times the item's factors, standing radially above its surface point by the
// scaled size plus offsets. Items call it on every transform update.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace zel {

class ZelAnimatedObject;
class ZelLatLongSurfaceItem;

class ZelLatLongSurfaceItemScalingComponent : public engine::Component {
public:
    engine::AnimationCurve zoomLevelToLocalScaleCurve = engine::AnimationCurve::Constant(0, 1, 1);
    float itemSize = 0;
    float itemOverallScaling = 1;
    float itemOffset = 0;
    bool dontChangePositionWhenScaleChanges = false;
    ZelAnimatedObject* optionalAO = nullptr;
    ZelLatLongSurfaceItem* surfaceItem = nullptr;

    void OnCreated() override;
    virtual float GetItemAdditionalScaling() const { return 1; }
    virtual float GetItemAdditionalOffset() const { return 0; }
    virtual void ApplyLocalScaling(float scale);
    virtual void ApplyLocalPosition(engine::Vec3 position);
    virtual engine::Vec3 GetCurrentLocalPosition(float zoomLevel) const;
    virtual bool DoSetScaleAndPosition() const { return true; }

    float GetFinalScale(float zoomLevel) const;
    void UpdateScaleAndPosition(float zoomLevel);
};

// Scales an item's renderer object (a city's dot), not the item itself.
class ZelCitySurfaceItemScalingComponent : public ZelLatLongSurfaceItemScalingComponent {
public:
    ZelLatLongSurfaceItem* cityItem = nullptr;

    void OnCreated() override;
    void ApplyLocalScaling(float scale) override;
};

// Scales a grid label's rectangle, by its own scale at creation.
class ZelGridLabelScalingComponent : public ZelLatLongSurfaceItemScalingComponent {
public:
    // The label's rectangle; its own object's transform unless the template sets another.
    engine::Transform* rect = nullptr;
    engine::Vec3 defaultLocalScale{1};

    void OnCreated() override;
    float GetItemAdditionalScaling() const override { return defaultLocalScale.x; }
    void ApplyLocalScaling(float scale) override;
};

}  // namespace zel
