/*
 * Ties each row of the category list to navigation and to the markers on the globe. Creation finds
 * the row widgets by numbered names, and the listeners then bind row j to entry j of
 * kOrderedKnowledgeCategories, so that index is the link between a widget and its category.
 * Whenever properties are set, the toggles are filled from the stored preferences without raising
 * their handlers. A button click leaves through a navigation signal; a toggle change goes to the
 * item manager and then to the preferences.
 */
#include "knowledge/ZelMainKnowledgeCategoryWindowController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelPreferenceManager.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "knowledge/ZelListWindowSupport.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelMainKnowledgeCategoryWindowController::OnCreation() {
    GameObject& w = GetGameObject();
    scrollRect = ui_find::Get<ScrollRect>(w, "#scrollRect");
    closeButton = ui_find::Get<Button>(w, "#closeButton");
    for (std::size_t j = 0; j < kRowCount; ++j) {
        orderedCategoryButtons[j] = ui_find::Get<Button>(w, "#categoryButton" + std::to_string(j));
        orderedCategoryToggles[j] = ui_find::Get<Toggle>(w, "#categoryToggle" + std::to_string(j));
    }
    // The base set-up runs after the lookups, so whatever it triggers already finds the widget
    // pointers filled.
    ZelNewWindowController::OnCreated();
}

void ZelMainKnowledgeCategoryWindowController::AddListeners() {
    ZelNewWindowController::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, [] { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); });
    for (std::size_t j = 0; j < kRowCount; ++j) {
        // A fresh constant per turn, captured by value, so each handler keeps its own category
        // after the loop has ended.
        const eZelPlaceCategory category = kOrderedKnowledgeCategories[j];
        if (orderedCategoryButtons[j]) orderedCategoryButtons[j]->onClick.AddListener(this, [this, category] { OnCategoryButtonClicked(category); });
        if (orderedCategoryToggles[j])
            orderedCategoryToggles[j]->onValueChanged.AddListener(this, [this, category](bool on) { OnCategoryToggleValueChanged(on, category); });
    }
}

void ZelMainKnowledgeCategoryWindowController::OnPropertiesSet() {
    ZelNewWindowController::OnPropertiesSet();
    LoadPreferences();
}

void ZelMainKnowledgeCategoryWindowController::OpenAsNewOnPropertiesSet() { list_window::ScrollToTop(scrollRect); }

void ZelMainKnowledgeCategoryWindowController::LoadPreferences() {
    for (eZelPlaceCategory category : kOrderedKnowledgeCategories) UpdateMarkerToggleValue(category, ZelPreferenceManager::AreMarkersShown(category));
}

void ZelMainKnowledgeCategoryWindowController::UpdateMarkerToggleValue(eZelPlaceCategory category, bool on) {
    // A notifying setter would run OnCategoryToggleValueChanged and write back the very value that
    // was just read.
    if (Toggle* toggle = GetToggle(category)) toggle->SetIsOnWithoutNotify(on);
}

Toggle* ZelMainKnowledgeCategoryWindowController::GetToggle(eZelPlaceCategory category) const {
    // The result is null both for a category outside the list and for a row whose toggle was not
    // found, so callers test it.
    for (std::size_t j = 0; j < kRowCount; ++j)
        if (kOrderedKnowledgeCategories[j] == category) return orderedCategoryToggles[j];
    return nullptr;
}

void ZelMainKnowledgeCategoryWindowController::OnCategoryButtonClicked(eZelPlaceCategory category) {
    using Kind = ZelMainKnowledgeItemWindowProperties::eItemWindowType;
    // Country has a list window and a signal of its own; the item window's kinds below cover the
    // other six.
    if (category == eZelPlaceCategory::Country) {
        Signals::Get<NavigateToKnowledgeCountryItemWindowSignal>().Dispatch();
        return;
    }
    Kind kind;
    switch (category) {
        case eZelPlaceCategory::Wonder: kind = Kind::WonderItems; break;
        case eZelPlaceCategory::Transport: kind = Kind::TransportItems; break;
        case eZelPlaceCategory::Culture: kind = Kind::CultureItems; break;
        case eZelPlaceCategory::Animal: kind = Kind::AnimalItems; break;
        case eZelPlaceCategory::People: kind = Kind::PeopleItems; break;
        case eZelPlaceCategory::Scenery: kind = Kind::SceneryItems; break;
        // Any other category opens nothing, and kind is never read without a value.
        default: return;
    }
    ZelMainKnowledgeItemWindowProperties properties(kind);
    Signals::Get<NavigateToKnowledgeItemWindowSignal>().Dispatch(properties);
}

void ZelMainKnowledgeCategoryWindowController::OnCategoryToggleValueChanged(bool on, eZelPlaceCategory category) {
    // The globe shows or hides the category's markers first, then the choice is stored.
    if (ZelMainSceneSurfaceItemManager* items = ZelMainSceneSurfaceItemManager::Instance) items->SetPlaceMarkersActive(category, on);
    // Runs without an item manager too, so the choice is kept even when there are no markers to
    // switch.
    ZelPreferenceManager::SetMarkersShown(category, on);
}

}  // namespace zel
