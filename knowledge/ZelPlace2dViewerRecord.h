#pragma once
// What the 2D full-screen viewer reads from its record at every opening: the kind of item and the
// asset key of its picture, and which subtitle lines are its own.

#include <string>

#include "frame/ZelPlaceWindowProperties.h"
#include "frame/signals/SignalPayloads.h"

namespace zel {

class ZelPlace2dViewerRecord {
public:
    using Record = ZelMainPlace2dFullScreenWindowProperties::Record;
    using ePlaceType = ZelMainPlace2dFullScreenWindowProperties::ePlaceType;
    using DisplayUiType = ZelVocalTextDisplayManagerTypes::DisplayUiType;

    struct KindAndKey {
        ePlaceType kind = ePlaceType::Invalid;
        // ContentImageAddressableKey of the record; empty for none.
        std::string pictureKey;
    };

    // A knowledge place (countries too), a geography place, a dinosaur or a primordial map event
    // with its content picture's key; a record that points at nothing is Invalid with no key.
    static KindAndKey Of(const Record& record);
    // The subtitle display kind whose lines the viewer shows for a kind of record; none for Invalid.
    static bool DisplayTypeOf(ePlaceType kind, DisplayUiType& type);
    // Whether subtitle lines of this display kind are the viewer's (the four 2D full-screen kinds).
    static bool IsViewerLine(DisplayUiType type);
};

}  // namespace zel
