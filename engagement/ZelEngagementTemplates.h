#pragma once
// The engagement screens as UI templates name them: the achievement and task pop-ups, the
// achievement details, the choice of login, the screenshot share, the redeem and the support
// page windows, and a redeem window's row.

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterEngagementTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
