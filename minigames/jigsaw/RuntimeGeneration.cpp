/*
 * Starts and tears down a jigsaw round around the puzzle generator. GeneratePuzzle switches the
 * game controller off and has the picture cut; on success a routine clears old saves and builds
 * the board as configured, and only then switches the controller on and reports the start.
 * DestroyPreviousPuzzle also drops the generator reference, so a generator must be assigned again
 * before the next cut, or that cut ends in startPuzzleFailed.
 */
#include "minigames/jigsaw/RuntimeGeneration.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "minigames/jigsaw/GameController.h"
#include "minigames/jigsaw/PuzzleGenerator_Runtime.h"

namespace Tessellor {

using namespace zel::engine;

void RuntimeGeneration::SetRows(float rows) {
    // The fraction is cut off, not rounded: 3.9 gives 3 rows.
    if (PuzzleGenerator_Runtime* g = PuzzleGenerator.Get()) g->rows = static_cast<int>(rows);
}

void RuntimeGeneration::SetCols(float cols) {
    if (PuzzleGenerator_Runtime* g = PuzzleGenerator.Get()) g->cols = static_cast<int>(cols);
}

void RuntimeGeneration::GeneratePuzzle(const std::string& placeItemId, bool isPad) {
    Tessellor::GameController* game = GameController.Get();
    PuzzleGenerator_Runtime* generator = PuzzleGenerator.Get();
    if (game) game->SetEnabled(false);
    PuzzleController* puzzle = generator ? generator->CreatePuzzleFromImage(image, placeItemId, isPad) : nullptr;
    if (game) game->puzzle = puzzle;
    if (!puzzle) {
        startPuzzleFailed.Invoke();
        return;
    }
    // A start still waiting from an earlier call would otherwise run on beside the new one and
    // raise the finished event twice.
    StopRoutine(starting_);
    starting_ = StartRoutine(StartPuzzleWhenReady());
}

Routine RuntimeGeneration::StartPuzzleWhenReady() {
    while (PuzzleGenerator && !PuzzleGenerator->puzzle) co_await NextFrame();
    PuzzleGenerator_Runtime* generator = PuzzleGenerator.Get();
    Tessellor::GameController* game = GameController.Get();
    // The wait above also ends when the generator is gone, so this check must come before its
    // puzzle is used.
    if (!generator || !game) co_return;
    PuzzleController* puzzle = generator->puzzle.Get();
    const std::string name = puzzle->GetGameObject().Name();
    game->puzzle = puzzle;
    if (clearOldSaves) {
        // The puzzle object's name is the save key. As it contains the grid size, clearing a 4x3
        // cut leaves saves of other sizes alone.
        PlayerPrefs::DeleteKey(name);
        PlayerPrefs::DeleteKey(name + "_Positions");
        game->ResetHintTimer();
    }
    if (generateBackground) {
        SpriteRenderer* board = puzzle->GenerateBackground(generator->image, backgroundAndBorderTemplate, backgroundBorderPixel, true,
                                                           puzzle->anchoring == PuzzleAnchor::Center);
        game->background = board;
        // Only the frame template's children show.
        if (board) board->SetEnabled(false);
    }
    // Switched on last, once the puzzle and the background are in place.
    game->SetEnabled(true);
    startPuzzleFinished.Invoke();
}

void RuntimeGeneration::DestroyPreviousPuzzle() {
    // Stopped first, so that the waiting routine cannot resume on a puzzle that is being taken
    // down.
    StopRoutine(starting_);
    if (PuzzleGenerator_Runtime* generator = PuzzleGenerator.Get()) generator->ReleaseResources();
    if (Tessellor::GameController* game = GameController.Get()) {
        if (PuzzleController* puzzle = game->puzzle.Get()) Objects::Destroy(&puzzle->GetGameObject());
        if (SpriteRenderer* board = game->background.Get()) Objects::Destroy(&board->GetGameObject());
        game->background.Reset();
        game->puzzle.Reset();
        game->SetEnabled(false);
    }
    PuzzleGenerator.Reset();
}

}  // namespace Tessellor
