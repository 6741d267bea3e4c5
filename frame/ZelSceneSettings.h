#pragma once
// Per-scene settings read through the scene's game manager.

#include "engine/core/Component.h"

namespace zel {

class ZelScreenSpaceItemBoxDrawSetting;
class ZelHistoricalPlaceLabelDrawSetting;
class ZelHistoricalPlaceDrawSetting;
class ZelPrimordialThemeDrawSetting;

class ZelSceneSettings : public zel::engine::Component {};

// The globe scene's draw settings; the records belong to the globe items and the overlays.
class ZelMainSceneSettings : public ZelSceneSettings {
public:
    ZelScreenSpaceItemBoxDrawSetting* historicalPlaceItemBoxDrawSetting = nullptr;
    ZelScreenSpaceItemBoxDrawSetting* primordialEventItemBoxDrawSetting = nullptr;
    ZelHistoricalPlaceLabelDrawSetting* historicalPlaceLabelDrawSetting = nullptr;
    ZelHistoricalPlaceDrawSetting* historicalPlaceDrawSettings = nullptr;
    ZelPrimordialThemeDrawSetting* primordialThemeDrawSettings = nullptr;
};

}  // namespace zel
