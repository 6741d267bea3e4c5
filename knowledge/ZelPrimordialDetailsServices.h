#pragma once
// What the dinosaur and primordial event windows need of the primordial-earth manager, which lives
// in a higher folder: filled in by the app (engine::Services). Unset, the windows step nowhere.

#include <functional>
#include <vector>

#include "knowledge/ZelPrimordialSiblings.h"

namespace zel {

struct ZelPrimordialDetailsServices {
    static constexpr const char* kConsumer = "ZelPrimordialDetailsWindows";
    std::function<bool(ZelGeochronologicEnum_Epochs, ePrimordialEarthGeochronologicMapType&)> mapTypeForEpoch;
    std::function<const ZelPrimordialMapQueries::DinosaurList*(ePrimordialEarthGeochronologicMapType)> mapDinosaurs;
    // The events of the map shown (GetCurrentMapEvents).
    std::function<std::vector<ZelPrimordialMapEventData*>()> currentMapEvents;

    ZelPrimordialMapQueries Queries() const { return ZelPrimordialMapQueries{mapTypeForEpoch, mapDinosaurs}; }

    template <class Check>
    void Describe(Check& check) const {
        check("mapTypeForEpoch", mapTypeForEpoch)("mapDinosaurs", mapDinosaurs)("currentMapEvents", currentMapEvents);
    }
};

}  // namespace zel
