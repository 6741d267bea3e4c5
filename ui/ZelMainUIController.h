#pragma once
// The globe scene's UI controller.

#include "ui/ZelUIController.h"

namespace zel {

class ZelMainUIController : public ZelUIController {
public:
    ZelMainUIController() {
        phoneUISettings = "Phone_MainUISettings";
        padUISettings = "Pad_MainUISettings";
    }
};

}  // namespace zel
