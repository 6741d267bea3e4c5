/*
 * Fills a grid of buttons from one of two lists and opens whatever is tapped. WhileShowing hides
 * the old buttons, picks the list from properties->windowType and lets BuildPlaceItems or
 * BuildModelItems fill the grid by index, reusing children before copying the template. Place taps
 * lead to the details window, with a download offer first for remote content, while model taps go
 * straight to the full-screen turntable. The click handlers hold plain pointers to the place
 * records, so those records must outlive the buttons.
 */
#include "knowledge/ZelMainKnowledgeItemWindowController.h"

#include "content/ZelDownloadGate.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthEnumExtensions.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelPlaceMarker.h"
#include "knowledge/ZelListWindowSupport.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelGridLayoutGroupCellScaler.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {
constexpr float kFlyToLerpSpeed = 0.01f;
using Requester = ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes::eFullScreenTurnTableRequester;
}  // namespace

// Writes category on every path, so callers may pass an uninitialised variable. They must still
// test the result: Country with false means that the kind has no category, not that it lists
// countries.
bool ItemWindowTypeExtensions::GetPlaceCategory(eItemWindowType kind, eZelPlaceCategory& category) {
    switch (kind) {
        case eItemWindowType::WonderItems: category = eZelPlaceCategory::Wonder; return true;
        case eItemWindowType::TransportItems: category = eZelPlaceCategory::Transport; return true;
        case eItemWindowType::CultureItems: category = eZelPlaceCategory::Culture; return true;
        case eItemWindowType::AnimalItems: category = eZelPlaceCategory::Animal; return true;
        case eItemWindowType::PeopleItems: category = eZelPlaceCategory::People; return true;
        case eItemWindowType::SceneryItems: category = eZelPlaceCategory::Scenery; return true;
        default: category = eZelPlaceCategory::Country; return false;
    }
}

void ZelMainKnowledgeItemWindowController::DescribeProperties(UIProperties<ZelMainKnowledgeItemWindowController>& p) {
    using W = ZelMainKnowledgeItemWindowController;
    ZelNewWindowController::DescribeProperties(p);
    p.Field("placeItemsAspectRatio", &W::placeItemsAspectRatio).Field("modelItemsAspectRatio", &W::modelItemsAspectRatio);
    p.Field("buttonItemTemplate", &W::buttonItemTemplate);
}

void ZelMainKnowledgeItemWindowController::OnCreation() {
    GameObject& w = GetGameObject();
    buttonsParent = ui_find::Get<RectTransform>(w, "#buttonsParent");
    scrollRect = ui_find::Get<ScrollRect>(w, "#scrollRect");
    returnButton = ui_find::Get<Button>(w, "#returnButton");
    closeButton = ui_find::Get<Button>(w, "#closeButton");
    // Sits on the same element as buttonsParent, whose children it sizes.
    gridLayoutGroupScaler = ui_find::Get<ZelGridLayoutGroupCellScaler>(w, "#buttonsParent");
    headlineText = ui_find::Get<TextGraphic>(w, "#headlineText");
    // Calls the base version on purpose; the override in this class only calls CreatedByEngine().
    ZelNewWindowController::OnCreated();
}

void ZelMainKnowledgeItemWindowController::AddListeners() {
    ZelNewWindowController::AddListeners();
    // Close leaves all windows, while return closes only this one and so goes one step back.
    if (closeButton) closeButton->onClick.AddListener(this, [] { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); });
    if (returnButton) returnButton->onClick.AddListener(this, [] { Signals::Get<RequestCloseWindowSignal>().Dispatch(std::string(kScreenId)); });
}

// The list is sent to the top here and not in WhileShowing, which rebuilds the grid without
// touching the scroll position.
void ZelMainKnowledgeItemWindowController::OpenAsNewOnPropertiesSet() { list_window::ScrollToTop(scrollRect); }

// Place lists take the display name of their category, the model list has its own fixed headline,
// and any other kind gives an empty string.
std::string ZelMainKnowledgeItemWindowController::GetHeadlineText(eItemWindowType kind) {
    eZelPlaceCategory category;
    if (ItemWindowTypeExtensions::GetPlaceCategory(kind, category)) return PlaceCategoryExtensions::GetDisplayName(category);
    return kind == eItemWindowType::ModelItems ? kModelHeadline : "";
}

// Only looks up and never creates: with 12 children, index 11 gives the last button and index 12
// gives null. A negative index or a missing parent gives null too.
GameObject* ZelMainKnowledgeItemWindowController::GetChildButton(int index) const {
    if (!buttonsParent || index < 0) return nullptr;
    Transform& parent = buttonsParent->GetGameObject().GetTransform();
    return index < parent.ChildCount() ? &parent.GetChild(index)->GetGameObject() : nullptr;
}

// Unlike GetChildButton, this makes a copy of the template when the index lies past the prepared
// children. The builders check the result for null and skip that entry.
GameObject* ZelMainKnowledgeItemWindowController::ButtonOrNewCopy(int index) {
    return list_window::ChildOrNewCopy(buttonsParent ? &buttonsParent->GetGameObject().GetTransform() : nullptr, index, buttonItemTemplate);
}

// Children are hidden, not destroyed, so the next build can use them again. If 12 buttons exist
// and the new list has 5 places, buttons 5 to 11 stay hidden.
void ZelMainKnowledgeItemWindowController::DeactiveAllItems() {
    if (!buttonsParent) return;
    for (Transform* child : buttonsParent->GetGameObject().GetTransform().Children()) child->GetGameObject().SetActive(false);
}

// The order matters: everything is hidden first, then the builders switch on the buttons they
// fill. Hiding afterwards would leave an empty grid.
void ZelMainKnowledgeItemWindowController::WhileShowing() {
    ZelNewWindowController::WhileShowing();
    DeactiveAllItems();
    // Without properties the window falls back to the model list.
    const eItemWindowType kind = properties ? properties->windowType : eItemWindowType::ModelItems;
    if (headlineText) headlineText->SetText(GetHeadlineText(kind));
    // The model list is not reached through the category window, so it has no step back to offer.
    if (returnButton) returnButton->GetGameObject().SetActive(kind != eItemWindowType::ModelItems);
    const bool models = kind == eItemWindowType::ModelItems;
    if (gridLayoutGroupScaler) gridLayoutGroupScaler->cellAspectRatio = models ? modelItemsAspectRatio : placeItemsAspectRatio;
    if (models)
        BuildModelItems();
    else
        BuildPlaceItems(kind);
    // Comes last, when the aspect ratio is set and the buttons for this list are active.
    if (gridLayoutGroupScaler) gridLayoutGroupScaler->Rescale();
}

// Place i goes into button i. A null place is skipped together with its button, which stays
// hidden, so the later places keep their positions. Nothing is built when the kind has no category
// or the category has no list.
void ZelMainKnowledgeItemWindowController::BuildPlaceItems(eItemWindowType kind) {
    eZelPlaceCategory category;
    ZelPersistentDataManager* content = ZelPersistentDataManager::Instance;
    if (!content || !ItemWindowTypeExtensions::GetPlaceCategory(kind, category)) return;
    const ZelPersistentDataManager::PlaceList* places = content->GetOrderedPlacesByCategory(category);
    if (!places) return;
    for (std::size_t i = 0; i < places->size(); ++i) {
        ZelPlaceData* place = (*places)[i];
        GameObject* button = ButtonOrNewCopy(static_cast<int>(i));
        // A prepared child that is no button stays hidden.
        if (!place || !button || !button->GetComponent<Button>()) continue;
        // The last value in the braces is true for a place that has a 3D model. Whether the
        // content is remote is asked at the tap, not while the grid is built.
        list_window::SetUpGridButton(*button, {place->NameCN, &place->ItemMenuThumbnail, place->ModelData != nullptr}, [this, place] {
            if (place->IsRemoteContent())
                TryOpenRemotePlaceItemDetailsWindow(*place);
            else
                OpenPlaceItemDetailsWindow(*place);
        });
        // Shown only after the name, picture and click handler are in place.
        button->SetActive(true);
    }
}

// Works like BuildPlaceItems but walks the models and reaches each place through its model. A
// model without a place leaves its button hidden.
void ZelMainKnowledgeItemWindowController::BuildModelItems() {
    ZelPersistentDataManager* content = ZelPersistentDataManager::Instance;
    if (!content) return;
    const auto& models = content->AllPlaceModels();
    for (std::size_t i = 0; i < models.size(); ++i) {
        ZelPlaceData* place = models[i] ? models[i]->PlaceData : nullptr;
        GameObject* button = ButtonOrNewCopy(static_cast<int>(i));
        if (!place || !button || !button->GetComponent<Button>()) continue;
        // Uses the turntable thumbnail, and the tap opens the model without the remote check made
        // for places.
        list_window::SetUpGridButton(*button, {place->NameCN, &place->TurnTableThumbnail, false}, [this, place] { OpenModel(*place); });
        button->SetActive(true);
    }
}

// The answer to the download offer can come after this window is gone, so the callback holds it
// weakly and then does nothing. The place itself is held by a plain pointer and must live until
// the answer.
void ZelMainKnowledgeItemWindowController::TryOpenRemotePlaceItemDetailsWindow(ZelPlaceData& place) {
    WeakRef<ZelMainKnowledgeItemWindowController> self(this);
    ZelPlaceData* record = &place;
    ZelDownloadGate::OpenOrOfferDownload(place.ContentImageAddressableKey(), {kDownloadMessage, "确定"}, [self, record] {
        if (self) self->OpenPlaceItemDetailsWindow(*record);
    });
}

// Selects the marker on behalf of the UI, opens the details window, then sends the globe to the
// place if there is one. The true in the properties makes the details window show its return
// button.
void ZelMainKnowledgeItemWindowController::OpenPlaceItemDetailsWindow(ZelPlaceData& place) {
    list_window::SelectThroughUI(place.MarkerComponent.Get(), &GetGameObject());
    ZelMainKnowledgePlaceDetailsWindowProperties properties(place, true);
    Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().Dispatch(properties);
    if (ZelEarthInteraction* earth = ZelEarthInteraction::Instance) earth->FlyToPlace(&place, kFlyToLerpSpeed);
}

void ZelMainKnowledgeItemWindowController::OpenModel(ZelPlaceData& place) {
    list_window::SelectThroughUI(place.MarkerComponent.Get(), &GetGameObject());
    // No projection image is passed, since there is no mini window to return to, and the last
    // value selects the Chinese description. With ModelItemWindow as requester the full-screen
    // view shows its close icon and ends the narration when it hides.
    ZelMainKnowledgeFullScreenTurnTableWindowProperties properties(place, true, Requester::ModelItemWindow, nullptr, true);
    Signals::Get<KnowledgePlaceTurnTableFullScreenStartedSignal>().Dispatch(properties);
}

}  // namespace zel
