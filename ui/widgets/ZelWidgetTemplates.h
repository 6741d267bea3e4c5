#pragma once
// The ui folder's widgets as UI templates name them (by class name: "ZelTabWidget",
// "ZelHorizontalSelector", the click sounds, togglers, pulsing effects, the grid cell scaler, the
// spinner, the boat progress bar, the title navigation; the SDK's "CvnUiSafeArea" and
// "CvnUiGradientEffect"), with their fields as the properties a template may set. Besides their own fields, a
// template may wire buttons to them: a selector's "previousButton" and "forwardButton", a tab
// selector's "tabButtons" (button k switches to page k).

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterZelWidgetTemplates(engine::ui::UITemplateLibrary& library);

}  // namespace zel
