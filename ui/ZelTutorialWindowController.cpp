/*
 * Runs the tutorial window, whose confirm button asks for the current window to be closed, and
 * registers that window and the boat progress bar for use in templates. The listener lives between
 * AddListeners and RemoveListeners.
 */
#include "ui/ZelTutorialWindowController.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelSignals.h"
#include "ui/ZelProgressBarWithBoat.h"
#include "ui/ZelUITemplateComponents.h"

using namespace zel::engine;

namespace zel {

// The base adds its listeners first and removes them last, so the two methods mirror each other. A
// window without a confirm button is accepted.
void ZelTutorialWindowController::AddListeners() {
    ZelWindowController::AddListeners();
    if (confirmButton) confirmButton->onClick.AddListener(this, &ZelTutorialWindowController::OnConfirm);
}

void ZelTutorialWindowController::RemoveListeners() {
    if (confirmButton) confirmButton->onClick.RemoveListener(this, &ZelTutorialWindowController::OnConfirm);
    ZelWindowController::RemoveListeners();
}

// The window does not hide itself; closing is left to whoever handles the signal.
void ZelTutorialWindowController::OnConfirm() { Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch(); }

void RegisterTitleTemplateComponents(ui::UITemplateLibrary& library) {
    using namespace ScreenTemplates;
    {
        auto t = WindowType<ZelTutorialWindowController>();
        t.properties["confirmButton"] = Ref(&ZelTutorialWindowController::confirmButton);
        library.RegisterComponent("ZelTutorialWindowController", std::move(t));
    }
    {
        // The bar finds its "Fill" and "Boat" children itself when it is made.
        ui::UIComponentType t;
        t.getOrAdd = GetOrAdd<ZelProgressBarWithBoat>();
        t.properties["minProgressDisplay"] = FloatField(&ZelProgressBarWithBoat::minProgressDisplay);
        library.RegisterComponent("ZelProgressBarWithBoat", std::move(t));
    }
}

}  // namespace zel
