#pragma once
// How the full-screen colour mask fades out (to clear) or in (to black), sent with the mask's
// fade signals.

#include "engine/core/Color.h"

namespace zel {

class ZelCommonPureMaskFadeOutParameters {
public:
    ZelCommonPureMaskFadeOutParameters() = default;
    ZelCommonPureMaskFadeOutParameters(engine::Color color, float duration, bool closeAfterFadeOut)
        : FadedOutTargetColor(color), FadeOutDuration(duration), CloseAfterFadeOut(closeAfterFadeOut) {}

    engine::Color FadedOutTargetColor{0, 0, 0, 0};
    float FadeOutDuration = 2.0f;
    // Hide the mask panel once the fade has ended.
    bool CloseAfterFadeOut = false;
};

class ZelCommonPureMaskFadeInParameters {
public:
    ZelCommonPureMaskFadeInParameters() = default;
    ZelCommonPureMaskFadeInParameters(engine::Color color, float duration) : FadedInTargetColor(color), FadeInDuration(duration) {}

    engine::Color FadedInTargetColor{0, 0, 0, 1};
    float FadeInDuration = 2.0f;
};

}  // namespace zel
