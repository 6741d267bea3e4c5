#pragma once
// One piece of a prepared puzzle: its object, its home under the puzzle root, its renderer and
// shape, and the smooth move that carries it somewhere.

#include <memory>

#include "engine/assets/Material.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/scene/SpriteRenderer.h"

namespace Tessellor {

class PuzzleElement;

class PuzzlePiece {
public:
    PuzzlePiece(zel::engine::Transform& transform, std::shared_ptr<zel::engine::Material> assembledMaterial);

    zel::engine::Transform* transform = nullptr;
    // The local pose under the puzzle root when the puzzle was prepared: the piece's home.
    zel::engine::Vec3 startPosition{0};
    zel::engine::Quat startRotation{1, 0, 0, 0};
    // Where the current move goes.
    zel::engine::Vec3 targetPosition{0};
    zel::engine::SpriteRenderer* renderer = nullptr;
    // The renderer's world box size when prepared (knobs and margins included).
    zel::engine::Vec3 size{0};
    const PuzzleElement* element = nullptr;
    std::shared_ptr<zel::engine::Material> materialAssembled, materialDefault;
    // The move under way, if any (a new move ends it).
    zel::engine::RoutineHandle move;

    zel::engine::GameObject& Object() const { return transform->GetGameObject(); }
    // Follows a critically damped path to the target (local or world), `time` seconds of
    // smoothing, until within 0.1; then stands there exactly, assembled when that is home.
    zel::engine::Routine Move(zel::engine::Vec3 target, bool inLocalSpace, float time);
    // The shadow (first child) off and the assembled material on.
    void Assemble();
    // The shadow on again and the default material, when there is one.
    void Disassemble();
    // From the piece's position to its renderer bounds' centre.
    zel::engine::Vec2 GetPieceCenterOffset() const;
    // From the pivot to the centre of the main body, not turned: the bounds' size times the
    // element's normalised offset.
    zel::engine::Vec2 GetMainBodyCenterToPivotOffset() const;
    bool IsHome(zel::engine::Vec3 target) const;

private:
    zel::engine::Vec3 CurrentPosition(bool local) const;
    void SetPosition(zel::engine::Vec3 p, bool local);
};

}  // namespace Tessellor
