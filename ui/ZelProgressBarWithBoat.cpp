/*
 * Shows progress as a filled image with a boat at the fill's end. The parts are looked up on
 * creation and, if some were not there yet, again on start, when the stored progress is applied to
 * them.
 */
#include "ui/ZelProgressBarWithBoat.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace zel::engine;

namespace zel {

void ZelProgressBarWithBoat::BindTemplateParts() {
    Transform& self = GetTransform();
    // Only empty references are filled, so a part set by hand is kept and binding twice does no
    // harm.
    if (Transform* fill = self.Find("Fill"); fill && !filledImage) filledImage = fill->GetGameObject().GetComponent<ui::Image>();
    if (Transform* boat = self.Find("Boat"); boat && !boatImage) boatImage = &boat->GetGameObject();
    if (!rootRT) rootRT = GetGameObject().GetComponent<ui::RectTransform>();
}

void ZelProgressBarWithBoat::OnCreated() {
    BindTemplateParts();
    if (boatImage) boatImage->SetActive(false);
    // ignoreMin is needed here, since a value equal to the minimum would otherwise be turned away.
    if (minProgressDisplay > 0) SetProgress(minProgressDisplay, true);
}

void ZelProgressBarWithBoat::OnStarted() {
    // Made by a template before its children: the parts are found now and shown as set.
    if (filledImage && boatImage) return;
    BindTemplateParts();
    if (progress_ > 0) SetProgress(progress_, true);
}

bool ZelProgressBarWithBoat::BoatShown() const { return boatImage && boatImage->IsActiveSelf(); }

void ZelProgressBarWithBoat::SetProgress(float progress, bool ignoreMin) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (progress <= minProgressDisplay && !ignoreMin) return;
    // Stored even while the parts are missing, which lets OnStarted show it later.
    progress_ = progress;
    if (progress > 0 && boatImage) boatImage->SetActive(true);
    if (filledImage) filledImage->SetFillAmount(progress);
    if (boatImage && rootRT) {
        if (auto* boat = boatImage->GetComponent<ui::RectTransform>()) {
            const Vec2 at = boat->AnchoredPosition();
            // At 0.5 on a bar 400 wide the boat's x becomes 200; its y is kept.
            boat->SetAnchoredPosition({progress * rootRT->Size().x, at.y});
        }
    }
}

}  // namespace zel
