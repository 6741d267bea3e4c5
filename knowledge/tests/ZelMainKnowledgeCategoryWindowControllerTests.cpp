/*
 * Tests a window of category switches: the order of its rows, and what a switch does to the stored
 * choice and to the markers in the scene. The toggle handler is called directly, without a tap,
 * and its effects are read back from the preferences, the marker objects and the item manager.
 * Each toggle test starts its own engine before creating objects, with preference persistence
 * turned off.
 */
#include "knowledge/ZelMainKnowledgeCategoryWindowController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Templates.h"
#include "frame/ZelPreferenceManager.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "interaction/ZelPlaceMarker.h"

using namespace zel;
using namespace zel::engine;

TEST(ZelMainKnowledgeCategoryWindowControllerTest, OrderOfTheRows) {
    const auto& order = ZelMainKnowledgeCategoryWindowController::kOrderedKnowledgeCategories;
    // Comparing whole lists checks the order and the length, so adding, dropping or moving a
    // category in the constant fails here.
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
    // The fallback of 9 would come back if the key were absent, so reading 0 proves that the off
    // choice was really written under this name.
    EXPECT_EQ(PlayerPrefs::GetInt("MainPM_ShowMarkerAnimal", 9), 0);
    window->OnCategoryToggleValueChanged(true, eZelPlaceCategory::Animal);
    EXPECT_TRUE(ZelPreferenceManager::AreMarkersShown(eZelPlaceCategory::Animal));
}

TEST(ZelMainKnowledgeCategoryWindowControllerTest, ATurnedOffCategoryHidesItsMarkersAtOnceAndForcesAFullRePlacement) {
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    // Registered before the markers are added; this bare template carries just the marker
    // component the test needs.
    engine.Templates().Register("KnowledgePlaceStillMarker", [](GameObject& o) { o.AddComponent<ZelPlaceMarker>(); });
    auto* items = Objects::Create("SurfaceItems")->AddComponent<ZelMainSceneSurfaceItemManager>();
    ZelAnimalPlaceData panda;
    ZelWonderPlaceData wall;
    // Two markers of different categories, so the test can tell hiding one category from hiding
    // everything.
    ZelPlaceMarker* pandaMarker = items->AddPlaceMarker(panda, false);
    ZelPlaceMarker* wallMarker = items->AddPlaceMarker(wall, false);
    ASSERT_TRUE(pandaMarker && wallMarker);
    auto* window = Objects::Create("Main_KnowledgeCategory_Window")->AddComponent<ZelMainKnowledgeCategoryWindowController>();
    window->OnCategoryToggleValueChanged(false, eZelPlaceCategory::Animal);
    // No engine step lies between the toggle and these checks, so the marker has to be hidden
    // within the call itself, not on a later update.
    EXPECT_FALSE(pandaMarker->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(wallMarker->GetGameObject().IsActiveSelf());
    EXPECT_EQ(items->itemDirtyLevel, ItemsTransformUpdateRule::AllItemsExceptAlwaysCleanToUpdate);
    window->OnCategoryToggleValueChanged(true, eZelPlaceCategory::Animal);
    // The same marker object comes back; switching a category off hides its marker and does not
    // destroy it.
    EXPECT_TRUE(pandaMarker->GetGameObject().IsActiveSelf());
}
