/*
 * Registers the globe scene's screen controllers with the UI template library, each under a string
 * equal to its class name. A template refers to a controller by that text, so the library has to
 * be filled before a template that names one of them is built.
 */
#include "ui/screens/ZelGlobeScreenTemplates.h"

#include "engine/ui/UIProperties.h"
#include "ui/screens/ZelMainHeadingWindowController.h"
#include "ui/screens/ZelMainHomeBottomBarPanelController.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/screens/ZelMainOverlayCenterScreenHudPanelController.h"
#include "ui/screens/ZelMainOverlayDownloadRemoteAssetWindowController.h"
#include "ui/screens/ZelMainSettingsWindowController.h"

namespace zel {

// The string is the link to the templates and the compiler does not compare it with the class
// beside it. A renamed class can keep its string; a changed string has to change in the templates
// too.
void RegisterGlobeScreenTemplateComponents(engine::ui::UITemplateLibrary& library) {
    using engine::ui::RegisterUIComponent;
    // Each finds its parts by id once the whole screen is built.
    RegisterUIComponent<ZelMainHomeTopBarPanelController>(library, "ZelMainHomeTopBarPanelController");
    RegisterUIComponent<ZelMainHomeBottomBarPanelController>(library, "ZelMainHomeBottomBarPanelController");
    RegisterUIComponent<ZelMainOverlayCenterScreenHudPanelController>(library, "ZelMainOverlayCenterScreenHudPanelController");
    RegisterUIComponent<ZelMainHeadingWindowController>(library, "ZelMainHeadingWindowController");
    RegisterUIComponent<ZelMainSettingsWindowController>(library, "ZelMainSettingsWindowController");
    RegisterUIComponent<ZelMainOverlayDownloadRemoteAssetWindowController>(library, "ZelMainOverlayDownloadRemoteAssetWindowController");
}

}  // namespace zel
