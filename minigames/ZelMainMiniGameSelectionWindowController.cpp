/*
 * Turns each button of the mini-game menu into one action. The guess-the-picture kinds start
 * through ZelGuessPictureManager without a scene load here, while the jigsaw and the picture
 * reveal go through LoadMiniGameScene, which differs between them only in the scene name and the
 * signal type announced. OnCreation must fill the button pointers before AddListeners copies them
 * into its table.
 */
#include "minigames/ZelMainMiniGameSelectionWindowController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "frame/ZelConstants.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelSignals.h"
#include "minigames/ZelGuessPictureManager.h"
#include "ui/frame/ZelUIFind.h"

namespace zel {

using namespace engine;

void ZelMainMiniGameSelectionWindowController::OnCreation() {
    GameObject& root = GetGameObject();
    guessPictureCountryFlagButton = ui_find::Get<ui::Button>(root, "#guessFlag");
    guessPicturePlaceItemButton = ui_find::Get<ui::Button>(root, "#guessPlace");
    guessCityButton = ui_find::Get<ui::Button>(root, "#guessCity");
    jigsawPuzzleButton = ui_find::Get<ui::Button>(root, "#jigsaw");
    pictureRevealButton = ui_find::Get<ui::Button>(root, "#pictureReveal");
    closeButton = ui_find::Get<ui::Button>(root, "#close");
    ZelWindowController::OnCreated();
}

void ZelMainMiniGameSelectionWindowController::AddListeners() {
    ZelWindowController::AddListeners();
    using C = ZelMainMiniGameSelectionWindowController;
    // Each button is paired with its member function, so a new button needs a lookup in OnCreation
    // and a row here. A null button is passed over.
    const std::pair<ui::Button*, void (C::*)()> bindings[] = {
        {closeButton, &C::OnClose},       {guessPictureCountryFlagButton, &C::OnGuessFlag}, {guessPicturePlaceItemButton, &C::OnGuessPlace},
        {guessCityButton, &C::OnGuessCity}, {jigsawPuzzleButton, &C::OnJigsaw},             {pictureRevealButton, &C::OnPictureReveal},
    };
    for (auto [button, handler] : bindings)
        if (button) button->onClick.AddListener(this, handler);
}

// Asks for all windows to close, unlike the result window's quit, which asks only for the current
// one.
void ZelMainMiniGameSelectionWindowController::OnClose() { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); }

namespace {
// Shared by the three kind buttons; without a manager a click does nothing.
void Start(GuessPictureGameType type) {
    if (ZelGuessPictureManager* manager = ZelGuessPictureManager::Instance) manager->StartGame(type);
}
}  // namespace

void ZelMainMiniGameSelectionWindowController::OnGuessFlag() { Start(GuessPictureGameType::CountryFlag); }
void ZelMainMiniGameSelectionWindowController::OnGuessPlace() { Start(GuessPictureGameType::Place); }
void ZelMainMiniGameSelectionWindowController::OnGuessCity() { Start(GuessPictureGameType::City); }

// The body lives in this source file, so only code here can instantiate it, as the two handlers
// below do.
template <class AboutToLoad>
void ZelMainMiniGameSelectionWindowController::LoadMiniGameScene(const std::string& scene) {
    const Scene* active = Engine::Get().Scenes().ActiveScene();
    if (active && active->Name() == scene) return;
    Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
    // Announced before the load is requested, so the signal goes out ahead of the scene change.
    Signals::Get<AboutToLoad>().Dispatch();
    if (ZelGameInstance* game = ZelGameInstance::Instance) game->LoadSceneSingle(scene);
}

void ZelMainMiniGameSelectionWindowController::OnJigsaw() {
    LoadMiniGameScene<MiniGameJigsawSceneAboutToLoadSignal>(ZelConstants::kJigsawPuzzleSceneName);
}

void ZelMainMiniGameSelectionWindowController::OnPictureReveal() {
    LoadMiniGameScene<MiniGamePictureRevealSceneAboutToLoadSignal>(ZelConstants::kPictureRevealSceneName);
}

}  // namespace zel
