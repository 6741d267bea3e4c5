/*
 * Joins pieces that lie next to each other as in the solved picture, so that they move as one
 * object. MergeGroupsOrPieces tries pairs from the two sides; TryClampPieces tests a pair and, on
 * a fit, has already turned and shifted the first piece's side into place. AddNewPiece then lists
 * the members without reparenting them, so RecalculateCenterAndTransformGroup has to follow.
 * Membership is held twice, in puzzlePieces and in the parent link that GroupOf reads, and both
 * must agree.
 */
#include "minigames/jigsaw/PuzzlePieceGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "minigames/jigsaw/PuzzleController.h"
#include "minigames/jigsaw/PuzzlePiece.h"

namespace Tessellor {

using namespace zel::engine;

namespace {

// The z angle of a rotation in degrees, folded into (-180, 180].
float FoldedZ(Quat q) {
    // fmod keeps the sign, hence the two corrections: -350 becomes 10, and 190 becomes -170.
    // Callers can then compare the absolute value with a tolerance.
    float z = std::fmod(math::ToEuler(q).z, 360.0f);
    if (z < 0) z += 360.0f;
    if (z > 180.0f) z -= 360.0f;
    return z;
}

Transform& GroupTransformOf(PuzzlePiece& piece) { return PuzzlePieceGroup::GetGroupObjectIfPossible(&piece.Object())->GetTransform(); }

}  // namespace

GameObject* PuzzlePieceGroup::GetGroupObjectIfPossible(GameObject* object) {
    if (!object) return nullptr;
    Transform* parent = object->GetTransform().Parent();
    if (parent && parent->GetGameObject().GetComponent<PuzzlePieceGroup>()) return &parent->GetGameObject();
    return object;
}

PuzzlePieceGroup* PuzzlePieceGroup::GroupOf(const PuzzlePiece& piece) {
    Transform* parent = piece.transform->Parent();
    return parent ? parent->GetGameObject().GetComponent<PuzzlePieceGroup>() : nullptr;
}

bool PuzzlePieceGroup::MergeGroupsOrPieces(PuzzlePiece& held, PuzzlePiece& other, PuzzleController& puzzle) {
    // Two members of one group resolve to the same group object, and a piece paired with itself to
    // its own object; neither has anything to join.
    if (GetGroupObjectIfPossible(&held.Object()) == GetGroupObjectIfPossible(&other.Object())) return false;
    PuzzlePieceGroup* heldGroup = GroupOf(held);
    PuzzlePieceGroup* otherGroup = GroupOf(other);
    if (!heldGroup && !otherGroup) {
        if (!TryClampPieces(held, other, puzzle)) return false;
        GameObject* object = Objects::Create("_PieceGroup", puzzle.thisTransform);
        auto* group = object->AddComponent<PuzzlePieceGroup>();
        group->AddNewPiece(held);
        group->AddNewPiece(other);
        group->RecalculateCenterAndTransformGroup();
        return true;
    }
    if (heldGroup && otherGroup) {
        for (PuzzlePiece* a : heldGroup->puzzlePieces)
            for (PuzzlePiece* b : otherGroup->puzzlePieces) {
                if (!TryClampPieces(*a, *b, puzzle)) continue;
                // Growing the held group's list here invalidates the outer loop's iterators, so
                // the function has to return after this join instead of trying further pairs.
                for (PuzzlePiece* member : otherGroup->puzzlePieces) heldGroup->AddNewPiece(*member);
                otherGroup->puzzlePieces.clear();
                heldGroup->RecalculateCenterAndTransformGroup();
                // By now the recalculation has moved the joined pieces under the held group, so
                // none of them hangs below the object being destroyed.
                Objects::Destroy(&otherGroup->GetGameObject());
                return true;
            }
        return false;
    }
    PuzzlePieceGroup* group = heldGroup ? heldGroup : otherGroup;
    // The loose piece is always the one that moves, even when the group is the side being held;
    // the group's placing decides where the join happens.
    PuzzlePiece& loose = heldGroup ? other : held;
    for (PuzzlePiece* member : group->puzzlePieces) {
        if (!TryClampPieces(loose, *member, puzzle)) continue;
        group->AddNewPiece(loose);
        group->RecalculateCenterAndTransformGroup();
        return true;
    }
    return false;
}

bool PuzzlePieceGroup::TryClampPieces(PuzzlePiece& a, PuzzlePiece& b, PuzzleController& puzzle) {
    // The turn that leads from a to b. With a at 355 degrees and b at 3 it folds to 8, which
    // passes a tolerance of 10.
    const Quat turn = b.transform->Rotation() * glm::inverse(a.transform->Rotation());
    if (std::abs(FoldedZ(turn)) > puzzle.allowedRotation) return false;
    // Only pieces of the same row or column that lie next to each other can join.
    const Vec3 delta = a.startPosition - b.startPosition;
    const float g = puzzle.groupingDistance;
    if (!(std::abs(delta.x) <= g || std::abs(delta.y) <= g)) return false;
    // Home positions decide who is a neighbour, not where the pieces lie now. Two boxes 2 units
    // wide may have homes up to 2.2 apart in x.
    if (std::abs(delta.x) > 1.1f * (a.size.x + b.size.x) / 2.0f || std::abs(delta.y) > 1.1f * (a.size.y + b.size.y) / 2.0f) return false;
    const Vec3 pa = a.transform->Position(), pb = b.transform->Position();
    const Vec2 ca = Vec2(pa.x, pa.y) + a.GetMainBodyCenterToPivotOffset();
    const Vec2 cb = Vec2(pb.x, pb.y) + b.GetMainBodyCenterToPivotOffset();
    Transform& ga = GroupTransformOf(a);
    Transform& gb = GroupTransformOf(b);
    // Kept because the turn below is only a trial: a pair that turns out too far apart must get
    // its old rotation back.
    const Quat remembered = ga.LocalRotation();
    ga.SetLocalRotation(gb.LocalRotation());
    // The home offset turned by the angle both sides now share: if a belongs 1 unit right of b and
    // both stand at 90 degrees, a is expected 1 unit above b.
    const Vec3 expected = math::Rotate(math::AngleAxis(FoldedZ(a.transform->Rotation()), Vec3(0, 0, 1)), Vec3(delta.x, delta.y, 0));
    const Vec2 error = (ca - cb) - Vec2(expected.x, expected.y);
    if (glm::length(error) > g) {
        ga.SetLocalRotation(remembered);
        return false;
    }
    // Read again, since turning a group about its own origin also moves its members. With (2, 0)
    // expected and (2.1, -0.1) found, the shift is (-0.1, 0.1).
    const Vec3 na = a.transform->Position(), nb = b.transform->Position();
    const Vec3 shift(expected.x - (na.x - nb.x), expected.y - (na.y - nb.y), 0);
    // The shift is in world axes; the group's parent (the puzzle root) turns it into local ones.
    const Vec3 worldTarget = ga.Position() + shift;
    Transform* parent = ga.Parent();
    ga.SetLocalPosition(parent ? parent->InverseTransformPoint(worldTarget) : worldTarget);
    return true;
}

void PuzzlePieceGroup::AddNewPiece(PuzzlePiece& piece) {
    // The first member sets the group's rotation, which the recalculation later gives to the
    // others too.
    if (puzzlePieces.empty()) GetTransform().SetLocalRotation(piece.transform->LocalRotation());
    puzzlePieces.push_back(&piece);
    const Vec3 local = GetTransform().LocalPosition();
    if (piece.transform->LocalPosition().z != local.z) GetTransform().SetLocalPosition(Vec3(local.x, local.y, piece.transform->LocalPosition().z));
}

void PuzzlePieceGroup::RecalculateCenterAndTransformGroup() {
    if (puzzlePieces.empty()) return;
    Transform& self = GetTransform();
    Transform* root = self.Parent();
    Vec3 sum(0);
    for (PuzzlePiece* p : puzzlePieces) {
        // Members leave the group object before it moves to the new centre; still attached, they
        // would be carried along with it.
        p->transform->SetParent(root, true);
        sum += p->renderer ? p->renderer->WorldBounds().center : p->transform->Position();
    }
    self.SetPosition(sum / static_cast<float>(puzzlePieces.size()));
    for (PuzzlePiece* p : puzzlePieces) {
        p->transform->SetParent(&self, true);
        // Takes away the small angle that the join tolerance let through, so members line up
        // exactly with the group.
        p->transform->SetLocalRotation(math::Identity());
        const Vec3 local = p->transform->LocalPosition();
        p->transform->SetLocalPosition(Vec3(local.x, local.y, -0.0001f));
    }
}

}  // namespace Tessellor
