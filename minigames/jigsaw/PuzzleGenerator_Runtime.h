#pragma once
// Cuts a picture into a jigsaw at run time: decides the shape of every edge (knob, hole or
// straight), builds each piece's opacity mask from a knob template, copies the matching part of
// the picture into a padded texture per piece, and makes one sprite object per piece under a new
// puzzle root with a prepared PuzzleController.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "minigames/jigsaw/PuzzleController.h"
#include "minigames/jigsaw/PuzzleElement.h"

namespace Tessellor {

class PuzzleGenerator_Runtime : public zel::engine::Component {
public:
    // The knob template: its alpha is the shape of a knob on a top edge; its width runs along the
    // edge, its rows go outwards, row 0 at the edge.
    std::shared_ptr<Texture> subElement;
    // Material of a loose piece (may be absent) and of a piece in its place.
    std::shared_ptr<zel::engine::Material> material, assembledMaterial;
    int cols = 2, rows = 2;
    PuzzleAnchor anchoring = PuzzleAnchor::TopLeft;
    // Picture scale applied before cutting.
    float imageScale = 1.0f;
    // Side of a piece's main body in mask pixels.
    int elementBaseSize = 200;
    // Picture pixels per world unit of the piece sprites.
    int pixelsPerUnit = 100;
    bool useShadows = false;
    zel::engine::Vec3 shadowOffset{0.1f, -0.1f, 1.0f};
    zel::engine::Color shadowColor{0, 0, 0, 0.5f};
    // Handed to the puzzle.
    float allowedDistance = 0.75f, allowedRotation = 10.0f;
    bool randomizeRotation = false;

    // The picture after scaling, the elements and the puzzle of the last cut.
    std::shared_ptr<Texture> image;
    std::shared_ptr<std::vector<PuzzleElement>> puzzleGrid;
    zel::engine::WeakRef<PuzzleController> puzzle;

    // The prepared puzzle, or none after a failure (logged).
    PuzzleController* CreatePuzzleFromImage(const std::shared_ptr<Texture>& picture, const std::string& placeItemId, bool isPad);
    // The elements of a cols x rows cut with their textures; throws on a template or picture that
    // cannot be cut.
    std::vector<PuzzleElement> GeneratePuzzlePieces(int cols, int rows, const Texture& knob, int baseSize, const Texture& picture);
    // The padded texture of one element (column x, row y from the top).
    std::shared_ptr<Texture> ExtractFromImage(const Texture& picture, const PuzzleElement& element, int x, int y, int baseSize,
                                              zel::engine::Vec2 ratio, int padX, int padY) const;
    // The puzzle root ("Puzzle_<item id>_<cols>x<rows>") with one sprite object per element.
    zel::engine::GameObject* CreateSceneObjects(const std::string& placeItemId);
    void ReleaseResources();
    std::shared_ptr<Texture> GetSourceImage() const { return image; }

    // The name of the root a cut of this size would make.
    std::string PuzzleName(const std::string& placeItemId) const;
};

}  // namespace Tessellor
