#include "knowledge/ZelMainKnowledgeCategoryWindowController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "frame/ZelPreferenceManager.h"

using namespace zel;
using namespace zel::engine;

TEST(ZelMainKnowledgeCategoryWindowControllerTest, OrderOfTheRows) {
    const auto& order = ZelMainKnowledgeCategoryWindowController::kOrderedKnowledgeCategories;
    EXPECT_EQ(std::vector<eZelPlaceCategory>(order.begin(), order.end()),
              (std::vector<eZelPlaceCategory>{eZelPlaceCategory::Country, eZelPlaceCategory::Wonder, eZelPlaceCategory::Transport,
                                              eZelPlaceCategory::Culture, eZelPlaceCategory::Animal, eZelPlaceCategory::People,
                                              eZelPlaceCategory::Scenery}));
}

TEST(ZelMainKnowledgeCategoryWindowControllerTest, ATogglePersistsTheMarkerChoice) {
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    auto* window = Objects::Create("Main_KnowledgeCategory_Window")->AddComponent<ZelMainKnowledgeCategoryWindowController>();
    window->OnCategoryToggleValueChanged(false, eZelPlaceCategory::Animal);
    EXPECT_FALSE(ZelPreferenceManager::AreMarkersShown(eZelPlaceCategory::Animal));
    EXPECT_EQ(PlayerPrefs::GetInt("MainPM_ShowMarkerAnimal", 9), 0);
    window->OnCategoryToggleValueChanged(true, eZelPlaceCategory::Animal);
    EXPECT_TRUE(ZelPreferenceManager::AreMarkersShown(eZelPlaceCategory::Animal));
}
