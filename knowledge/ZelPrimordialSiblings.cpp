/*
 * Finds neighbours and a card background from an item's position in its map's list.
 * DinosaursOfItsMap supplies the list that NextDinosaur and CardBackgroundIndex take, and it may
 * be null. Items are matched by pointer, so a copy of a record counts as not in the list.
 */
#include "knowledge/ZelPrimordialSiblings.h"

#include "content/ZelPrimordialPlaceData.h"
#include "knowledge/ZelWrapAroundStepper.h"

namespace zel {

const ZelPrimordialMapQueries::DinosaurList* ZelPrimordialMapQueries::DinosaursOfItsMap(const ZelDinosaurPlaceData& dinosaur) const {
    if (!mapTypeForEpoch || !mapDinosaurs) return nullptr;
    ePrimordialEarthGeochronologicMapType map{};
    if (!mapTypeForEpoch(dinosaur.appearInEpochEnum, map)) return nullptr;
    return mapDinosaurs(map);
}

ZelDinosaurPlaceData* ZelPrimordialSiblings::NextDinosaur(const DinosaurList* mapDinosaurs, const ZelDinosaurPlaceData& current, bool forward) {
    if (!mapDinosaurs) return nullptr;
    const std::ptrdiff_t at = ZelWrapAroundStepper::IndexOf(*mapDinosaurs, &current);
    // Has to come before Step, which would accept -1 and return a neighbour for a dinosaur that is
    // not in the list.
    if (at < 0) return nullptr;
    const auto next = ZelWrapAroundStepper::Step(mapDinosaurs->size(), at, forward);
    return next ? (*mapDinosaurs)[*next] : nullptr;
}

int ZelPrimordialSiblings::CardBackgroundIndex(const DinosaurList* mapDinosaurs, const ZelDinosaurPlaceData& current,
                                               std::size_t referenceCount) {
    if (referenceCount == 0) return -1;
    const std::ptrdiff_t at = mapDinosaurs ? ZelWrapAroundStepper::IndexOf(*mapDinosaurs, &current) : -1;
    if (at < 0) return 0;
    // Backgrounds repeat along the list: with 3 references, index 7 takes background 1.
    return static_cast<int>(static_cast<std::size_t>(at) % referenceCount);
}

ZelPrimordialMapEventData* ZelPrimordialSiblings::NextMapEvent(const std::vector<ZelPrimordialMapEventData*>& mapEvents,
                                                               const ZelPrimordialMapEventData* current, bool forward) {
    // A missing event passes -1 on to Step: among 4 events, forward gives index 0 and backward
    // gives -2 + 4 = 2.
    const auto next = ZelWrapAroundStepper::Step(mapEvents.size(), ZelWrapAroundStepper::IndexOf(mapEvents, current), forward);
    return next ? mapEvents[*next] : nullptr;
}

}  // namespace zel
