#include "ui/screens/ZelTutorialWindowController.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelSignals.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "ui/frame/ZelFrameTemplateComponents.h"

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
    listening_ = true;
}

void ZelTutorialWindowController::OnConfirm() { Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch(); }

void RegisterTitleTemplateComponents(ui::UITemplateLibrary& library) {
    using namespace ScreenTemplates;
    auto t = WindowType<ZelTutorialWindowController>();
    t.properties["confirmButton"] = Ref(&ZelTutorialWindowController::confirmButton);
    library.RegisterComponent("ZelTutorialWindowController", std::move(t));
}

}  // namespace zel
