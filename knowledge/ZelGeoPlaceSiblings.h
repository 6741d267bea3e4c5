#pragma once
// The geography window's previous and next: the neighbouring geography place whose globe item is
// drawn in the current theme and map mode.

#include <vector>

#include "frame/ZelSharedEnums.h"

namespace zel {

class ZelGeoPlaceData;

class ZelGeoPlaceSiblings {
public:
    // Whether the place has a globe item that its own setting draws in the theme and mode; an item
    // that leaves the choice to its group does not count.
    static bool IsDrawn(const ZelGeoPlaceData& place, eEarthTheme theme, eGeographyEarthMode mode);

    // The next (forward) or previous drawn place after `current` in `places` (the catalogue's
    // AllGeoPlaces), wrapping, over at most one pass; the current place itself when it is the only
    // one drawn. None when no place is drawn: the window stays on its place.
    static ZelGeoPlaceData* Next(const std::vector<ZelGeoPlaceData*>& places, const ZelGeoPlaceData* current, bool forward,
                                 eEarthTheme theme, eGeographyEarthMode mode);
};

}  // namespace zel
