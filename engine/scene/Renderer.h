#pragma once
// Base of everything drawn in the 3D scene: an array of shared materials (one per sub-mesh or
// pass), the instance copies a renderer may take of them, the shadow and reflection-probe switches,
// the enabled flag (the component's) and whether a camera saw it in the last render step.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/assets/Material.h"
#include "engine/scene/Bounds.h"

namespace zel::engine {

class SceneWorld;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class ReflectionProbeUsage { Off, BlendProbes, BlendProbesAndSkybox, Simple };

// What a renderer draws; the render-side query groups its items by it.
enum class RenderKind { Mesh, Sprite, Line, Particles, Text };

class Renderer : public Component {
public:
    ~Renderer() override;

    // Materials shared with whoever else holds them, one per slot; a slot may be empty.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Slot 0, or none.
    std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    // Replaces slot 0 (making it when there are no slots).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    int MaterialCount() const { return static_cast<int>(materials_.size()); }

    // This renderer's own copy of slot 0: made from the shared material on first use (named
    // "<name> (Instance)") and put into the slot, so changes to it touch no other renderer. None
    // when the slot is empty.
    std::shared_ptr<Material> GetMaterial() { return GetMaterial(0); }
    std::shared_ptr<Material> GetMaterial(int slot);
    // Own copies of every slot.
    std::vector<std::shared_ptr<Material>> GetMaterials();

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
    // Order among renderers of the same render queue (lower first).
    int sortingOrder = 0;

    // Seen by an enabled camera (its culling mask holds the layer, the bounds meet its frustum) in
    // the last render step; false for a disabled or inactive renderer and before the first step.
    bool IsVisible() const { return visible_; }

    // The box around what the renderer draws, in world space; an empty box at the object's
    // position when there is nothing to draw.
    Bounds WorldBounds() const;
    // What is drawn, in the space of DrawMatrix; none when there is nothing to draw.
    virtual std::optional<Bounds> LocalBounds() const = 0;
    virtual RenderKind Kind() const = 0;
    // From the renderer's vertices to the world: the object's local-to-world matrix, or the identity
    // for renderers whose data is in world space already (lines and particles may be).
    virtual Mat4 DrawMatrix() const;

    // Creation order among renderers, for a deterministic draw order.
    std::uint64_t Sequence() const { return sequence_; }

protected:
    Renderer();

private:
    friend class RenderQuery;
    friend class SceneWorld;
    std::vector<std::shared_ptr<Material>> materials_;
    // Whether the slot holds this renderer's own instance.
    std::vector<bool> ownInstance_;
    bool visible_ = false;
    SceneWorld* world_ = nullptr;
    std::size_t worldSlot_ = 0;
    std::uint64_t sequence_ = 0;
};

class GameObject;

// The world boxes of the renderers on `root` and below it that have something to draw, depth
// first (inactive ones too when asked; disabled renderers count, as their boxes do not depend on
// the flag).
std::vector<Bounds> RendererBoundsBelow(const GameObject& root, bool includeInactive = false);
// The box around all of them; none when there is none.
std::optional<Bounds> EnclosingRendererBounds(const GameObject& root, bool includeInactive = false);

}  // namespace zel::engine
