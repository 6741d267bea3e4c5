#pragma once
// The screen-space info box tied by a line to its globe point; the historical place box and the
// primordial event box derive from it.

#include "interaction/ZelScreenSpaceItem.h"

namespace zel {

class ZelScreenSpaceBoxWithLineLocatorWidget : public ZelLatLonScreenSpaceItem {};

}  // namespace zel
