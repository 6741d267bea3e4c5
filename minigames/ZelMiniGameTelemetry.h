#pragma once
// The click activities the mini-games report when a game starts, and the seam through which they
// reach the telemetry service. Unset, nothing is reported.

#include <functional>

namespace zel {

class ZelMiniGameTelemetry {
public:
    // The activity values of the click telemetry.
    enum class Activity : int { guessFlag = 0, guessPlace = 1, guessCity = 2, jigsaw = 4 };

    // Sends one click event (filled by the app with the telemetry signal).
    static inline std::function<void(Activity)> sendClick;

    static void Click(Activity activity) {
        if (sendClick) sendClick(activity);
    }
};

}  // namespace zel
