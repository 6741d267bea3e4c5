#pragma once
// The primordial theme's overlay panel over the globe. This form answers which map events its
// boxes show (those of the map shown now); the event boxes themselves come with the screen-space
// item pools.

#include <vector>

#include "engine/core/Component.h"

namespace zel {

class ZelPrimordialMapEventData;

class ZelMainPrimordialThemeScreenSpaceOverlaysController : public zel::engine::Component {
public:
    // The events of the primordial-earth manager's current map; empty without a manager.
    std::vector<ZelPrimordialMapEventData*> EventsToShow() const;
};

}  // namespace zel
