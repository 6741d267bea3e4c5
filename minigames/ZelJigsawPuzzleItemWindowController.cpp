/*
 * Builds the menu of one category's jigsaw places: numbered tiles, a headline and a progress bar.
 * BuildMenu joins the ordered place list with the stored difficulties, ItemStates turns them into
 * one state per place, and SetUpTile dresses the tile at the same index. The tiles are existing
 * children of "#tiles"; they are all hidden first and shown again as places claim them. A click on
 * a tile only dispatches a signal with its place, so this window starts no puzzle itself.
 */
#include "minigames/ZelJigsawPuzzleItemWindowController.h"

#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthEnumExtensions.h"
#include "minigames/ZelJigsawPuzzleManager.h"
#include "sdk/ui/CvnUiExtensions.h"
#include "sdk/ui/CvnUiGradientEffect.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelAnimatedEffects.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelGridLayoutGroupCellScaler.h"
#include "ui/widgets/ZelUIExtensions.h"

namespace zel {

using namespace engine;
using State = ZelJigsawPuzzleItemWindowController::JigsawItemState;

void ZelJigsawPuzzleItemButton::DescribeProperties(ui::UIProperties<ZelJigsawPuzzleItemButton>& p) {
    using C = ZelJigsawPuzzleItemButton;
    p.Ref("labelText", &C::labelText).Ref("thumbnailImage", &C::thumbnailImage).Ref("thumnailImageGradient", &C::thumnailImageGradient);
    p.Ref("button", &C::button).Ref("questionMarkGO", &C::questionMarkGO).Ref("completedEasyGO", &C::completedEasyGO);
    p.Ref("completedMediumGO", &C::completedMediumGO).Ref("completedHardGO", &C::completedHardGO);
    p.Ref("animatedOutLine", &C::animatedOutLine).Ref("outline", &C::outline);
}

// Keeps one state per input, at the same index. For {2, 0, 1, 0} the result is Finished_Medium,
// NextJigsawItem, Finished_Easy, Locked: a passed place after the gap stays finished, and only the
// first gap becomes next.
std::vector<State> ZelJigsawPuzzleItemWindowController::ItemStates(const std::vector<int>& passedDifficulties) {
    std::vector<State> states;
    states.reserve(passedDifficulties.size());
    bool nextGiven = false;
    for (int difficulty : passedDifficulties) {
        // The range test guards the cast below; a number outside 1 to 3 counts as not passed.
        if (difficulty >= 1 && difficulty <= 3) {
            // Relies on the enum's order: 1 gives Finished_Easy (0) and 3 gives Finished_Hard (2).
            // Reordering JigsawItemState would break this.
            states.push_back(static_cast<State>(difficulty - 1));
        } else {
            states.push_back(nextGiven ? State::Locked : State::NextJigsawItem);
            nextGiven = true;
        }
    }
    return states;
}

void ZelJigsawPuzzleItemWindowController::OnCreation() {
    GameObject& root = GetGameObject();
    buttonsParent = ui_find::Object(root, "#tiles");
    scrollRect = ui_find::Get<ui::ScrollRect>(root, "#scroll");
    closeButton = ui_find::Get<ui::Button>(root, "#close");
    // The scaler sits on the tiles' parent, so it can only be asked for once that parent has been
    // found.
    gridLayoutGroupScaler = buttonsParent ? buttonsParent->GetComponent<ZelGridLayoutGroupCellScaler>() : nullptr;
    headlineText = ui_find::Get<ui::TextGraphic>(root, "#headline");
    progressBarImage = ui_find::Get<ui::Image>(root, "#progressFill");
    progressText = ui_find::Get<ui::TextGraphic>(root, "#progressText");
    helpButton = ui_find::Get<ui::Button>(root, "#help");
    ZelNewWindowController::OnCreated();
}

void ZelJigsawPuzzleItemWindowController::AddListeners() {
    ZelNewWindowController::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, &ZelJigsawPuzzleItemWindowController::OnClose);
    if (helpButton) helpButton->onClick.AddListener(this, &ZelJigsawPuzzleItemWindowController::OnHelp);
}

void ZelJigsawPuzzleItemWindowController::OpenAsNewOnPropertiesSet() {
    // Only the scroll position is reset here; the contents come from BuildMenu when the window
    // shows.
    if (scrollRect) Corvana::UI::ScrollRectExtensions::ResetVerticalPosition(*scrollRect);
}

void ZelJigsawPuzzleItemWindowController::WhileShowing() {
    ZelNewWindowController::WhileShowing();
    BuildMenu();
}

void ZelJigsawPuzzleItemWindowController::OnClose() { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); }

void ZelJigsawPuzzleItemWindowController::OnHelp() {
    ZelOverlayMessageWindowBuilder()
        .SetMessage(kHelpMessage)
        .SetStyle(ZelOverlayMessageWindowProperties::OneButton)
        .SetAnchor(TextAnchor::UpperLeft)
        .SetPhoneHorizontalLayout(true)
        .DispatchSignal();
}

void ZelJigsawPuzzleItemWindowController::BuildMenu() {
    // The category comes from the properties and the tiles from the parent, so nothing can be
    // built without both.
    if (!buttonsParent || !properties) return;
    Transform& tiles = buttonsParent->GetTransform();
    // The same tiles serve every category. After one with 12 places, one with 8 would otherwise
    // still show tiles 9 to 12 of the former.
    for (int i = 0; i < tiles.ChildCount(); ++i) tiles.GetChild(i)->GetGameObject().SetActive(false);
    const eZelPlaceCategory category = properties->windowType;
    if (headlineText) headlineText->SetText(PlaceCategoryExtensions::GetDisplayName(category) + "拼图");
    if (gridLayoutGroupScaler) {
        // The new ratio has to be in place before Rescale is called.
        gridLayoutGroupScaler->cellAspectRatio = placeItemsAspectRatio;
        gridLayoutGroupScaler->Rescale();
    }
    ZelPersistentDataManager* data = ZelPersistentDataManager::Instance;
    const ZelPersistentDataManager::PlaceList* places = data ? data->GetJigsawOrderedPlacesByCategory(category) : nullptr;
    const int percentage = ZelJigsawPuzzleManager::GetCompletePercentage(category);
    // The bar takes a fraction and the text the whole number: 45 fills 0.45 and reads "45%".
    if (progressBarImage) progressBarImage->SetFillAmount(static_cast<float>(percentage) / 100.0f);
    if (progressText) progressText->SetText(std::to_string(percentage) + "%");
    // Without a list the headline and progress are already up to date, and all tiles stay hidden.
    if (!places) return;

    const auto passed = ZelPlayerPrefUtils::GetJigsawPassedDifficultyDictionary(category);
    std::vector<int> difficulties;
    for (const ZelPlaceData* place : *places) {
        // 0 stands for not passed and remains when no stored entry carries this place's id.
        int stored = 0;
        for (const auto& [id, difficulty] : passed)
            if (place && id == place->itemID) stored = difficulty;
        // Null places get an entry too, so that states[i] still belongs to the place at index i.
        difficulties.push_back(stored);
    }
    const std::vector<State> states = ItemStates(difficulties);
    // Ends with the shorter of the two, which keeps both the place and the tile index in range.
    for (int i = 0; i < static_cast<int>(places->size()) && i < tiles.ChildCount(); ++i) {
        ZelPlaceData* place = (*places)[static_cast<std::size_t>(i)];
        auto* tile = tiles.GetChild(i)->GetGameObject().GetComponent<ZelJigsawPuzzleItemButton>();
        // A tile skipped here stays hidden from the loop at the top, and the numbers of the others
        // do not move up.
        if (!tile || !place) continue;
        SetUpTile(*tile, i, states[static_cast<std::size_t>(i)], *place, unkownItemSprite);
        tile->GetGameObject().SetActive(true);
    }
}

void ZelJigsawPuzzleItemWindowController::SetUpTile(ZelJigsawPuzzleItemButton& tile, int index, State state, ZelPlaceData& place,
                                                    const std::shared_ptr<Sprite>& unknown) {
    if (ui::TextGraphic* label = tile.labelText.Get()) label->SetText(std::to_string(index + 1));
    const bool finished = state == State::Finished_Easy || state == State::Finished_Medium || state == State::Finished_Hard;
    const bool next = state == State::NextJigsawItem;
    // Each reference may be empty or its object gone, so every switch goes through this test.
    auto show = [](const WeakRef<GameObject>& object, bool on) {
        if (GameObject* o = object.Get()) o->SetActive(on);
    };
    show(tile.questionMarkGO, !finished);
    show(tile.completedEasyGO, state == State::Finished_Easy);
    show(tile.completedMediumGO, state == State::Finished_Medium);
    show(tile.completedHardGO, state == State::Finished_Hard);
    if (auto* gradient = tile.thumnailImageGradient.Get()) gradient->SetEnabled(!finished);
    if (ui::Image* thumbnail = tile.thumbnailImage.Get()) {
        if (finished) {
            // The picture may arrive late, so the callback holds the image weakly: if the image is
            // gone by then, the result is dropped. A null sprite leaves the present picture.
            WeakRef<ui::Image> image(thumbnail);
            ZelContentPictures::Load(place.ItemMenuThumbnail.key, [image](std::shared_ptr<Sprite> sprite) {
                if (image && sprite) image->SetSprite(sprite);
            });
        } else if (unknown) {
            // Unfinished tiles, the next one included, get the placeholder instead of the place's
            // own picture.
            thumbnail->SetSprite(unknown);
        }
    }
    if (auto* outline = tile.outline.Get()) outline->SetEnabled(next);
    if (auto* animated = tile.animatedOutLine.Get()) animated->SetEnabled(next);
    ui::Button* button = tile.button.Get();
    if (!button) return;
    // Finished tiles stay clickable so that their puzzles can be played again.
    button->SetInteractable(state != State::Locked);
    // Every BuildMenu sets the same tiles up again. Without this removal a click would also fire
    // the listeners of earlier set-ups, with the places they captured.
    ButtonExtensions::RemoveAllListenersExceptClickSound(*button);
    // The listener keeps a pointer, not a copy, so the place has to outlive it or the listener be
    // replaced first.
    ZelPlaceData* target = &place;
    button->onClick.AddListener([target] {
        const ZelJigsawPuzzleManager* manager = ZelJigsawPuzzleManager::Instance;
        // Asked at click time, not at set-up, because a puzzle may have been started in between.
        if (manager && manager->IsPuzzleInProgress()) return;
        Signals::Get<ShowJigsawPuzzleOverlayDifficultySelectWindowSignal>().Dispatch(*target);
    });
}

void ZelJigsawPuzzleItemWindowController::DescribeProperties(ui::UIProperties<ZelJigsawPuzzleItemWindowController>& p) {
    using C = ZelJigsawPuzzleItemWindowController;
    ZelNewWindowController<ZelJigsawPuzzleItemWindowProperties>::DescribeProperties(p);
    p.Field("placeItemsAspectRatio", &C::placeItemsAspectRatio).Field("unkownItemSprite", &C::unkownItemSprite);
}

}  // namespace zel
