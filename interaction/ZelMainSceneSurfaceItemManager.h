#pragma once
// The globe scene's owner of everything that stands on the globe surface: it creates the items,
// shows and hides groups of them on theme and map-mode changes, and every frame decides from a
// dirty level which items re-place themselves.

#include "frame/ZelManagerBase.h"
#include "frame/ZelSingleton.h"
#include "interaction/ZelSurfaceItemDrawConditions.h"

namespace zel {

class ZelMainSceneSurfaceItemManager : public ZelManagerBase, public ZelSingleton<ZelMainSceneSurfaceItemManager> {
public:
    // The group's decision for a theme and mode; UseChildrenSetting does not enter it.
    static eTriStateBoolean HasCurrentThemeModeFlag(eEarthTheme newTheme, eGeographyEarthMode newMode,
                                                    eGroupSurfaceItemThemeDrawCondition themeCondition,
                                                    eGroupSurfaceItemGeographyEarthModeDrawCondition modeCondition);

    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace zel
