/*
 * Makes the knowledge windows and their list widgets known to a UI template library by name.
 * Window controllers are registered first, then the accordion widgets and the dinosaur button. The
 * library passed in receives everything, and it has to do so before a template that uses one of
 * these names is built from it.
 */
#include "knowledge/ZelKnowledgeListTemplates.h"

#include "engine/ui/UIProperties.h"
#include "knowledge/ZelAbstractAccordionStyleGridItemsWidget.h"
#include "knowledge/ZelAccordionStyleGridItemsScrollViewWidget.h"
#include "knowledge/ZelDinosaurItemButtonWidget.h"
#include "knowledge/ZelMainKnowledgeCategoryWindowController.h"
#include "knowledge/ZelMainKnowledgeCountryItemWindowController.h"
#include "knowledge/ZelMainKnowledgeItemWindowController.h"
#include "knowledge/ZelMainPrimordialDinosaurItemWindowController.h"
#include "knowledge/ZelMainThemeSelectWindowController.h"

namespace zel {

void RegisterKnowledgeListTemplateComponents(engine::ui::UITemplateLibrary& library) {
    using engine::ui::RegisterUIComponent;
    // Each string repeats its class name by hand. A typing mistake still compiles and would only
    // show when a template asks for the component.
    RegisterUIComponent<ZelMainThemeSelectWindowController>(library, "ZelMainThemeSelectWindowController");
    RegisterUIComponent<ZelMainKnowledgeCategoryWindowController>(library, "ZelMainKnowledgeCategoryWindowController");
    RegisterUIComponent<ZelMainKnowledgeCountryItemWindowController>(library, "ZelMainKnowledgeCountryItemWindowController");
    RegisterUIComponent<ZelMainKnowledgeItemWindowController>(library, "ZelMainKnowledgeItemWindowController");
    RegisterUIComponent<ZelMainPrimordialDinosaurItemWindowController>(library, "ZelMainPrimordialDinosaurItemWindowController");
    RegisterUIComponent<ZelAccordionStyleGridItemsScrollViewWidget>(library, "ZelAccordionStyleGridItemsScrollViewWidget");
    RegisterUIComponent<ZelCountryAccordionStyleGridItemsWidget>(library, "ZelCountryAccordionStyleGridItemsWidget");
    RegisterUIComponent<ZelDinosaurAccordionStyleGridItemsWidget>(library, "ZelDinosaurAccordionStyleGridItemsWidget");
    // The dinosaur grid's SetUpButton looks for this component on a button and leaves the button
    // untouched without it, so the grid's button template depends on this registration.
    RegisterUIComponent<ZelDinosaurItemButtonWidget>(library, "ZelDinosaurItemButtonWidget");
}

}  // namespace zel
