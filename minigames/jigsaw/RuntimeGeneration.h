#pragma once
// The jigsaw scene's entry point: hands a picture to the puzzle generator, puts the board under the
// pieces and gives the ready puzzle to the game controller, which scatters the pieces and runs the
// game.

#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Tessellor {

class GameController;
class PuzzleGenerator_Runtime;

struct RuntimeGeneration_StartPuzzleFinished final : zel::engine::Event<> {};
// The picture could not be cut: nothing of the puzzle is left.
struct RuntimeGeneration_StartPuzzleFailed final : zel::engine::Event<> {};

class RuntimeGeneration : public zel::engine::Component {
public:
    // The picture to cut (set by the jigsaw manager).
    std::shared_ptr<zel::engine::Texture> image;
    bool generateBackground = true;
    // Every game starts fresh: the saved pieces and layout go, hints and time are reset.
    bool clearOldSaves = true;
    // Object template of the board frame: child 0 the board area, child 1 the frame.
    std::string backgroundAndBorderTemplate;
    // Frame width in picture pixels.
    float backgroundBorderPixel = 4.0f;
    RuntimeGeneration_StartPuzzleFinished startPuzzleFinished;
    RuntimeGeneration_StartPuzzleFailed startPuzzleFailed;
    zel::engine::WeakRef<Tessellor::PuzzleGenerator_Runtime> PuzzleGenerator;
    zel::engine::WeakRef<Tessellor::GameController> GameController;

    void SetRows(float rows);
    void SetCols(float cols);
    // Cuts the picture and starts the game once the puzzle is ready; a cut that fails raises
    // startPuzzleFailed instead of waiting for a puzzle that never comes.
    void GeneratePuzzle(const std::string& placeItemId, bool isPad);
    void DestroyPreviousPuzzle();

private:
    zel::engine::Routine StartPuzzleWhenReady();
    zel::engine::RoutineHandle starting_;
};

}  // namespace Tessellor
