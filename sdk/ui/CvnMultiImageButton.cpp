/*
 * Tints a whole set of graphics on each change of selection state. DoStateTransition first
 * refreshes the list through GetGraphics, then fades each graphic to the colour picked for the
 * state.
 */
#include "sdk/ui/CvnMultiImageButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace Corvana::UI {

bool CvnMultiImageButton::GetGraphics() {
    if (!targetGraphics) targetGraphics = GetGameObject().GetComponent<CvnMultiImageTargetGraphics>();
    if (!targetGraphics) return false;
    // Copied again at each transition, so later changes to the component's list take effect on the
    // next one.
    graphics = targetGraphics->GetTargetGraphics();
    return !graphics.empty();
}

void CvnMultiImageButton::DoStateTransition(SelectionState state, bool instant) {
    if (!GetGraphics()) return;
    // White stays in place for a state that no case matches.
    Color tint{1, 1, 1, 1};
    switch (state) {
        case SelectionState::Normal: tint = colors.normalColor; break;
        case SelectionState::Highlighted: tint = colors.highlightedColor; break;
        case SelectionState::Pressed: tint = colors.pressedColor; break;
        case SelectionState::Selected: tint = colors.selectedColor; break;
        case SelectionState::Disabled: tint = colors.disabledColor; break;
    }
    // The references are weak, so a graphic that is gone yields null and is skipped.
    for (const auto& g : graphics)
        if (Graphic* graphic = g.Get()) graphic->CrossFadeColor(tint, instant ? 0.0f : colors.fadeDuration, true, true);
}

}  // namespace Corvana::UI
