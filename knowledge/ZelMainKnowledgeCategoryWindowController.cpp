#include "knowledge/ZelMainKnowledgeCategoryWindowController.h"

#include "frame/ZelPreferenceManager.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"

namespace zel {

void ZelMainKnowledgeCategoryWindowController::OnCategoryToggleValueChanged(bool on, eZelPlaceCategory category) {
    // The globe shows or hides the category's markers first, then the choice is stored.
    if (ZelMainSceneSurfaceItemManager* items = ZelMainSceneSurfaceItemManager::Instance) items->SetPlaceMarkersActive(category, on);
    ZelPreferenceManager::SetMarkersShown(category, on);
}

}  // namespace zel
