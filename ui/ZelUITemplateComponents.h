#pragma once
// The ui folder's widgets as UI templates name them ("ZelTabWidget", "ZelHorizontalSelector",
// the click sounds...), with the properties a template may set. Besides their own fields, a
// template may wire buttons to them: a selector's "previousButton" and "forwardButton", a tab
// selector's "tabButtons" (button k switches to page k).

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterZelUIComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
