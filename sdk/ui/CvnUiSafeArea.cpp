/*
 * Turns the safe area from pixels into anchor fractions of the screen. It is applied on creation,
 * and OnLateFrame applies it again once the screen's size or safe area differs from the values
 * last recorded.
 */
#include "sdk/ui/CvnUiSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace Corvana::UI {

void CvnUiSafeArea::ApplySafeArea() {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    // Recorded before the early return, so a missing rectangle or an empty screen is not retried
    // until the screen changes again.
    appliedWidth_ = Screen::Width();
    appliedHeight_ = Screen::Height();
    appliedArea_ = Screen::SafeArea();
    const auto w = static_cast<float>(appliedWidth_), h = static_cast<float>(appliedHeight_);
    if (!rect || w <= 0 || h <= 0) return;
    const ScreenRect& area = appliedArea_;
    rect->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}

void CvnUiSafeArea::OnLateFrame() {
    if (Screen::Width() != appliedWidth_ || Screen::Height() != appliedHeight_ || !(Screen::SafeArea() == appliedArea_)) ApplySafeArea();
}

void CvnUiSafeArea::DescribeProperties(zel::engine::ui::UIProperties<CvnUiSafeArea>&) {}

}  // namespace Corvana::UI
