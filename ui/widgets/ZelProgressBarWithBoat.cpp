/*
 * Shows progress as a filled image and slides a boat along the bar to the end of the fill.
 * Creation hides the boat and may push the minimum through SetProgress, which every later update
 * also uses.
 */
#include "ui/widgets/ZelProgressBarWithBoat.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelProgressBarWithBoat::OnCreation() {
    boatShown = false;
    if (Image* boat = boatImage.Get()) boat->GetGameObject().SetActive(false);
    // ignoreMin is needed here, since a value equal to the minimum is otherwise rejected.
    if (minProgressDisplay > 0.0f) SetProgress(minProgressDisplay, true);
}

void ZelProgressBarWithBoat::SetProgress(float progress, bool ignoreMin) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (progress <= minProgressDisplay && !ignoreMin) return;
    // Zero leaves the boat's visibility as it was; only a positive value shows it.
    if (progress > 0.0f) {
        boatShown = true;
        if (Image* boat = boatImage.Get()) boat->GetGameObject().SetActive(true);
    }
    fillAmount = progress;
    if (Image* fill = filledImage.Get()) fill->SetFillAmount(progress);
    const float width = rootRT ? rootRT->GetRect().width : barWidth;
    // At 0.5 on a bar 600 wide, boatX is 300; the boat keeps its own height.
    boatX = progress * width;
    if (Image* boat = boatImage.Get())
        if (RectTransform* r = boat->GetRectTransform()) r->SetAnchoredPosition({boatX, r->AnchoredPosition().y});
}

// ---- Template properties ----

void ZelProgressBarWithBoat::DescribeProperties(engine::ui::UIProperties<ZelProgressBarWithBoat>& p) {
    using S = ZelProgressBarWithBoat;
    p.Field("minProgressDisplay", &S::minProgressDisplay).Ref("filledImage", &S::filledImage).Ref("boatImage", &S::boatImage).Ref("rootRT", &S::rootRT);
}

}  // namespace zel
