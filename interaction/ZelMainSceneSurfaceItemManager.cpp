#include "interaction/ZelMainSceneSurfaceItemManager.h"

namespace zel {

eTriStateBoolean ZelMainSceneSurfaceItemManager::HasCurrentThemeModeFlag(eEarthTheme newTheme, eGeographyEarthMode newMode,
                                                                         eGroupSurfaceItemThemeDrawCondition themeCondition,
                                                                         eGroupSurfaceItemGeographyEarthModeDrawCondition modeCondition) {
    if (newTheme != eEarthTheme::GeographyEarth)
        return GroupSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(themeCondition, newTheme) ? eTriStateBoolean::True
                                                                                                        : eTriStateBoolean::False;
    if (newMode == eGeographyEarthMode::None) return eTriStateBoolean::NotSet;
    if (!HasFlags(themeCondition, eGroupSurfaceItemThemeDrawCondition::GeographyEarth)) return eTriStateBoolean::False;
    return GroupSurfaceItemGeographyEarthModeDrawConditionExtension::HasGeographyEarthModeFlag(modeCondition, newMode)
               ? eTriStateBoolean::True
               : eTriStateBoolean::False;
}

void ZelMainSceneSurfaceItemManager::OnCreated() {
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
}

void ZelMainSceneSurfaceItemManager::OnDestroyed() {
    ReleaseSingleton(this);
    ZelManagerBase::OnDestroyed();
}

}  // namespace zel
