#pragma once
// Previous and next among the dinosaurs of a primordial map and among the events of the shown map,
// and the dinosaur card's background, which follows the dinosaur's place in its map's list.

#include <cstddef>
#include <functional>
#include <vector>

#include "content/ZelContentEnums.h"
#include "frame/ZelSharedEnums.h"

namespace zel {

class ZelDinosaurPlaceData;
class ZelPrimordialMapEventData;

// The two queries of the primordial-earth manager the dinosaur window and card need. That manager
// lives in a higher folder, so the window fills these in from what the app gives it.
struct ZelPrimordialMapQueries {
    using DinosaurList = std::vector<ZelDinosaurPlaceData*>;

    // GetMapTypeForEpochEnum: false for an epoch without a map.
    std::function<bool(ZelGeochronologicEnum_Epochs, ePrimordialEarthGeochronologicMapType&)> mapTypeForEpoch;
    // GetMapDinosaurs: the map's dinosaurs, or none when the map has no epoch record.
    std::function<const DinosaurList*(ePrimordialEarthGeochronologicMapType)> mapDinosaurs;

    // The dinosaurs of the map of the dinosaur's epoch; none when a query is missing, the epoch
    // has no map or the map has no list.
    const DinosaurList* DinosaursOfItsMap(const ZelDinosaurPlaceData& dinosaur) const;
};

class ZelPrimordialSiblings {
public:
    using DinosaurList = ZelPrimordialMapQueries::DinosaurList;

    // The dinosaur one step from `current` in its map's list, wrapping. None (the window steps
    // nowhere) when there is no list, the list is empty or it does not hold the dinosaur: a
    // dinosaur outside its map's list has no neighbours there.
    static ZelDinosaurPlaceData* NextDinosaur(const DinosaurList* mapDinosaurs, const ZelDinosaurPlaceData& current, bool forward);

    // Which of `referenceCount` card backgrounds the dinosaur takes: its index in its map's list
    // modulo the count; 0 when there is no list or the list does not hold it; -1 (no background)
    // without references.
    static int CardBackgroundIndex(const DinosaurList* mapDinosaurs, const ZelDinosaurPlaceData& current, std::size_t referenceCount);

    // The event one step from `current` among the events of the map shown (GetCurrentMapEvents),
    // wrapping; an event that is not on that map counts as standing before the first, so forward
    // gives the first and backward the second-to-last. None on an empty list.
    static ZelPrimordialMapEventData* NextMapEvent(const std::vector<ZelPrimordialMapEventData*>& mapEvents,
                                                   const ZelPrimordialMapEventData* current, bool forward);
};

}  // namespace zel
