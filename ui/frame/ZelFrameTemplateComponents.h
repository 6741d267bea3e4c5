#pragma once
// The screen frame's components as UI templates name them: the frame and its layers, and the
// transitions. Screens register their controllers the same way, with the one property kit
// (engine/ui/UIProperties.h); a screen's bases describe what every window or panel takes:
//
//   class MyWindow : public ZelWindowController<> {
//   public:
//       static void DescribeProperties(engine::ui::UIProperties<MyWindow>& p) {
//           ZelWindowController<>::DescribeProperties(p);   // animIn, animOut and the window's flags
//           p.Ref("titleText", &MyWindow::titleText);
//       }
//   };
//   engine::ui::RegisterUIComponent<MyWindow>(library, "MyWindow");
//
// A window's template sets its record's flags ("hideOnForegroundLost", "windowQueuePriority"
// "ForceForeground"/"Enqueue", "isPopup", "isOverlay"), a panel's its "priority"
// ("None"/"Prioritary"/"Tutorial"/"Blocker"); "animIn" and "animOut" name the objects whose
// transition shows and hides the screen.

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterFrameTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
