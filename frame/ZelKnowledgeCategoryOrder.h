#pragma once
// The order in which the knowledge category window lists the place categories. It lives here,
// below the window, because the stored marker defaults and the globe's item manager walk it too;
// the window controller re-exports it as ZelMainKnowledgeCategoryWindowController::
// kOrderedKnowledgeCategories.

#include <array>

#include "frame/ZelSharedEnums.h"

namespace zel::ZelMainKnowledgeCategoryWindowControllerTypes {

inline constexpr std::array<eZelPlaceCategory, 7> kOrderedKnowledgeCategories = {
    eZelPlaceCategory::Country, eZelPlaceCategory::Wonder, eZelPlaceCategory::Transport, eZelPlaceCategory::Culture,
    eZelPlaceCategory::Animal,  eZelPlaceCategory::People, eZelPlaceCategory::Scenery,
};

}  // namespace zel::ZelMainKnowledgeCategoryWindowControllerTypes
