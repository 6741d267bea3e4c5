/*
 * Runs the play on one puzzle, from collecting its pieces to detecting that it is complete.
 * Prepare must come first, since the other methods address pieces by their index in the list it
 * builds. ProcessPuzzle is then called with each frame's input: it picks up a piece or its group,
 * drags and turns it, and hands over to Drop on release, which tries joining before it tests for
 * home. Progress lives in movedPieces and ungroupedPieces; MovePiece takes an index out of both
 * when its target is home, and IsAssembled reads them to decide the end.
 */
#include "minigames/jigsaw/PuzzleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "minigames/jigsaw/JigsawRandom.h"
#include "minigames/jigsaw/PuzzlePieceGroup.h"

namespace Tessellor {

using namespace zel::engine;

namespace {

void Erase(std::vector<int>& list, int value) { list.erase(std::remove(list.begin(), list.end(), value), list.end()); }

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

void PuzzleController::OnEnabled() {
    if (!gameCamera) gameCamera = Camera::Main();
}

// ---- Pieces ----

void PuzzleController::Prepare() {
    // Under inverted rules a drop already counts as placed, so there is nothing for groups to do.
    if (invertedRules) enablePiecesGroups = false;
    hasDecomposed = false;
    thisTransform = &GetTransform();
    pieces.clear();
    movedPieces.clear();
    ungroupedPieces.clear();
    const std::vector<Transform*> children = thisTransform->Children();
    std::size_t first = 0;
    if (!children.empty() && children.front()->GetGameObject().CompareTag(kPuzzleBackgroundTag)) first = 1;
    // A material set beforehand is kept; otherwise the first piece's material is shared by all.
    if (!pieceMaterial_assembled && first < children.size())
        if (auto* r = children[first]->GetGameObject().GetComponent<SpriteRenderer>()) pieceMaterial_assembled = r->SharedMaterial();
    pieces.reserve(children.size() - first);
    for (std::size_t i = first; i < children.size(); ++i) {
        pieces.emplace_back(*children[i], pieceMaterial_assembled);
        const std::size_t index = pieces.size() - 1;
        // Grid cells are matched by piece index, not child index: with a board as child 0, child 3
        // becomes piece 2 and takes cell 2. The pointer leads into puzzleGrid, so that vector must
        // outlive its use; pieces beyond the grid get no cell.
        if (puzzleGrid && index < puzzleGrid->size()) pieces.back().element = &(*puzzleGrid)[index];
    }
    if (pieces.empty()) {
        Log::Warning("In some reason the amount of pieces is 0!");
        return;
    }
    CalculateBounds();
    GetGameObject().SetTag(kPuzzleMainTag);
}

void PuzzleController::CalculateBounds() {
    if (pieces.empty() || !pieces.front().renderer) return;
    // Starting from a point on the first piece keeps the world origin out of the bounds.
    puzzleBounds = Bounds(pieces.front().renderer->WorldBounds().center, Vec3(0));
    for (const PuzzlePiece& p : pieces)
        if (p.renderer) puzzleBounds.Encapsulate(p.renderer->WorldBounds());
}

void PuzzleController::SetPiecesActive(bool active) {
    for (PuzzlePiece& p : pieces)
        if (p.Object().IsActiveSelf() != active) p.Object().SetActive(active);
}

// Tests the pieces' bounding boxes, not their cut outlines, and returns -1 when nothing is hit.
int PuzzleController::GetPointedPieceId(Vec3 pointer, bool onlyMoved) const {
    auto hit = [&](int i) {
        const PuzzlePiece& p = pieces[static_cast<std::size_t>(i)];
        if (!p.renderer) return false;
        const Bounds b = p.renderer->WorldBounds();
        // Using the box's own depth reduces the test to x and y, so the pointer's z does not
        // matter.
        return b.Contains(Vec3(pointer.x, pointer.y, b.center.z));
    };
    if (onlyMoved) {
        for (auto it = movedPieces.rbegin(); it != movedPieces.rend(); ++it)
            if (*it >= 0 && *it < static_cast<int>(pieces.size()) && hit(*it)) return *it;
        return -1;
    }
    for (int i = static_cast<int>(pieces.size()) - 1; i >= 0; --i)
        if (hit(i)) return i;
    return -1;
}

PuzzlePiece* PuzzleController::GetCurrentPiece() {
    return currentPiece >= 0 && currentPiece < static_cast<int>(pieces.size()) ? &pieces[static_cast<std::size_t>(currentPiece)] : nullptr;
}

// Compares addresses, so the argument must be an element of pieces; a copy of one gives -1.
int PuzzleController::GetPieceId(const PuzzlePiece& piece) const {
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (&pieces[i] == &piece) return static_cast<int>(i);
    return -1;
}

// ---- Input ----

PuzzleState PuzzleController::ProcessPuzzle(Vec3 pointer, bool dragInput, float rotationInput) {
    // A finished puzzle answers before any input is read, so its pieces cannot be picked up again.
    if (IsAssembled()) return PuzzleState::PuzzleAssembled;
    state = PuzzleState::None;
    bool input = dragInput || rotationInput != 0.0f;
    const float now = Time::GameTime();

    if (input && !currentObject) {
        // Blocks a new pickup for 0.1 s after the last one: after a grab at 5.00 and a quick drop,
        // a press at 5.05 does nothing.
        if (now - grabTime < 0.1f) return PuzzleState::None;
        // Searching only the moved pieces leaves those already home fixed in place.
        currentPiece = GetPointedPieceId(pointer, true);
        if (PuzzlePiece* piece = GetCurrentPiece()) {
            GameObject* object = &piece->Object();
            currentGroup = nullptr;
            if (enablePiecesGroups) {
                // From here on the group's object is what moves, while currentPiece still names
                // the member that was grabbed.
                object = PuzzlePieceGroup::GetGroupObjectIfPossible(object);
                currentGroup = object->GetComponent<PuzzlePieceGroup>();
            }
            currentObject = object;
            currentObjectTransform = &object->GetTransform();
            const Vec3 position = currentObjectTransform->Position();
            // Remembering where the object was gripped keeps it from jumping its origin to the
            // pointer.
            pieceCenterOffset = Vec3(pointer.x - position.x, pointer.y - position.y, 0);
            // Drop adds the same offset back under the same condition, so these settings must not
            // change while a piece is held.
            if (!changeOnlyRotation && !swapPuzzleMode)
                currentObjectTransform->SetPosition(Vec3(position.x, position.y, position.z - dragOffsetZ));
            state = PuzzleState::DragPiece;
            grabTime = now;
            // A scattered piece straightens when it is picked up.
            currentObjectTransform->SetLocalRotation(math::Identity());
        }
    }
    if (!currentObject) {
        currentPiece = -1;
        return PuzzleState::None;
    }

    // From here input means "keep holding". After a tap at 5.00 the piece is held until 5.10
    // whatever the button does; then a released button keeps it held and the next press turns
    // input false, which leads to Drop.
    if (alternativeDragging) input = now - grabTime < 0.1f ? true : !input;

    // Without touches a held piece turns continuously, as if the turning input were fully on.
    if (changeOnlyRotation && Input::TouchCount() == 0) rotationInput = 1.0f;
    if (!changeOnlyRotation && !swapPuzzleMode) {
        const Vec3 position = currentObjectTransform->Position();
        currentObjectTransform->SetPosition(Vec3(pointer.x - pieceCenterOffset.x, pointer.y - pieceCenterOffset.y, position.z));
    }

    // Smooth turning scales with frame time: 90 degrees per second over 0.02 s gives 1.8 degrees
    // at full input. Gradual turning applies rotationSpeed as one whole step and then waits 0.25
    // s.
    if (rotationInput != 0.0f && randomizeRotation && (!gradualRotation || now > timeToRotate)) {
        TurnHeld(gradualRotation ? rotationSpeed : rotationInput * rotationSpeed * Time::DeltaTime());
        timeToRotate = now + 0.25f;
        // A lone piece is gripped anew after the turn, since its old offset belonged to the old
        // angle; a group keeps its grip.
        if (!currentGroup) {
            const Vec2 offset = pieces[static_cast<std::size_t>(currentPiece)].GetPieceCenterOffset();
            pieceCenterOffset = Vec3(offset, 0);
        }
        state = PuzzleState::RotatePiece;
    }

    if (dragTiltSpeed > 0.0f) {
        const Vec2 p(pointer.x, pointer.y);
        const Vec2 moved = p - oldPointerPosition;
        const Quat tilt = math::Euler(moved.y * dragTiltSpeed * 10.0f, -moved.x * dragTiltSpeed * 10.0f, 0);
        const Quat current = currentObjectTransform->LocalRotation();
        // The target is rebuilt from the turn about z alone, so tilts do not pile up from frame to
        // frame, and the piece eases flat again when the pointer rests.
        currentObjectTransform->SetLocalRotation(math::Nlerp(current, tilt * Quat(current.w, 0, 0, current.z), std::clamp(Time::DeltaTime(), 0.0f, 1.0f)));
        oldPointerPosition = p;
    }

    if (input) return state;
    return Drop();
}

// Turns the held object about the grabbed piece's centre rather than its own origin, so a group
// pivots around the piece under the pointer. With the centre at (2, 0) and the origin at (0, 0),
// 90 degrees takes the origin to (2, -2).
void PuzzleController::TurnHeld(float degrees) {
    PuzzlePiece& held = pieces[static_cast<std::size_t>(currentPiece)];
    const Vec3 centre = held.renderer ? held.renderer->WorldBounds().center : held.transform->Position();
    const Quat turn = math::AngleAxis(degrees, Vec3(0, 0, 1));
    const Vec3 position = currentObjectTransform->Position();
    currentObjectTransform->SetPosition(centre + math::Rotate(turn, position - centre));
    currentObjectTransform->SetRotation(turn * currentObjectTransform->Rotation());
}

PuzzleState PuzzleController::Drop() {
    // Only the turn about the view axis stays.
    Quat q = currentObjectTransform->LocalRotation();
    q.x = 0;
    q.y = 0;
    // Clearing two components shortens the quaternion, so it is normalised; if almost nothing is
    // left, identity avoids a division by near zero.
    currentObjectTransform->SetLocalRotation(glm::length(q) > 1e-6f ? glm::normalize(q) : math::Identity());
    if (!changeOnlyRotation && !swapPuzzleMode) {
        const Vec3 position = currentObjectTransform->Position();
        // The lift is undone before the bounds are compared below, so the tests see the piece at
        // its resting depth.
        currentObjectTransform->SetPosition(Vec3(position.x, position.y, position.z + dragOffsetZ));
    }
    PuzzlePiece& held = pieces[static_cast<std::size_t>(currentPiece)];

    if (enablePiecesGroups && !swapPuzzleMode) {
        // Candidates are collected before any merge, because merging changes the membership that
        // this loop checks.
        overlappedPieces.clear();
        auto bounds = [](const PuzzlePiece& p) { return p.renderer ? p.renderer->WorldBounds() : Bounds(p.transform->Position(), Vec3(0)); };
        PuzzlePieceGroup* heldGroup = PuzzlePieceGroup::GroupOf(held);
        for (int index : movedPieces) {
            if (index == currentPiece || index < 0 || index >= static_cast<int>(pieces.size())) continue;
            PuzzlePiece& candidate = pieces[static_cast<std::size_t>(index)];
            if (heldGroup) {
                if (PuzzlePieceGroup::GroupOf(candidate) == heldGroup) continue;
                const Bounds cb = bounds(candidate);
                // A candidate touching several members is listed once for each of them.
                for (PuzzlePiece* member : heldGroup->puzzlePieces)
                    if (bounds(*member).Intersects(cb)) overlappedPieces.push_back(&candidate);
            } else if (bounds(held).Intersects(bounds(candidate))) {
                overlappedPieces.push_back(&candidate);
            }
        }
        bool merged = false;
        for (PuzzlePiece* candidate : overlappedPieces)
            if (PuzzlePieceGroup::MergeGroupsOrPieces(held, *candidate, *this)) merged = true;
        overlappedPieces.clear();
        if (merged) {
            // Pieces that now hang under a group must leave the loose list, or a random hint could
            // pick them.
            UpdateUngroupedPiecesList();
            state = PuzzleState::DropPiece;
        }
    }

    // A piece that joined a group in this drop moves in the group's space: it goes home by the
    // group's rule like one that was picked up in a group.
    PuzzlePieceGroup* group = enablePiecesGroups ? PuzzlePieceGroup::GroupOf(held) : nullptr;
    if (group && !swapPuzzleMode) {
        // The front member alone is tested and speaks for the whole group.
        if (!group->puzzlePieces.empty() &&
            (invertedRules || IsPieceInPlace(*group->puzzlePieces.front(), allowedDistance, allowedRotation))) {
            const std::vector<PuzzlePiece*> members = group->puzzlePieces;
            for (PuzzlePiece* member : members) {
                // Homes are stored in the root's space, so each member returns under the root
                // before ReturnPiece moves it in local coordinates.
                member->transform->SetParent(thisTransform, true);
                const int index = GetPieceId(*member);
                if (invertedRules) RemoveFromLists(index);
                else ReturnPiece(index, movementTime);
            }
            group->puzzlePieces.clear();
            Objects::Destroy(&group->GetGameObject());
            state = PuzzleState::ReturnPiece;
        } else {
            state = PuzzleState::DropPiece;
        }
    } else if (!swapPuzzleMode) {
        if (invertedRules || IsPieceInPlace(held, allowedDistance, allowedRotation)) {
            // Under inverted rules the piece stays where it was dropped and only leaves the lists.
            if (invertedRules) RemoveFromLists(currentPiece);
            else ReturnPiece(currentPiece, movementTime);
            state = PuzzleState::ReturnPiece;
        } else {
            state = PuzzleState::DropPiece;
        }
    }
    if (!swapPuzzleMode) {
        currentObject = nullptr;
        currentObjectTransform = nullptr;
        currentGroup = nullptr;
        currentPiece = -1;
    }
    return state;
}

bool PuzzleController::IsPieceInPlace(int index, float distance, float rotation) const {
    if (index < 0 || index >= static_cast<int>(pieces.size())) return false;
    return IsPieceInPlace(pieces[static_cast<std::size_t>(index)], distance, rotation);
}

bool PuzzleController::IsPieceInPlace(const PuzzlePiece& piece, float distance, float rotation) const {
    // The home is taken through the root's transform, so the test still holds after the whole
    // puzzle has been moved.
    const Vec3 home = thisTransform->TransformPoint(piece.startPosition);
    const Vec3 position = piece.transform->Position();
    if (fullyIn3D) {
        const Vec3 d = position - home;
        if (!(glm::dot(d, d) < distance * distance)) return false;
    } else {
        const Vec2 d(position.x - home.x, position.y - home.y);
        // The limit itself does not count: with 0.5 allowed, an offset of (0.3, 0.3) is about 0.42
        // and passes, while (0.5, 0) fails.
        if (!(glm::length(d) < distance)) return false;
    }
    if (randomizeRotation) {
        const float turned = std::abs(piece.transform->LocalRotation().z - piece.startRotation.z) * math::kRad2Deg;
        if (!(turned < rotation)) return false;
    }
    return true;
}

// Both lists must drop the index: left in movedPieces it would keep the puzzle unfinished, left in
// ungroupedPieces it could still be drawn as a hint.
void PuzzleController::RemoveFromLists(int index) {
    Erase(movedPieces, index);
    Erase(ungroupedPieces, index);
}

void PuzzleController::MovePiece(int index, Vec3 target, bool inLocalSpace, float time) {
    if (index < 0 || index >= static_cast<int>(pieces.size())) {
        Log::Warning("<color=red>WARNING</color>: No suitable piece for returning (all in place or grouped)");
        return;
    }
    PuzzlePiece& piece = pieces[static_cast<std::size_t>(index)];
    // An earlier move still under way would otherwise keep pulling the piece towards its old
    // target.
    StopRoutine(piece.move);
    if (time == 0.0f) {
        piece.targetPosition = target;
        if (inLocalSpace) piece.transform->SetLocalPosition(target);
        else piece.transform->SetPosition(target);
    } else {
        if (time < 0.0f) time = movementTime;
        if (GetGameObject().IsActiveInHierarchy()) {
            piece.move = StartRoutine(piece.Move(target, inLocalSpace, time));
        } else {
            // An inactive puzzle runs no routines: the move ends at once.
            piece.targetPosition = target;
            if (inLocalSpace) piece.transform->SetLocalPosition(target);
            else piece.transform->SetPosition(target);
        }
    }
    // The lists change at once, before the move ends, so the last piece sent home completes the
    // puzzle in the same frame.
    if (piece.IsHome(target)) {
        piece.Assemble();
        RemoveFromLists(index);
    } else if (!Contains(movedPieces, index)) {
        // Added once only, which preserves the order of first moves that picking relies on. The
        // loose list is not extended here; CreateUngroupedPiecesList does that.
        movedPieces.push_back(index);
    }
}

void PuzzleController::ReturnPiece(int index, float time) {
    if (index >= static_cast<int>(pieces.size())) return;
    if (index < 0) {
        // With groups enabled a hint draws from the loose pieces, so it does not pull a member out
        // of its group.
        const std::vector<int>& candidates = enablePiecesGroups ? ungroupedPieces : movedPieces;
        if (candidates.empty()) return;
        // The draw selects a slot, not a piece number: from {4, 7, 9}, slot 1 gives piece 7.
        index = candidates[static_cast<std::size_t>(JigsawRandom().Range(0, static_cast<int>(candidates.size())))];
    }
    PuzzlePiece& piece = pieces[static_cast<std::size_t>(index)];
    // The angle is corrected at once and only the position glides home.
    piece.transform->SetLocalRotation(randomizeRotation ? piece.startRotation : math::Identity());
    MovePiece(index, piece.startPosition, true, time);
}

void PuzzleController::ReturnCurrentPiece(float time) {
    if (currentPiece < 0 || currentPiece >= static_cast<int>(pieces.size())) return;
    PuzzlePiece& piece = pieces[static_cast<std::size_t>(currentPiece)];
    if (randomizeRotation) piece.transform->SetLocalRotation(piece.startRotation);
    MovePiece(currentPiece, piece.startPosition, true, time);
}

void PuzzleController::ReturnAll(float time) {
    // Groups break up first: every piece goes home by its own move.
    std::vector<GameObject*> groups;
    for (PuzzlePiece& piece : pieces)
        if (PuzzlePieceGroup* group = PuzzlePieceGroup::GroupOf(piece)) {
            // Members share one group object, which is listed once so that it is destroyed once.
            if (std::find(groups.begin(), groups.end(), &group->GetGameObject()) == groups.end()) groups.push_back(&group->GetGameObject());
            group->puzzlePieces.clear();
            piece.transform->SetParent(thisTransform, true);
        }
    // Destroying waits until the loop is done, because the loop still looks up the groups of later
    // pieces.
    for (GameObject* group : groups) Objects::Destroy(group);
    for (std::size_t i = 0; i < pieces.size(); ++i) ReturnPiece(static_cast<int>(i), time);
}

bool PuzzleController::IsAssembled() const {
    // This also holds right after Prepare, before any piece has been moved.
    if (movedPieces.empty()) return true;
    // The other way to finish needs no loose piece and exactly one group; two groups of six pieces
    // each are not yet a complete puzzle.
    if (!assembleInAnyPlace || !enablePiecesGroups || !ungroupedPieces.empty()) return false;
    int groups = 0;
    // A destroyed group can still be listed among the children for a while, and counting it would
    // hide the win.
    for (Transform* child : thisTransform->Children())
        if (child->GetGameObject().GetComponent<PuzzlePieceGroup>() && !child->GetGameObject().IsBeingDestroyed()) ++groups;
    return groups == 1;
}

// Only removes entries whose piece no longer sits directly under the root; it cannot bring back
// one that became loose again.
void PuzzleController::UpdateUngroupedPiecesList() {
    ungroupedPieces.erase(std::remove_if(ungroupedPieces.begin(), ungroupedPieces.end(),
                                         [&](int i) {
                                             return i < 0 || i >= static_cast<int>(pieces.size()) ||
                                                    pieces[static_cast<std::size_t>(i)].transform->Parent() != thisTransform;
                                         }),
                          ungroupedPieces.end());
}

// Rebuilds the list from movedPieces, so pieces that are loose again return to it, in the order of
// movedPieces.
void PuzzleController::CreateUngroupedPiecesList() {
    ungroupedPieces.clear();
    for (int i : movedPieces)
        if (i >= 0 && i < static_cast<int>(pieces.size()) && pieces[static_cast<std::size_t>(i)].transform->Parent() == thisTransform)
            ungroupedPieces.push_back(i);
}

void PuzzleController::TryToClampAllGroups() {
    // Walking a copy keeps both loops valid if a merge alters movedPieces.
    const std::vector<int> moved = movedPieces;
    for (int i : moved) {
        if (i < 0 || i >= static_cast<int>(pieces.size())) continue;
        PuzzlePiece& a = pieces[static_cast<std::size_t>(i)];
        for (int j : moved) {
            if (j == i || j < 0 || j >= static_cast<int>(pieces.size())) continue;
            PuzzlePiece& b = pieces[static_cast<std::size_t>(j)];
            // Groups are looked up anew for each pair, since an earlier merge may have changed
            // them.
            PuzzlePieceGroup* ga = PuzzlePieceGroup::GroupOf(a);
            PuzzlePieceGroup* gb = PuzzlePieceGroup::GroupOf(b);
            // Two loose pieces both have a null group, so the check for gb lets them through to be
            // joined.
            if (gb && gb == ga) continue;
            if (!a.renderer || !b.renderer || !a.renderer->WorldBounds().Intersects(b.renderer->WorldBounds())) continue;
            PuzzlePieceGroup::MergeGroupsOrPieces(a, b, *this);
        }
    }
    CreateUngroupedPiecesList();
}

}  // namespace Tessellor
