#include "history/ZelMainPrimordialThemeScreenSpaceOverlaysController.h"

#include "history/ZelPrimordialEarthManager.h"

namespace zel {

std::vector<ZelPrimordialMapEventData*> ZelMainPrimordialThemeScreenSpaceOverlaysController::EventsToShow() const {
    if (!ZelPrimordialEarthManager::Instance) return {};
    return ZelPrimordialEarthManager::Instance->GetCurrentMapEvents();
}

}  // namespace zel
