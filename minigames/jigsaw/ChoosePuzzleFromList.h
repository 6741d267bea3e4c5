#pragma once
// A sample component of the jigsaw engine (no screen of the app uses it): starts one of several
// prepared puzzles, each with its board, on a game controller.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/SpriteRenderer.h"

namespace Tessellor {

class GameController;
class PuzzleController;

class ChoosePuzzleFromList : public zel::engine::Component {
public:
    struct PuzzleEntry {
        zel::engine::WeakRef<PuzzleController> puzzle;
        zel::engine::WeakRef<zel::engine::SpriteRenderer> background;
    };

    zel::engine::WeakRef<GameController> gameController;
    int activePuzzle = 0;
    zel::engine::Vec3 puzzlePosition{0};
    std::vector<PuzzleEntry> puzzles;

    // Takes the game controller on its own object when none is set, then starts the active puzzle.
    void OnEnabled() override;
    // An index outside the list switches the game controller off.
    void SwitchPuzzle(int index);
};

}  // namespace Tessellor
