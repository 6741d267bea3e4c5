/*
 * Finds the neighbouring geography place to show by letting ZelWrapAroundStepper walk the indices
 * of the list while IsDrawn judges each place. Nothing is stored between calls, so theme and mode
 * are passed in every time.
 */
#include "knowledge/ZelGeoPlaceSiblings.h"

#include "content/ZelGeoPlaceData.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "knowledge/ZelWrapAroundStepper.h"

namespace zel {

bool ZelGeoPlaceSiblings::IsDrawn(const ZelGeoPlaceData& place, eEarthTheme theme, eGeographyEarthMode mode) {
    const ZelGeoPlaceItem* item = place.placeItem.Get();
    // Compared with True explicitly, because an undecided answer must not count as drawn.
    return item && item->ShouldDrawForThemeForSelf(theme, mode) == eTriStateBoolean::True;
}

ZelGeoPlaceData* ZelGeoPlaceSiblings::Next(const std::vector<ZelGeoPlaceData*>& places, const ZelGeoPlaceData* current, bool forward,
                                           eEarthTheme theme, eGeographyEarthMode mode) {
    // Null entries in `places` fail the test and are stepped over.
    const auto found = ZelWrapAroundStepper::StepUntil(places.size(), ZelWrapAroundStepper::IndexOf(places, current), forward,
                                                       [&](std::size_t i) { return places[i] && IsDrawn(*places[i], theme, mode); });
    return found ? places[*found] : nullptr;
}

}  // namespace zel
