#pragma once
// What the renderer draws in a frame, read from the scene in one call. This is the whole contract
// between the scene and a renderer: a renderer draws exactly this, and a headless run computes the
// same data (the render step sets every renderer's "seen by a camera" flag from it).
//
// Passes, in draw order:
//   - base cameras (enabled, not overlays) that draw into a render texture first, then those that
//     draw to the screen; within each group by `depth`, then creation order;
//   - right after each base camera, the cameras of its overlay stack in stack order (enabled,
//     marked as overlays, each once per base), drawn into the base's target and rectangle with the
//     base's aspect; an overlay keeps what was drawn and clears depth only.
//   A camera in no stack that is marked as an overlay draws nothing.
//
// Per pass:
//   - `viewport` is the pixel rectangle of the target to draw into (origin bottom-left);
//     `clear` and `background` say what to clear it to first;
//   - `view` takes world space to camera space (x right, y up, z forward: left-handed) and
//     `projection` camera space to OpenGL clip space; a triangle that is clockwise on screen is a
//     front face;
//   - `items` are the renderers seen by the camera: enabled on an active object, the layer in the
//     camera's culling mask, world bounds meeting the frustum and something to draw.
//
// Per item (one per material slot of a renderer):
//   - `localToWorld` takes the item's vertices (mesh vertices, line positions, particle positions,
//     the sprite's or text's quad in the object's xy plane) to world space;
//   - `material` is the slot's material; null means the renderer's default for the kind (opaque
//     unlit white for meshes; alpha-blended, unlit, vertex-coloured for the others);
//   - `renderQueue` is the material's queue, or 2000 for a mesh and 3000 for the others without one;
//   - meshes: `mesh` and `subMesh` (slot i draws sub-mesh min(i, count - 1)); upload a mesh again
//     only when its Version() differs from the one uploaded, and key the copy by its Id();
//   - sprites, lines, particles and texts: the component holding the data (`sprite`, `line`,
//     `particles`, `text`), each with a Version() where its geometry can change.
//
// Order of items within a pass: render queue ascending; then sorting order ascending; then, for
// queues up to 2500, nearest first and for later queues farthest first (by the depth of the
// bounds' centre along the camera's forward); then renderer creation order and material slot.
//
// Collect reuses the frame's storage: in a steady scene it does not allocate.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Frustum.h"
#include "engine/scene/Renderer.h"

namespace zel::engine {

class LineRenderer;
class Mesh;
class ParticleSystem;
class RenderTexture;
class SceneWorld;
class SpriteRenderer;
class Text3D;

struct DrawItem {
    RenderKind kind = RenderKind::Mesh;
    const Renderer* renderer = nullptr;
    Mat4 localToWorld{1};
    const Material* material = nullptr;
    int materialSlot = 0;
    int renderQueue = RenderQueue::kGeometry;
    int sortingOrder = 0;
    // Depth of the bounds' centre along the camera's forward.
    float viewDepth = 0;
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const SpriteRenderer* sprite = nullptr;
    const LineRenderer* line = nullptr;
    const ParticleSystem* particles = nullptr;
    const Text3D* text = nullptr;
};

struct CameraPass {
    const Camera* camera = nullptr;
    // The camera whose target and rectangle the pass draws into (the camera itself for a base).
    const Camera* base = nullptr;
    bool overlay = false;
    // None for the screen.
    RenderTexture* target = nullptr;
    int targetWidth = 0;
    int targetHeight = 0;
    PixelRect viewport;
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    Color background{0, 0, 0, 1};
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    std::vector<DrawItem> items;
};

// How an item sorts within its pass (the depth is negated for far-first queues).
struct RenderSortKey {
    int queue = 0;
    int order = 0;
    float depth = 0;
    std::uint32_t index = 0;
};

// Working lists of the item sort, kept between collections.
struct RenderSortScratch {
    std::vector<RenderSortKey> keys;
    std::vector<RenderSortKey> arranged;
    std::vector<DrawItem> items;
};

class RenderFrame {
public:
    // The passes, their items in draw order (sorted on the first read after a collection: a
    // collection nobody draws, such as a headless render step's, sorts nothing).
    std::span<const CameraPass> Passes() const {
        if (!sorted_) SortItems();
        return {passes_.data(), count_};
    }
    // The engine frame it was collected in.
    long long frame = 0;

private:
    friend class RenderQuery;
    void SortItems() const;

    mutable std::vector<CameraPass> passes_;
    std::size_t count_ = 0;
    mutable bool sorted_ = true;
    // Working lists kept between collections.
    std::vector<const Camera*> bases_;
    std::vector<Frustum> frustums_;
    // Each pass's item order of the last sort (a starting guess for the next one).
    mutable std::vector<std::vector<std::uint32_t>> orders_;
    mutable RenderSortScratch sort_;
};

class RenderQuery {
public:
    // Fills `frame` with the passes of the world's cameras and the items each one sees.
    static void Collect(SceneWorld& world, RenderFrame& frame);
    // The same for the current engine's world.
    static void Collect(RenderFrame& frame);

private:
    friend class SceneWorld;
    // With markSeen, every renderer's seen flag is set from the result (the render step).
    static void Run(SceneWorld& world, RenderFrame& frame, bool markSeen);
};

}  // namespace zel::engine
