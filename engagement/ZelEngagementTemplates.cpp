/*
 * Makes the engagement screens known to the template library, pairing each component class with
 * the name a template uses for it.
 */
#include "engagement/ZelEngagementTemplates.h"

#include "engagement/ZelCommonOverlayAchievementDetailsWindowController.h"
#include "engagement/ZelCommonOverlayChooseLoginWindowController.h"
#include "engagement/ZelCommonOverlayScreenShotShareWindowController.h"
#include "engagement/ZelEngagementPopupPanels.h"
#include "engagement/ZelMainPatronWindowController.h"
#include "engagement/ZelMainRedeemWindowController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"

namespace zel {

// Call this before building a template that names one of these components. The names are plain
// strings, so renaming a class does not change them: the string and the templates that use it must
// be changed together.
void RegisterEngagementTemplateComponents(engine::ui::UITemplateLibrary& library) {
    using engine::ui::RegisterUIComponent;
    // The two pop-ups register their concrete classes, which are empty and inherit their fields
    // and DescribeProperties from the shared controller template.
    RegisterUIComponent<ZelCommonAchievementUnlockedPopupPanelController>(library, "ZelCommonAchievementUnlockedPopupPanelController");
    RegisterUIComponent<ZelCommonTaskDonePopupPanelController>(library, "ZelCommonTaskDonePopupPanelController");
    RegisterUIComponent<ZelCommonOverlayAchievementDetailsWindowController>(library, "ZelCommonOverlayAchievementDetailsWindowController");
    RegisterUIComponent<ZelCommonOverlayChooseLoginWindowController>(library, "ZelCommonOverlayChooseLoginWindowController");
    RegisterUIComponent<ZelCommonOverlayScreenShotShareWindowController>(library, "ZelCommonOverlayScreenShotShareWindowController");
    RegisterUIComponent<ZelMainRedeemWindowController>(library, "ZelMainRedeemWindowController");
    // The row is registered on its own because it is a component separate from the redeem window.
    RegisterUIComponent<ZelMainRedeemItemRowWidget>(library, "ZelMainRedeemItemRowWidget");
    RegisterUIComponent<ZelMainPatronWindowController>(library, "ZelMainPatronWindowController");
}

}  // namespace zel
