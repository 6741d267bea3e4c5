/*
 * Builds a scrolling list of dinosaur buttons, grouped into one section for each primordial map
 * value. Creation finds the close button and the scroll view, and every showing then calls the
 * builder, which returns early once the scroll view holds sections. Titles and dinosaurs come from
 * callbacks read while building, so they have to be set before the first showing.
 */
#include "knowledge/ZelMainPrimordialDinosaurItemWindowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/core/Signal.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelSignals.h"
#include "knowledge/ZelAccordionStyleGridItemsScrollViewWidget.h"
#include "knowledge/ZelDinosaurItemButtonWidget.h"
#include "knowledge/ZelListWindowSupport.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelGridLayoutGroupCellScaler.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelMainPrimordialDinosaurItemWindowController::DescribeProperties(UIProperties<ZelMainPrimordialDinosaurItemWindowController>& p) {
    using W = ZelMainPrimordialDinosaurItemWindowController;
    ZelNewWindowController::DescribeProperties(p);
    p.Field("countryItemsAspectRatio", &W::countryItemsAspectRatio).Field("gridColumns", &W::gridColumns);
}

void ZelMainPrimordialDinosaurItemWindowController::OnCreation() {
    GameObject& w = GetGameObject();
    closeButton = ui_find::Get<Button>(w, "#closeButton");
    accordionScrollView = ui_find::Get<ZelAccordionStyleGridItemsScrollViewWidget>(w, "#accordion");
    ZelNewWindowController::OnCreated();
}

void ZelMainPrimordialDinosaurItemWindowController::AddListeners() {
    ZelNewWindowController::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, [] { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); });
}

void ZelMainPrimordialDinosaurItemWindowController::OpenAsNewOnPropertiesSet() {
    // The sections outlive a closing, so a new opening moves the list back to its top.
    if (accordionScrollView) list_window::ScrollToTop(accordionScrollView->scrollRect.Get());
}

void ZelMainPrimordialDinosaurItemWindowController::WhileShowing() {
    ZelNewWindowController::WhileShowing();
    BuildDinosaurItems();
}

void ZelMainPrimordialDinosaurItemWindowController::BuildDinosaurItems() {
    if (!accordionScrollView) return;
    accordionScrollView->RunCreation();
    // Without this return, each showing would initialise the section of every map again.
    if (accordionScrollView->HoldsSections()) return;
    const auto& services = Services::Get<ZelMainPrimordialDinosaurItemWindowServices>();
    for (int s = 0; s < static_cast<int>(ePrimordialEarthGeochronologicMapType::Count); ++s) {
        const auto map = static_cast<ePrimordialEarthGeochronologicMapType>(s);
        // An unset callback gives an empty title, and the section is still made.
        const std::string title = services.epochName ? services.epochName(map) : std::string();
        auto* section = dynamic_cast<ZelDinosaurAccordionStyleGridItemsWidget*>(accordionScrollView->InitializeAccordionWidget(s, title, gridColumns));
        // The cast gives null when the widget is not a dinosaur section; that map is skipped and
        // the loop goes on.
        if (!section) continue;
        // The ratio is set before the buttons are set up, and Rescale runs after them, so it works
        // with the final ratio and the filled grid.
        if (section->gridLGScaler) section->gridLGScaler->cellAspectRatio = countryItemsAspectRatio;
        const auto* dinosaurs = services.mapDinosaurs ? services.mapDinosaurs(map) : nullptr;
        // Buttons are numbered by list position, so a null entry leaves its number out: with a
        // null in the middle of three, only buttons 0 and 2 are set up.
        if (dinosaurs)
            for (std::size_t i = 0; i < dinosaurs->size(); ++i)
                if ((*dinosaurs)[i]) section->SetUpButton(static_cast<int>(i), *(*dinosaurs)[i]);
        if (section->gridLGScaler) section->gridLGScaler->Rescale();
        accordionWidgets.insert(section);
    }
}

}  // namespace zel
