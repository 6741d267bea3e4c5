#include "ui/ZelProgressBarWithBoat.h"

#include <algorithm>

namespace zel {

void ZelProgressBarWithBoat::SetProgress(float progress, bool ignoreMin) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (progress <= minProgressDisplay && !ignoreMin) return;
    boatShown = true;
    fillAmount = progress;
    boatX = progress * barWidth;
}

}  // namespace zel
