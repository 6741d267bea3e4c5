#pragma once
// The fading caption of the full-screen views (the 2D viewer, the model turntable, the slideshow):
// a line of text on its background, both fading in to the colours they were laid out with and out
// to nothing.

#include <string>

#include "engine/core/Color.h"

namespace zel::engine::ui {
class Graphic;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelFullScreenCaption {
public:
    // Takes the laid-out colours of the text and its background (either may be missing).
    void Take(engine::ui::TextGraphic* text, engine::ui::Graphic* background);
    // Both invisible at once.
    void Clear();
    // The line, text and background back to their colours, fading in from nothing over `fadeIn`.
    void ShowLine(const std::string& line, float fadeIn);
    void FadeOut(float fadeOut);

    engine::ui::TextGraphic* text = nullptr;
    engine::ui::Graphic* background = nullptr;
    engine::Color originalTextColor{1, 1, 1, 1};
    engine::Color originalTextBgColor{0, 0, 0, 0.5f};
};

}  // namespace zel
