#pragma once
// The globe scene's tutorial window "Main_OverlayTutorial_Window": a plain window whose one button
// closes it.

#include "engine/core/Object.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine::ui {
class Button;
class UITemplateLibrary;
}  // namespace zel::engine::ui

namespace zel {

class ZelTutorialWindowController : public ZelWindowController<> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelTutorialWindowController>& p);
    engine::WeakRef<engine::ui::Button> confirmButton;

protected:
    void AddListeners() override;
    void OnPropertiesSet() override;

private:
    void ListenToButton();
    void OnConfirm();
    bool listening_ = false;
};

// The tutorial window as the UI templates name it.
void RegisterTitleTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
