#include "knowledge/ZelMainKnowledgeCategoryWindowController.h"

#include "frame/ZelPreferenceManager.h"

namespace zel {

void ZelMainKnowledgeCategoryWindowController::OnCategoryToggleValueChanged(bool on, eZelPlaceCategory category) {
    // The globe's item manager shows or hides the category's markers here, before the choice
    // is stored, once the globe items exist.
    ZelPreferenceManager::SetMarkersShown(category, on);
}

}  // namespace zel
