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
    const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (!rect || w <= 0 || h <= 0) return;
    const ScreenRect area = Screen::SafeArea();
    rect->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}

void CvnUiSafeArea::DescribeProperties(zel::engine::ui::UIProperties<CvnUiSafeArea>&) {}

}  // namespace Corvana::UI
