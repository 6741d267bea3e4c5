#pragma once
// Fits its rectangle to the screen's safe area (the part no notch or system bar covers) by
// anchors.

#include "engine/core/Component.h"

namespace Corvana::UI {

class CvnUiSafeArea : public zel::engine::Component {
public:
    void OnCreated() override { ApplySafeArea(); }
    // Anchors from the safe area's position and size over the screen's size.
    void ApplySafeArea();
};

}  // namespace Corvana::UI
