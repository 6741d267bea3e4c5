/*
 * Keeps a puzzle piece's home pose and look, and carries the piece to a target. The constructor
 * records pose, material and box size from the transform it is given, so it has to run while the
 * piece stands at home. Move eases the piece along frame by frame and calls Assemble when the
 * target is the recorded home; Disassemble turns that look back.
 */
#include "minigames/jigsaw/PuzzlePiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "minigames/jigsaw/PuzzleElement.h"

namespace Tessellor {

using namespace zel::engine;

PuzzlePiece::PuzzlePiece(Transform& t, std::shared_ptr<Material> assembledMaterial)
    : transform(&t),
      startPosition(t.LocalPosition()),
      startRotation(t.LocalRotation()),
      targetPosition(t.LocalPosition()),
      renderer(t.GetGameObject().GetComponent<SpriteRenderer>()),
      materialAssembled(std::move(assembledMaterial)) {
    if (renderer) {
        materialDefault = renderer->SharedMaterial();
        size = renderer->WorldBounds().Size();
    }
}

Vec3 PuzzlePiece::CurrentPosition(bool local) const { return local ? transform->LocalPosition() : transform->Position(); }

void PuzzlePiece::SetPosition(Vec3 p, bool local) {
    if (local) transform->SetLocalPosition(p);
    else transform->SetPosition(p);
}

bool PuzzlePiece::IsHome(Vec3 target) const {
    // Squared length against 1e-10, so the target must lie within 0.00001 units of the recorded
    // local position.
    const Vec3 d = target - startPosition;
    return glm::dot(d, d) < 1e-10f;
}

Routine PuzzlePiece::Move(Vec3 target, bool inLocalSpace, float time) {
    targetPosition = target;
    // Carried from frame to frame by SmoothDamp; resetting it inside the loop would lose the
    // built-up speed.
    Vec3 velocity(0);
    for (;;) {
        const Vec3 d = CurrentPosition(inLocalSpace) - target;
        if (glm::dot(d, d) <= 0.01f) break;
        SetPosition(math::SmoothDamp(CurrentPosition(inLocalSpace), target, velocity, time, Time::DeltaTime()), inLocalSpace);
        co_await NextFrame();
    }
    SetPosition(target, inLocalSpace);
    if (IsHome(target)) Assemble();
}

void PuzzlePiece::Assemble() {
    if (transform->ChildCount() > 0) transform->GetChild(0)->GetGameObject().SetActive(false);
    if (renderer && materialAssembled) renderer->SetSharedMaterial(materialAssembled);
}

void PuzzlePiece::Disassemble() {
    if (transform->ChildCount() > 0) transform->GetChild(0)->GetGameObject().SetActive(true);
    if (renderer && materialDefault) renderer->SetSharedMaterial(materialDefault);
}

Vec2 PuzzlePiece::GetPieceCenterOffset() const {
    if (!renderer) return Vec2(0);
    const Vec3 c = renderer->WorldBounds().center - transform->Position();
    return Vec2(c.x, c.y);
}

Vec2 PuzzlePiece::GetMainBodyCenterToPivotOffset() const {
    if (!renderer || !element) return Vec2(0);
    const Vec3 s = renderer->WorldBounds().Size();
    // For a box 2 units wide, a body centre at 0.5 and a pivot at 0.25 give 2 * 0.25 = 0.5 units
    // to the right.
    return Vec2(s.x * (element->pivotToMainBodyCenterOffset.x - element->pivot.x), s.y * (element->pivotToMainBodyCenterOffset.y - element->pivot.y));
}

}  // namespace Tessellor
