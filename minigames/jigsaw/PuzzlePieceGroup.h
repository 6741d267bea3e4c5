#pragma once
// Pieces joined together: a group object under the puzzle root whose children are the joined
// pieces, moved and homed as one. A piece is loose while its parent is the puzzle root.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Tessellor {

class PuzzleController;
class PuzzlePiece;

class PuzzlePieceGroup : public zel::engine::Component {
public:
    std::vector<PuzzlePiece*> puzzlePieces;
    zel::engine::Transform* thisTransform = nullptr;

    void OnCreated() override { thisTransform = &GetTransform(); }

    // The group object when the object's parent carries a group, else the object itself.
    static zel::engine::GameObject* GetGroupObjectIfPossible(zel::engine::GameObject* object);
    // The group that holds the piece, or none while it is loose.
    static PuzzlePieceGroup* GroupOf(const PuzzlePiece& piece);
    // Joins the held piece's group (or the piece) with the other's when some pair of them fits.
    static bool MergeGroupsOrPieces(PuzzlePiece& held, PuzzlePiece& other, PuzzleController& puzzle);
    // Moves the moving piece's group (or the piece) so that it stands exactly where it belongs
    // next to the fixed one, when they are neighbours, turned alike and close enough.
    static bool TryClampPieces(PuzzlePiece& moving, PuzzlePiece& fixed, PuzzleController& puzzle);

    void AddNewPiece(PuzzlePiece& piece);
    // The group object to the mean of its members' bounds centres, the members under it again.
    void RecalculateCenterAndTransformGroup();
};

}  // namespace Tessellor
