#pragma once
// The knowledge category window "Main_KnowledgeCategory_Window": one row per place category,
// each with a button to the category's list and a toggle for the category's markers on the
// globe, remembered across runs.

#include <array>

#include "frame/ZelKnowledgeCategoryOrder.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelWindowProperties.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
class Button;
class ScrollRect;
class Toggle;
}  // namespace zel::engine::ui

namespace zel {

class ZelMainKnowledgeCategoryWindowController : public ZelNewWindowController<ZelNewWindowProperties>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_KnowledgeCategory_Window";
    // The categories in the order the rows show them; the stored marker defaults and the
    // globe's item manager walk the same list.
    static constexpr const auto& kOrderedKnowledgeCategories =
        ZelMainKnowledgeCategoryWindowControllerTypes::kOrderedKnowledgeCategories;
    static constexpr std::size_t kRowCount = kOrderedKnowledgeCategories.size();

    engine::ui::ScrollRect* scrollRect = nullptr;
    engine::ui::Button* closeButton = nullptr;
    // Entry j belongs to category j of kOrderedKnowledgeCategories ("#categoryButton<j>",
    // "#categoryToggle<j>").
    std::array<engine::ui::Button*, kRowCount> orderedCategoryButtons{};
    std::array<engine::ui::Toggle*, kRowCount> orderedCategoryToggles{};

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void OnPropertiesSet() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;

    // The toggles show the stored choices; setting them runs no handler.
    void LoadPreferences();
    void UpdateMarkerToggleValue(eZelPlaceCategory category, bool on);
    engine::ui::Toggle* GetToggle(eZelPlaceCategory category) const;

    // Country opens the country list, the six place categories their item list.
    void OnCategoryButtonClicked(eZelPlaceCategory category);
    // Handler of the rows' toggles: the category's markers follow the new value at once, and
    // the choice is stored.
    void OnCategoryToggleValueChanged(bool on, eZelPlaceCategory category);

protected:
    void OnCreation() override;
};

}  // namespace zel
