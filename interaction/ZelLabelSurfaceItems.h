#pragma once
// The labels that stand on the globe: geographic names, grid-line degrees, the names of the
// primordial maps and the country names. Each is a latitude/longitude item whose renderer decides
// whether the viewer sees it.

#include "engine/core/Object.h"
#include "interaction/ZelSurfaceItem.h"

namespace zel::engine {
class MeshRenderer;
}

namespace zel {

class ZelCountryPlaceData;

// A geographic name (an ocean, a range, a desert) placed in the scene under the geographic labels root.
class ZelGeoLabelSurfaceItem : public ZelLatLongSurfaceItem {
public:
    engine::Renderer* GetRenderer() const override;
};

// A grid line's degree label.
class ZelGridLabelSurfaceItem : public ZelLatLongSurfaceItem {
public:
    // Found at creation on the label or below it.
    engine::WeakRef<engine::MeshRenderer> textMeshRenderer;

    void OnCreated() override;
    engine::Renderer* GetRenderer() const override;
};

// A geographic name of one primordial map.
class ZelPrimordialGeoLabelSurfaceItem : public ZelLatLongSurfaceItem {
public:
    engine::Renderer* GetRenderer() const override;
};

// A country name: one per country label the globe makes.
class ZelRegionLabelSurfaceItem : public ZelLatLongSurfaceItem {
public:
    // The country, owned by the content.
    ZelCountryPlaceData* countryData = nullptr;

    engine::Renderer* GetRenderer() const override;
};

}  // namespace zel
