/*
 * Fills a UI template library with the details window controllers, each under a string name. The
 * function writes only into the library it is handed and keeps no state of its own, so it has to
 * run on the same library that later builds the windows.
 */
#include "knowledge/ZelDetailsWindowTemplates.h"

#include "engine/ui/UIProperties.h"
#include "knowledge/ZelMainDinosaurPlaceDetailsWindowController.h"
#include "knowledge/ZelMainGeoPlaceDetailsWindowController.h"
#include "knowledge/ZelMainHistoricalPlaceDetailsWindowController.h"
#include "knowledge/ZelMainKnowledgeCountryDetailsWindowController.h"
#include "knowledge/ZelMainKnowledgePlaceDetailsWindowController.h"
#include "knowledge/ZelMainPrimordialMapEventDetailsWindowController.h"

namespace zel {

void RegisterDetailsWindowTemplateComponents(engine::ui::UITemplateLibrary& library) {
    using engine::ui::RegisterUIComponent;
    // The template argument picks the component class and the string is the name it is registered
    // under. The compiler does not check that the two agree, so match them by hand when adding or
    // renaming a controller.
    RegisterUIComponent<ZelMainKnowledgePlaceDetailsWindowController>(library, "ZelMainKnowledgePlaceDetailsWindowController");
    RegisterUIComponent<ZelMainKnowledgeCountryDetailsWindowController>(library, "ZelMainKnowledgeCountryDetailsWindowController");
    RegisterUIComponent<ZelMainGeoPlaceDetailsWindowController>(library, "ZelMainGeoPlaceDetailsWindowController");
    RegisterUIComponent<ZelMainDinosaurPlaceDetailsWindowController>(library, "ZelMainDinosaurPlaceDetailsWindowController");
    RegisterUIComponent<ZelMainHistoricalPlaceDetailsWindowController>(library, "ZelMainHistoricalPlaceDetailsWindowController");
    RegisterUIComponent<ZelMainPrimordialMapEventDetailsWindowController>(library, "ZelMainPrimordialMapEventDetailsWindowController");
}

}  // namespace zel
