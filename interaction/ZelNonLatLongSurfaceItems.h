#pragma once
// Surface items that are not tied to one latitude and longitude: the earth glow behind the globe,
// and the items that carry the draw and update conditions of grid lines and particle decorations.

#include "interaction/ZelSurfaceItem.h"

namespace zel {

// The halo around the globe: it shrinks and moves toward the camera as the view closes in.
class ZelEarthGlowBillboard : public ZelNonLatLongSurfaceItem {
public:
    float kMaxScale = 1.18f;
    float kMinScale = 1.14f;
    float kMaxOffsetZ = 0.05f;

    void OnStarted() override;
    bool IsVisible() const override { return true; }
    // Scale from kMaxScale (widest view) to kMinScale (closest), and z from 0 to kMaxOffsetZ.
    void UpdateTransform(float currentZoomLevel) override;
};

// Carries the conditions of a grid line object.
class ZelGridSurfaceItem : public ZelNonLatLongSurfaceItem {
public:
    bool IsVisible() const override { return true; }
};

// Carries the conditions of a particle decoration (trees, mountains).
class ZelParticleSurfaceItem : public ZelNonLatLongSurfaceItem {
public:
    bool IsVisible() const override { return true; }
};

}  // namespace zel
