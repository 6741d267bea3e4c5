#pragma once
// A progress bar whose fill is followed by a little boat.

#include "engine/core/Component.h"
#include "frame/ZelLaunchScreens.h"

namespace zel {

class ZelProgressBarWithBoat : public zel::engine::Component, public IZelProgressBar {
public:
    float minProgressDisplay = 0.05f;
    float barWidth = 600.0f;
    // What the bar shows.
    float fillAmount = 0.0f;
    bool boatShown = false;
    float boatX = 0.0f;

    // Clamped to 0..1; at or below minProgressDisplay nothing changes unless ignoreMin.
    void SetProgress(float progress, bool ignoreMin) override;
};

}  // namespace zel
