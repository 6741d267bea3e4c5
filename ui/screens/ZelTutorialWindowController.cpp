/*
 * Ties one confirm button to the signal that asks for the current window to be closed. Binding is
 * tried when listeners are added and again when properties are set, and a flag keeps it to a
 * single success.
 */
#include "ui/screens/ZelTutorialWindowController.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelSignals.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;

namespace zel {

void ZelTutorialWindowController::AddListeners() {
    ZelWindowController::AddListeners();
    ListenToButton();
}

void ZelTutorialWindowController::OnPropertiesSet() {
    ZelWindowController::OnPropertiesSet();
    ListenToButton();
}

void ZelTutorialWindowController::ListenToButton() {
    // A template sets the button after the window is made: the first showing binds it.
    if (listening_ || !confirmButton) return;
    confirmButton->onClick.AddListener(this, &ZelTutorialWindowController::OnConfirm);
    // Set only after a real binding, so a call made while the button is still missing leaves the
    // next call free to try again.
    listening_ = true;
}

// The request names no window: it goes to whichever one is current when the signal is handled.
void ZelTutorialWindowController::OnConfirm() { Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch(); }

void ZelTutorialWindowController::DescribeProperties(ui::UIProperties<ZelTutorialWindowController>& p) {
    ZelWindowController<>::DescribeProperties(p);
    p.Ref("confirmButton", &ZelTutorialWindowController::confirmButton);
}

void RegisterTitleTemplateComponents(ui::UITemplateLibrary& library) {
    ui::RegisterUIComponent<ZelTutorialWindowController>(library, "ZelTutorialWindowController");
}

}  // namespace zel
