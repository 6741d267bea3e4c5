/*
 * Turns a press on the difficulty overlay into a puzzle request. OnCreation looks the buttons up,
 * AddListeners then binds the ones it found, and OnChoose passes the place from the window's
 * properties to the prepare signal together with the level. The background and the levels close
 * the window through the same signal.
 */
#include "minigames/ZelJigsawPuzzleOverlayDifficultySelectWindowController.h"

#include "content/ZelPlaceData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "frame/ZelSignals.h"
#include "ui/frame/ZelUIFind.h"

namespace zel {

using namespace engine;
using Difficulty = ZelJigsawPuzzleManager::Difficulty;

void ZelJigsawPuzzleOverlayDifficultySelectWindowController::OnCreation() {
    GameObject& root = GetGameObject();
    backgroundButton = ui_find::Get<ui::Button>(root, "#background");
    easyButton = ui_find::Get<ui::Button>(root, "#easy");
    mediumButton = ui_find::Get<ui::Button>(root, "#medium");
    hardButton = ui_find::Get<ui::Button>(root, "#hard");
    ZelWindowController::OnCreated();
}

void ZelJigsawPuzzleOverlayDifficultySelectWindowController::AddListeners() {
    ZelWindowController::AddListeners();
    if (backgroundButton) backgroundButton->onClick.AddListener(this, &ZelJigsawPuzzleOverlayDifficultySelectWindowController::OnBackground);
    const std::pair<ui::Button*, Difficulty> choices[] = {{easyButton, Difficulty::Easy}, {mediumButton, Difficulty::Medium}, {hardButton, Difficulty::Hard}};
    // The init-capture copies the level into the closure, because C++17 does not let a lambda
    // capture a structured binding by name.
    for (auto [button, difficulty] : choices)
        if (button) button->onClick.AddListener([this, difficulty = difficulty] { OnChoose(difficulty); });
}

void ZelJigsawPuzzleOverlayDifficultySelectWindowController::OnBackground() { Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId); }

void ZelJigsawPuzzleOverlayDifficultySelectWindowController::OnChoose(Difficulty difficulty) {
    Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId);
    // The place is dereferenced for the signal, so without properties or a place the window just
    // closes and no puzzle is requested.
    if (ZelPlaceData* place = properties ? properties->PlaceData : nullptr)
        Signals::Get<MiniGameJigsawPuzzlePreparePuzzleSignal>().Dispatch(*place, difficulty);
}

}  // namespace zel
