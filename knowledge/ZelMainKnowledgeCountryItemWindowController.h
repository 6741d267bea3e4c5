#pragma once
// The country list "Main_KnowledgeCountryItem_Window": one collapsible section per continent, each
// a grid of the knowledge countries' flags and names. A flag selects the country on the globe,
// opens its details window with a return button (the list stays behind it) and flies there.
// The sections are built on the first fresh opening and kept while the window object lives.

#include <array>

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
class ZelCountryPlaceData;

class ZelMainKnowledgeCountryItemWindowController : public ZelNewWindowController<ZelNewWindowProperties>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_KnowledgeCountryItem_Window";
    // The continents in the order of their sections.
    static constexpr std::array<const char*, 6> kSectionTitles = {"亚洲", "非洲", "欧洲", "北美洲", "南美洲", "大洋洲"};

    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelMainKnowledgeCountryItemWindowController>& p);

    engine::ui::Button* returnButton = nullptr;
    engine::ui::Button* closeButton = nullptr;
    ZelAccordionStyleGridItemsScrollViewWidget* accordionScrollView = nullptr;
    float countryItemsAspectRatio = 1.25f;
    int gridColumns = 3;

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;

    // Builds the six sections unless the scroll view holds sections already.
    void BuildCountryItems();
    void OnCountryClicked(ZelCountryPlaceData& country);

protected:
    void OnCreation() override;
};

}  // namespace zel
