/*
 * Listens from creation for the history atlas's label signal and keeps its own copy of the rows
 * for readers.
 */
#include "history/ZelMainHistoryThemeScreenSpaceOverlaysController.h"

#include "engine/core/Signal.h"
#include "frame/ZelSignals.h"

namespace zel {

void ZelMainHistoryThemeScreenSpaceOverlaysController::OnCreated() {
    zel::engine::Signals::Get<HistoryAtlasWantsToDrawLabelsSignal>().AddListener(
        this, &ZelMainHistoryThemeScreenSpaceOverlaysController::UpdateOnHistoryAtlasWantsToDrawLabels);
}


void ZelMainHistoryThemeScreenSpaceOverlaysController::UpdateOnHistoryAtlasWantsToDrawLabels(
    const std::vector<ZelDbRecordHistoryAtlasLabel>& rows) {
    // Replaces the earlier rows whole, so an empty list clears them.
    displayedLabelRows_ = rows;
}

}  // namespace zel
