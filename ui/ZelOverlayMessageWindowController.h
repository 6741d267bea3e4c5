#pragma once
// The common modal message dialog "Common_OverlayMessage_Window"; its builder and properties
// record live with the signals so that any part can raise a dialog.

#include "frame/ZelOverlayMessageWindowProperties.h"

namespace zel {

class ZelOverlayMessageWindowController {
public:
    using Builder = ZelOverlayMessageWindowBuilder;
    using eStyle = ZelOverlayMessageWindowProperties::eStyle;
};

}  // namespace zel
