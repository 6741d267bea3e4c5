#pragma once
// The component on a puzzle's root object: the pieces of one puzzle with their homes, the player's
// progress, and pointer input turned into moves. It picks up the piece (or the group of joined
// pieces) under the pointer, lets it follow and turn, and on release joins it to neighbours that
// fit or snaps it home when it lies close enough. Before a game it lays the puzzle out for the
// camera and deals the pieces into the free areas beside it; it saves and restores progress.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Bounds.h"
#include "engine/scene/Camera.h"
#include "minigames/jigsaw/PuzzleElement.h"
#include "minigames/jigsaw/PuzzlePiece.h"

namespace Tessellor {

class PuzzlePieceGroup;

// Where the puzzle root's origin lies on the assembled picture.
enum class PuzzleAnchor { TopLeft = 0, Center = 1 };

// The answer of one frame of input.
enum class PuzzleState { None = 0, DragPiece = 1, ReturnPiece = 2, DropPiece = 3, RotatePiece = 4, PuzzleAssembled = 5 };

class PuzzleController : public zel::engine::Component {
public:
    enum class ScreenAnchor { None = 0, TopLeft = 1, Center = 2, BottomLeft = 3 };

    // Tags of the puzzle's root and of its board.
    static constexpr const char* kPuzzleMainTag = "Puzzle_Main";
    static constexpr const char* kPuzzleBackgroundTag = "Puzzle_Background";

    // ---- Settings (generated puzzles keep these defaults unless cutting sets them) ----
    bool enablePositionSaving = true;
    bool enablePiecesGroups = true;
    // A single group holding every piece also counts as complete, wherever it lies.
    bool assembleInAnyPlace = false;
    // Pieces can be turned and must be turned back to fit.
    bool randomizeRotation = false;
    // A held piece is turned but not moved.
    bool changeOnlyRotation = false;
    // The home test measures distance in 3D instead of in the picture plane.
    bool fullyIn3D = false;
    PuzzleAnchor anchoring = PuzzleAnchor::TopLeft;
    // Gaps of the dealing areas (see AlignWithCameraCenterAndCalculateDecomposition).
    float horizontalAreaOffsetToBackground = 1.0f, horizontalAreaOffsetToEdge = 0.8f, horizontalAreaOffsetToTopBottom = 1.0f;
    float verticalAreaOffsetToBackground = 1.0f, verticalAreaOffsetToEdge = 0.8f, verticalAreaOffsetToLeftRight = 3.0f;
    // Largest tilt of a dealt piece, degrees.
    float decompositionMaxRotation = 15.0f;
    // Smoothing time of moves that go home.
    float movementTime = 0.1f;
    // Degrees per second of turning, or per step with gradualRotation.
    float rotationSpeed = 90.0f;
    bool gradualRotation = false;
    // How far a held piece is lifted towards the camera.
    float dragOffsetZ = 2.0f;
    // Tilt of a held piece following the pointer (0: none).
    float dragTiltSpeed = 2.0f;
    // Tap to pick up and tap again to drop instead of holding.
    bool alternativeDragging = false;
    // Home tolerance.
    float allowedDistance = 0.5f, allowedRotation = 10.0f;
    // Joining tolerance.
    float groupingDistance = 0.3f;
    // Pieces start in place and every drop counts as placed.
    bool invertedRules = false;
    // A click on a second piece swaps the two pieces' places (off in generated puzzles).
    bool swapPuzzleMode = false;

    // ---- State ----
    std::vector<PuzzlePiece> pieces;
    zel::engine::Bounds puzzleBounds;
    std::shared_ptr<zel::engine::Material> pieceMaterial_assembled;
    zel::engine::Transform* thisTransform = nullptr;
    PuzzleState state = PuzzleState::None;
    std::shared_ptr<const std::vector<PuzzleElement>> puzzleGrid;
    // Pieces not yet in place, in the order they were first moved.
    std::vector<int> movedPieces;
    std::vector<PuzzlePiece*> overlappedPieces;
    // Loose pieces not in place (kept while groups are enabled).
    std::vector<int> ungroupedPieces;
    zel::engine::Vec3 pieceCenterOffset{0};
    zel::engine::Vec2 oldPointerPosition{0};
    int currentPiece = -1, swapPiece = -1;
    zel::engine::Transform* currentObjectTransform = nullptr;
    PuzzlePieceGroup* currentGroup = nullptr;
    zel::engine::GameObject* currentObject = nullptr;
    float timeToRotate = 0.0f, grabTime = -1.0f;
    // Set by cutting: the place shown (it goes out with the win) and the layout kind.
    std::string PlaceItemId;
    bool IsPad = false;

    // ---- Layout and dealing ----
    zel::engine::WeakRef<zel::engine::Camera> gameCamera;
    bool hasDecomposed = false;
    bool willDecomposeToLeft = false, willDecomposeToRight = false, willDecomposeToTop = false, willDecomposeToBottom = false;
    zel::engine::Vec3 leftDecomposeCenter{0}, rightDecomposeCenter{0}, topDecomposeCenter{0}, bottomDecomposeCenter{0};
    zel::engine::Vec2 leftDecomposeSize{0}, rightDecomposeSize{0}, topDecomposeSize{0}, bottomDecomposeSize{0};
    // The dealing result by piece index.
    std::map<int, zel::engine::Vec3> targetPositions;

    void OnCreated() override { thisTransform = &GetTransform(); }
    // Takes the main camera when none is set.
    void OnEnabled() override;

    // ---- Pieces and input ----
    // Builds the pieces from the root's children (a first child tagged as the board is skipped).
    void Prepare();
    void CalculateBounds();
    void SetPiecesActive(bool active);
    // The topmost piece under the pointer: of the moved pieces only (latest first), or of all.
    int GetPointedPieceId(zel::engine::Vec3 pointer, bool onlyMoved) const;
    PuzzlePiece* GetCurrentPiece();
    int GetPieceId(const PuzzlePiece& piece) const;
    // One frame of input: pointer in world space, whether the pointer is pressed, turning input.
    PuzzleState ProcessPuzzle(zel::engine::Vec3 pointer, bool dragInput, float rotationInput);
    // time 0 moves at once, below 0 takes movementTime.
    void MovePiece(int index, zel::engine::Vec3 target, bool inLocalSpace, float time);
    // Index -1 picks a random loose piece (a hint).
    void ReturnPiece(int index, float time);
    void ReturnCurrentPiece(float time);
    void ReturnAll(float time);
    bool IsPieceInPlace(int index, float distance, float rotation) const;
    bool IsPieceInPlace(const PuzzlePiece& piece, float distance, float rotation) const;
    bool IsAssembled() const;
    void UpdateUngroupedPiecesList();
    void CreateUngroupedPiecesList();
    // Joins every pair of overlapping moved pieces that fit.
    void TryToClampAllGroups();
    int RemainingPieces() const { return static_cast<int>(movedPieces.size()); }

    // ---- Layout and dealing ----
    // Moves the puzzle to the view's centre, chooses the dealing areas and sets the camera's size.
    void AlignWithCameraCenterAndCalculateDecomposition(zel::engine::Camera* camera, bool centered);
    // The orthographic size for a multiplier and the areas' sizes it leaves.
    float GetDecomposeAreaSize(float multiplier, float& horizontalWidth, float& horizontalHeight, float& verticalWidth,
                               float& verticalHeight) const;
    // Deals the pieces (every one, or those of the filter) into the areas; the reason on failure.
    std::optional<std::string> DecomposePuzzle(bool allowUnassembled, const std::vector<int>* filter);
    // Deals the loose pieces again.
    std::optional<std::string> ShufflePuzzle();
    // The start of the inverted variant: every piece counts as moved where it stands.
    void NonrandomPuzzle();
    void SetAnchor(PuzzleAnchor anchor);
    void FitToScreen(zel::engine::Camera& camera, ScreenAnchor anchor);

    // ---- Progress ----
    void SaveProgress(const std::string& key);
    void LoadProgress(const std::string& key);
    void ResetProgress(const std::string& key);

    // The board: a child tagged as the board that shows the whole picture behind the pieces.
    zel::engine::SpriteRenderer* GenerateBackground(const std::shared_ptr<Texture>& picture, const std::string& frameTemplate, float borderPixels,
                                                    bool fitToPuzzle, bool centered);

private:
    PuzzleState Drop();
    void RemoveFromLists(int index);
    void TurnHeld(float degrees);
};

}  // namespace Tessellor
