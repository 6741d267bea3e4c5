#pragma once
// The dinosaur list "Main_PrimordialDinosaurItem_Window": one collapsible section per primordial
// map, in map order, headed by the map's epoch, each a grid of the map's dinosaurs. The sections
// are made on the first showing and kept while the window object lives.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "frame/ZelSharedEnums.h"
#include "frame/ZelWindowProperties.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
class Button;
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

class ZelAccordionStyleGridItemsScrollViewWidget;
class ZelDinosaurAccordionStyleGridItemsWidget;
class ZelDinosaurPlaceData;

// What the list needs of the primordial-earth manager, which lives above (engine::Services);
// unset, the list has no sections' dinosaurs and no titles.
struct ZelMainPrimordialDinosaurItemWindowServices {
    static constexpr const char* kConsumer = "ZelMainPrimordialDinosaurItemWindowController";
    using DinosaurList = std::vector<ZelDinosaurPlaceData*>;
    // The Chinese name of the map's epoch; empty when the map has no epoch record.
    std::function<std::string(ePrimordialEarthGeochronologicMapType)> epochName;
    // The map's dinosaurs, or none.
    std::function<const DinosaurList*(ePrimordialEarthGeochronologicMapType)> mapDinosaurs;
    template <class Check>
    void Describe(Check& check) const {
        check("epochName", epochName);
        check("mapDinosaurs", mapDinosaurs);
    }
};

class ZelMainPrimordialDinosaurItemWindowController : public ZelNewWindowController<ZelNewWindowProperties>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_PrimordialDinosaurItem_Window";

    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelMainPrimordialDinosaurItemWindowController>& p);

    engine::ui::Button* closeButton = nullptr;
    ZelAccordionStyleGridItemsScrollViewWidget* accordionScrollView = nullptr;
    // The cell aspect ratio of the dinosaur buttons.
    float countryItemsAspectRatio = 0.8f;
    int gridColumns = 3;
    std::set<ZelDinosaurAccordionStyleGridItemsWidget*> accordionWidgets;

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void WhileShowing() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;

    void BuildDinosaurItems();

protected:
    void OnCreation() override;
};

}  // namespace zel
