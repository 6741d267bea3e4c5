#pragma once
// The window "Main_Patron_Window", shown once: it asks the user to support the app by sharing one
// of the packaged share pictures to WeChat moments or to a chat. Opening it records that it was
// shown, so the window scheduler never offers it again.

#include "engine/core/Object.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
class Button;
}  // namespace zel::engine::ui

namespace zel {

class ZelMainPatronWindowController : public ZelWindowController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_Patron_Window";

    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelMainPatronWindowController>& p);

    engine::WeakRef<engine::ui::Button> closeButton;
    engine::WeakRef<engine::ui::Button> momentButton;
    engine::WeakRef<engine::ui::Button> groupButton;

    void OnCreated() override { CreatedByEngine(); }

protected:
    void AddListeners() override;
    void OnPropertiesSet() override;
    void OnCreation() override { ZelWindowController::OnCreated(); }

private:
    void OnCloseButtonClicked();
    void OnMomentButtonClicked();
    void OnGroupButtonClicked();
};

}  // namespace zel
