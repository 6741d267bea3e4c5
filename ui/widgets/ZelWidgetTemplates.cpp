/*
 * Fills a template library with the widgets that UI templates can name, pairing each component
 * class with a text key. It keeps no state of its own: whatever it registers lives in the library
 * passed in, so the call has to come before a template naming one of these widgets is built.
 */
#include "ui/widgets/ZelWidgetTemplates.h"

#include "engine/ui/UIProperties.h"
#include "engine/ui/UITemplates.h"
#include "sdk/ui/CvnUiGradientEffect.h"
#include "sdk/ui/CvnUiSafeArea.h"
#include "ui/widgets/ZelAnimatedEffects.h"
#include "ui/widgets/ZelClickSoundComponents.h"
#include "ui/widgets/ZelGridLayoutGroupCellScaler.h"
#include "ui/widgets/ZelHorizontalSelector.h"
#include "ui/widgets/ZelProgressBarWithBoat.h"
#include "ui/widgets/ZelSmallWidgets.h"
#include "ui/widgets/ZelSpriteToggler.h"
#include "ui/widgets/ZelTabWidget.h"

using zel::engine::ui::RegisterUIComponent;

namespace zel {

// The key is what template data refers to. Changing a string here breaks the templates that use
// it, while renaming a class and keeping its string does not. A new widget needs its own line
// here, with its header included above, before a template can name it.
void RegisterZelWidgetTemplates(engine::ui::UITemplateLibrary& library) {
    RegisterUIComponent<ZelButtonClickSoundComponent>(library, "ZelButtonClickSoundComponent");
    RegisterUIComponent<ZelToggleClickSoundComponent>(library, "ZelToggleClickSoundComponent");
    RegisterUIComponent<ZelTabPage>(library, "ZelTabPage");
    RegisterUIComponent<ZelTabWidget>(library, "ZelTabWidget");
    RegisterUIComponent<ZelTabWidgetSelector>(library, "ZelTabWidgetSelector");
    RegisterUIComponent<ZelMainSettingsTabWidgetSelector>(library, "ZelMainSettingsTabWidgetSelector");
    RegisterUIComponent<ZelHorizontalSelector>(library, "ZelHorizontalSelector");
    RegisterUIComponent<ZelSpriteToggler>(library, "ZelSpriteToggler");
    RegisterUIComponent<ZelReadDescriptionSpriteToggler>(library, "ZelReadDescriptionSpriteToggler");
    RegisterUIComponent<ZelAnimatableOutlinedSpriteToggler>(library, "ZelAnimatableOutlinedSpriteToggler");
    RegisterUIComponent<ZelToggleSprites>(library, "ZelToggleSprites");
    RegisterUIComponent<ZelAnimatedOutline>(library, "ZelAnimatedOutline");
    RegisterUIComponent<ZelAnimatedImageTransparency>(library, "ZelAnimatedImageTransparency");
    RegisterUIComponent<ZelGridLayoutGroupCellScaler>(library, "ZelGridLayoutGroupCellScaler");
    RegisterUIComponent<ZelLoadingIconSpinner>(library, "ZelLoadingIconSpinner");
    RegisterUIComponent<ZelProgressBarWithBoat>(library, "ZelProgressBarWithBoat");
    RegisterUIComponent<ZelTitleNavigationWidget>(library, "ZelTitleNavigationWidget");
    RegisterUIComponent<MultiImageTargetGraphics>(library, "MultiImageTargetGraphics");
    // The SDK's two components are registered under their bare class names, without the namespace,
    // so the keys must stay distinct from the widgets' own.
    RegisterUIComponent<Corvana::UI::CvnUiSafeArea>(library, "CvnUiSafeArea");
    RegisterUIComponent<Corvana::UI::Effects::CvnUiGradientEffect>(library, "CvnUiGradientEffect");
}

}  // namespace zel
