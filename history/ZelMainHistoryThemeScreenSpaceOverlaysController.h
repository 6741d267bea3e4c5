#pragma once
// The history theme's overlay panel over the globe. This form keeps the label rows of the
// displayed year that the history atlas asks it to draw; the label items and place boxes that
// follow the globe come with the screen-space item pools.

#include <vector>

#include "engine/core/Component.h"
#include "history/ZelDbRecordHistoryAtlasLabel.h"

namespace zel {

class ZelMainHistoryThemeScreenSpaceOverlaysController : public zel::engine::Component {
public:
    void OnCreated() override;

    // The rows of the last HistoryAtlasWantsToDrawLabelsSignal, in their order.
    const std::vector<ZelDbRecordHistoryAtlasLabel>& DisplayedLabelRows() const { return displayedLabelRows_; }

private:
    void UpdateOnHistoryAtlasWantsToDrawLabels(const std::vector<ZelDbRecordHistoryAtlasLabel>& rows);
    std::vector<ZelDbRecordHistoryAtlasLabel> displayedLabelRows_;
};

}  // namespace zel
