/*
 * Shows and fades a line of text together with its background. Take has to come first: it stores
 * both graphics and the colours that ShowLine later restores, and until then the other methods
 * have nothing to act on. Either graphic may be null and is then skipped.
 */
#include "knowledge/ZelFullScreenCaption.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ZelUIExtensions.h"

namespace zel {

void ZelFullScreenCaption::Take(engine::ui::TextGraphic* t, engine::ui::Graphic* b) {
    text = t;
    background = b;
    if (text) originalTextColor = text->GetColor();
    if (background) originalTextBgColor = background->GetColor();
}

void ZelFullScreenCaption::Clear() {
    if (text) text->CrossFadeAlpha(0.0f, 0.0f, false);
    if (background) background->CrossFadeAlpha(0.0f, 0.0f, false);
}

void ZelFullScreenCaption::ShowLine(const std::string& line, float fadeIn) {
    if (text) {
        text->SetText(line);
        text->SetColor(originalTextColor);
        // Each part fades to its own recorded alpha instead of 1, so a half-transparent background
        // stays half transparent.
        GraphicExtensions::CrossFadeAlphaFixed(*text, originalTextColor.a, fadeIn, false);
    }
    if (background) {
        background->SetColor(originalTextBgColor);
        GraphicExtensions::CrossFadeAlphaFixed(*background, originalTextBgColor.a, fadeIn, false);
    }
}

void ZelFullScreenCaption::FadeOut(float fadeOut) {
    if (text) text->CrossFadeAlpha(0.0f, fadeOut, false);
    if (background) background->CrossFadeAlpha(0.0f, fadeOut, false);
}

}  // namespace zel
