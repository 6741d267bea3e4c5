/*
 * Hands one entry of a puzzle list to a game controller, on enabling or on request, and remembers
 * its index once both the index and the controller are valid.
 */
#include "minigames/jigsaw/ChoosePuzzleFromList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "minigames/jigsaw/GameController.h"

namespace Tessellor {

using zel::engine::Log;

void ChoosePuzzleFromList::OnEnabled() {
    if (!gameController) {
        Log::Warning("There's no <i>GameController</i> assigned to <b>ChoosePuzzle</b> component");
        gameController = GetGameObject().GetComponent<GameController>();
    }
    SwitchPuzzle(activePuzzle);
}

void ChoosePuzzleFromList::SwitchPuzzle(int index) {
    GameController* game = gameController.Get();
    if (index < 0 || index >= static_cast<int>(puzzles.size())) {
        Log::Warning("Saved puzzle number is out of <i>Puzzles list</i> in <b>ChoosePuzzle</b> component");
        if (game) game->SetEnabled(false);
        return;
    }
    if (!game) return;
    activePuzzle = index;
    game->SwitchPuzzle(puzzles[static_cast<std::size_t>(index)].puzzle.Get(), puzzles[static_cast<std::size_t>(index)].background.Get());
    // Enabled after the switch, so a controller that was off starts up with the chosen puzzle
    // already set instead of the previous one.
    game->SetEnabled(true);
}

}  // namespace Tessellor
