#pragma once
// The globe scene's UI controller: navigation of the globe scene's windows, the scene start with
// its colour mask and privacy consent, the full-screen media frame, cameras and canvas.

#include "ui/ZelUIController.h"

namespace zel {

class ZelMainUIController : public ZelUIController {
public:
    virtual bool IsAnyWindowOpen() { return false; }
};

}  // namespace zel
