/*
 * Builds the country list as six accordion sections and answers a pick. A fresh opening asks for
 * the build, which adds sections only while the scroll view holds none, and then scrolls to the
 * top. Each section draws its countries from the persistent data through one filter, and each
 * button keeps a pointer to its record. A click passes that record on to the selection, the
 * details window and the globe in turn.
 */
#include "knowledge/ZelMainKnowledgeCountryItemWindowController.h"

#include <string>

#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelPlaceMarker.h"
#include "knowledge/ZelAbstractAccordionStyleGridItemsWidget.h"
#include "knowledge/ZelAccordionStyleGridItemsScrollViewWidget.h"
#include "knowledge/ZelListWindowSupport.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelGridLayoutGroupCellScaler.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {
using Filter = ZelPersistentDataManager::CountryListFilter;
// Must keep the order of kSectionTitles, as one index picks from both: index 3 pairs the North
// America filter with "北美洲". Reordering only one list would put countries under the wrong heading.
constexpr std::array<Filter, 6> kSectionFilters = {Filter::AsiaKnowledgeCountries,         Filter::AfricaKnowledgeCountries,
                                                   Filter::EuropeKnowledgeCountries,       Filter::NorthAmericaKnowledgeCountries,
                                                   Filter::SouthAmericaKnowledgeCountries, Filter::OceaniaKnowledgeCountries};
// How fast the globe turns to a place picked in a list.
constexpr float kFlyToLerpSpeed = 0.01f;
}  // namespace

void ZelMainKnowledgeCountryItemWindowController::DescribeProperties(UIProperties<ZelMainKnowledgeCountryItemWindowController>& p) {
    using W = ZelMainKnowledgeCountryItemWindowController;
    ZelNewWindowController::DescribeProperties(p);
    // Both values are read while the sections are built, so changing them later does not reach
    // sections that already exist.
    p.Field("countryItemsAspectRatio", &W::countryItemsAspectRatio).Field("gridColumns", &W::gridColumns);
}

void ZelMainKnowledgeCountryItemWindowController::OnCreation() {
    GameObject& w = GetGameObject();
    returnButton = ui_find::Get<Button>(w, "#returnButton");
    closeButton = ui_find::Get<Button>(w, "#closeButton");
    accordionScrollView = ui_find::Get<ZelAccordionStyleGridItemsScrollViewWidget>(w, "#accordion");
    ZelNewWindowController::OnCreated();
}

void ZelMainKnowledgeCountryItemWindowController::AddListeners() {
    ZelNewWindowController::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, [] { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); });
    // Closes only this window, by its id, whereas the close button asks for all windows to close.
    if (returnButton) returnButton->onClick.AddListener(this, [] { Signals::Get<RequestCloseWindowSignal>().Dispatch(std::string(kScreenId)); });
}

void ZelMainKnowledgeCountryItemWindowController::OpenAsNewOnPropertiesSet() {
    BuildCountryItems();
    if (accordionScrollView) list_window::ScrollToTop(accordionScrollView->scrollRect.Get());
}

void ZelMainKnowledgeCountryItemWindowController::BuildCountryItems() {
    if (!accordionScrollView) return;
    accordionScrollView->RunCreation();
    // Checked after the view's own creation has run. Without this return, every fresh opening
    // would set up the six sections again.
    if (accordionScrollView->HoldsSections()) return;
    ZelPersistentDataManager* content = ZelPersistentDataManager::Instance;
    for (std::size_t s = 0; s < kSectionFilters.size(); ++s) {
        ZelAbstractAccordionStyleGridItemsWidget* made = accordionScrollView->InitializeAccordionWidget(static_cast<int>(s), kSectionTitles[s], gridColumns);
        auto* section = dynamic_cast<ZelCountryAccordionStyleGridItemsWidget*>(made);
        // A widget of another type is passed over, and the remaining sections are still built.
        if (!section) continue;
        if (section->gridLGScaler) section->gridLGScaler->cellAspectRatio = countryItemsAspectRatio;
        const ZelPersistentDataManager::CountryList* countries = content ? content->GetCountries(kSectionFilters[s]) : nullptr;
        // The section then keeps its title but gets no buttons. Since later openings return early,
        // the content must be available by the first one.
        if (!countries) continue;
        for (std::size_t i = 0; i < countries->size(); ++i) {
            ZelCountryPlaceData* country = (*countries)[i];
            // A null entry is skipped but its index is still used up: with entry 1 null, the
            // buttons are set up as 0 and 2.
            if (!country) continue;
            // Captures the pointer, not the record, so the records must live as long as the
            // buttons.
            section->SetUpButton(static_cast<int>(i), country->NameCN, country->ItemMenuThumbnail, [this, country] { OnCountryClicked(*country); });
        }
        // Runs after the buttons are set up, so the scaling takes in the finished grid and the
        // aspect ratio given above.
        if (section->gridLGScaler) section->gridLGScaler->Rescale();
    }
}

void ZelMainKnowledgeCountryItemWindowController::OnCountryClicked(ZelCountryPlaceData& country) {
    list_window::SelectThroughUI(country.MarkerComponent.Get(), &GetGameObject());
    // The true asks the details window to show its return button.
    ZelMainKnowledgeCountryDetailsWindowProperties properties(country, true);
    Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().Dispatch(properties);
    // Without a globe only the flight is left out; the selection and the details window have
    // already been handled.
    if (ZelEarthInteraction* earth = ZelEarthInteraction::Instance) earth->FlyToPlace(&country, kFlyToLerpSpeed);
}

}  // namespace zel
