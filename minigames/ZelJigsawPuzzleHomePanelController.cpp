/*
 * Fills the six category buttons of the jigsaw home panel and leads back out of the jigsaw scene.
 * WhileShowing hands each button its category and sprite, and the button asks
 * ZelJigsawPuzzleManager for the percentage at that moment, so progress made since the last set-up
 * appears. A click leaves only as a signal carrying the button's category. OnCreation looks the
 * elements up once, and later code tests each pointer, so a template may lack some of them.
 */
#include "minigames/ZelJigsawPuzzleHomePanelController.h"

#include <cstdio>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthEnumExtensions.h"
#include "minigames/ZelJigsawPuzzleManager.h"
#include "ui/frame/ZelUIFind.h"

namespace zel {

using namespace engine;

// ---- category button ----------------------------------------------------------------------------

std::string ZelJigsawPuzzleCategoryButton::Label(const std::string& displayName, int percentage) {
    // The width of 3 pads on the left: 7 becomes "  7" and 100 stays "100", so the percent signs
    // keep their place.
    char number[16];
    std::snprintf(number, sizeof number, "%3d", percentage);
    return displayName + " " + number + "%";
}

void ZelJigsawPuzzleCategoryButton::OnStarted() {
    // Both the engine's start and SetUpButton come through here; without the flag the listener
    // would be added twice and one click would dispatch two signals.
    if (listening_) return;
    listening_ = true;
    if (ui::Button* b = button.Get()) b->onClick.AddListener(this, &ZelJigsawPuzzleCategoryButton::OnClicked);
}

void ZelJigsawPuzzleCategoryButton::SetUpButton(eZelPlaceCategory value, const std::shared_ptr<Sprite>& sprite) {
    // Hooks up the click even when the set-up comes before the engine has started this component.
    OnStarted();
    // OnClicked reads this field at click time, so a later set-up changes what the click sends
    // without a new listener.
    category = value;
    if (ui::Image* image = categoryImage.Get(); image && sprite) image->SetSprite(sprite);
    if (ui::TextGraphic* label = labelText.Get())
        label->SetText(Label(PlaceCategoryExtensions::GetDisplayName(value), ZelJigsawPuzzleManager::GetCompletePercentage(value)));
}

void ZelJigsawPuzzleCategoryButton::OnClicked() { Signals::Get<MiniGameJigsawPuzzleCategoryButtonClickedSignal>().Dispatch(category); }

void ZelJigsawPuzzleCategoryButton::DescribeProperties(ui::UIProperties<ZelJigsawPuzzleCategoryButton>& p) {
    using C = ZelJigsawPuzzleCategoryButton;
    p.Ref("labelText", &C::labelText).Ref("categoryImage", &C::categoryImage).Ref("button", &C::button);
}

// ---- home panel ---------------------------------------------------------------------------------

void ZelJigsawPuzzleHomePanelController::OnCreation() {
    GameObject& root = GetGameObject();
    topBarPanel = ui_find::Object(root, "#topBar");
    backToMainButton = ui_find::Get<ui::Button>(root, "#backToMain");
    // The ids count from 1 and the array from 0: i = 0 finds "#category1", i = 5 finds
    // "#category6".
    for (int i = 0; i < 6; ++i) categoryButtons[i] = ui_find::Get<ZelJigsawPuzzleCategoryButton>(root, "#category" + std::to_string(i + 1));
    // Runs after the look-ups, so whatever the base does here meets filled pointers.
    ZelPanelController::OnCreated();
}

void ZelJigsawPuzzleHomePanelController::AddListeners() {
    ZelPanelController::AddListeners();
    if (backToMainButton) backToMainButton->onClick.AddListener(this, &ZelJigsawPuzzleHomePanelController::OnBackToMain);
}

const std::shared_ptr<Sprite>& ZelJigsawPuzzleHomePanelController::SpriteOf(eZelPlaceCategory category) const {
    switch (category) {
        case eZelPlaceCategory::Animal: return animalCategoryImage;
        case eZelPlaceCategory::Transport: return transportCategoryImage;
        case eZelPlaceCategory::Culture: return cultureCategoryImage;
        case eZelPlaceCategory::Wonder: return wonderCategoryImage;
        case eZelPlaceCategory::People: return peopleCategoryImage;
        // Takes Scenery and any value without a case of its own, so there is a member to refer to
        // for every input.
        default: return sceneryCategoryImage;
    }
}

void ZelJigsawPuzzleHomePanelController::WhileShowing() {
    ZelPanelController::WhileShowing();
    if (topBarPanel) topBarPanel->SetActive(true);
    for (int i = 0; i < 6; ++i)
        if (ZelJigsawPuzzleCategoryButton* b = categoryButtons[i]) b->SetUpButton(kCategoryOrder[i], SpriteOf(kCategoryOrder[i]));
}

void ZelJigsawPuzzleHomePanelController::OnBackToMain() {
    // Without a manager only the clean-up is skipped; the way out still runs.
    if (ZelJigsawPuzzleManager* manager = ZelJigsawPuzzleManager::Instance) manager->CleanupResources();
    Signals::Get<MiniGameJigsawSceneAboutToLeaveSignal>().Dispatch();
    // WhileShowing switches the bar on again.
    if (topBarPanel) topBarPanel->SetActive(false);
    Signals::Get<NavigateToCommonExitLoadingWindowSignal>().Dispatch();
}

void ZelJigsawPuzzleHomePanelController::DescribeProperties(ui::UIProperties<ZelJigsawPuzzleHomePanelController>& p) {
    using C = ZelJigsawPuzzleHomePanelController;
    ZelPanelController<>::DescribeProperties(p);
    p.Field("animalCategoryImage", &C::animalCategoryImage).Field("cultureCategoryImage", &C::cultureCategoryImage);
    p.Field("peopleCategoryImage", &C::peopleCategoryImage).Field("transportCategoryImage", &C::transportCategoryImage);
    p.Field("wonderCategoryImage", &C::wonderCategoryImage).Field("sceneryCategoryImage", &C::sceneryCategoryImage);
}

}  // namespace zel
