#pragma once
// The knowledge category window "Main_KnowledgeCategory_Window": one row per place category,
// each with a button to the category's list and a toggle for the category's markers on the
// globe, remembered across runs.

#include "engine/core/Component.h"
#include "frame/ZelKnowledgeCategoryOrder.h"
#include "frame/ZelSharedEnums.h"

namespace zel {

class ZelMainKnowledgeCategoryWindowController : public engine::Component {
public:
    // The categories in the order the rows show them; the stored marker defaults and the
    // globe's item manager walk the same list.
    static constexpr const auto& kOrderedKnowledgeCategories =
        ZelMainKnowledgeCategoryWindowControllerTypes::kOrderedKnowledgeCategories;

    // Handler of the rows' toggles: the category's markers follow the new value at once, and
    // the choice is stored.
    void OnCategoryToggleValueChanged(bool on, eZelPlaceCategory category);
};

}  // namespace zel
