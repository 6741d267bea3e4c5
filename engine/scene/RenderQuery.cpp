/*
 * Turns the world's cameras and renderers into passes of draw items. Run picks the drawable base
 * cameras, opens a pass for each base and accepted overlay, then tests each enabled renderer's
 * world box against the passes' frustums and appends its items. Sorting waits until the passes are
 * first read, when SortItems orders each pass and keeps the order as the next sort's starting
 * guess. The working lists belong to the RenderFrame and are reused between collections, so
 * count_, not passes_.size(), says how many passes are current.
 */
#include "engine/scene/RenderQuery.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystemRenderer.h"
#include "engine/scene/SceneWorld.h"
#include "engine/scene/SpriteRenderer.h"

namespace zel::engine {

namespace {

// The null test covers list entries whose camera was destroyed and overlay references that no
// longer resolve.
bool Drawable(const Camera* c) { return c && IsLiveActiveAndEnabled(*c); }

void FillPass(CameraPass& pass, const Camera& camera, const Camera& base, bool overlay) {
    pass.camera = &camera;
    pass.base = &base;
    pass.overlay = overlay;
    pass.target = base.targetTexture.get();
    pass.targetWidth = base.TargetWidth();
    pass.targetHeight = base.TargetHeight();
    pass.viewport = base.PixelRectangle();
    pass.clear = overlay ? CameraClearFlags::Depth : camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.view = camera.WorldToCameraMatrix();
    pass.projection = camera.ProjectionMatrix(overlay ? base.Aspect() : camera.Aspect());
    pass.position = camera.GetTransform().Position();
    pass.forward = camera.GetTransform().Forward();
    // Pass objects are reused, so the items of the last collection must go; clearing keeps the
    // vector's capacity.
    pass.items.clear();
}

void AddItems(CameraPass& pass, const Renderer& r, const Mat4& toWorld, const Bounds& worldBounds) {
    DrawItem base;
    base.kind = r.Kind();
    base.renderer = &r;
    base.localToWorld = toWorld;
    base.sortingOrder = r.sortingOrder;
    // Distance along the forward axis only: from (0, 0, -10) looking along +z, a box centred at
    // (3, 0, 5) has depth 15 whatever its x. It can be negative when a large box reaches into view
    // from behind the camera.
    base.viewDepth = glm::dot(worldBounds.center - pass.position, pass.forward);
    int subMeshes = 0;
    switch (base.kind) {
        case RenderKind::Mesh: {
            base.mesh = static_cast<const MeshRenderer&>(r).DrawnMesh();
            subMeshes = base.mesh ? base.mesh->SubMeshCount() : 0;
            if (subMeshes == 0) return;
            break;
        }
        // The casts are unchecked, so Kind() must match the renderer's real class; the text kind
        // is read through MeshRenderer as well.
        case RenderKind::Text: base.text = static_cast<const MeshRenderer&>(r).Text(); break;
        case RenderKind::Sprite: base.sprite = static_cast<const SpriteRenderer*>(&r); break;
        case RenderKind::Line: base.line = static_cast<const LineRenderer*>(&r); break;
        case RenderKind::Particles: base.particles = static_cast<const ParticleSystemRenderer&>(r).System(); break;
    }
    const int defaultQueue = base.kind == RenderKind::Mesh ? RenderQueue::kGeometry : RenderQueue::kTransparent;
    const auto& materials = r.SharedMaterials();
    // A renderer without materials still gets one item, with a null material and the default queue
    // of its kind.
    const int slots = std::max<int>(1, static_cast<int>(materials.size()));
    for (int slot = 0; slot < slots; ++slot) {
        DrawItem& item = pass.items.emplace_back(base);
        item.materialSlot = slot;
        item.material = slot < static_cast<int>(materials.size()) ? materials[static_cast<std::size_t>(slot)].get() : nullptr;
        item.renderQueue = item.material ? item.material->renderQueue : defaultQueue;
        // Materials beyond the last sub-mesh draw that sub-mesh again: two sub-meshes with three
        // materials give 0, 1, 1. With fewer materials than sub-meshes, the remaining sub-meshes
        // get no item.
        if (base.kind == RenderKind::Mesh) item.subMesh = std::min(slot, subMeshes - 1);
    }
}

// Items are appended renderer by renderer in creation order and slot by slot, so their index
// stands for (creation order, slot) as the last tie-break.
RenderSortKey KeyOf(const DrawItem& item, std::uint32_t index) {
    const bool opaque = item.renderQueue <= RenderQueue::kLastOpaque;
    // Negating the depth lets one ascending comparison serve both directions: transparent items at
    // depths 5 and 9 get -5 and -9, so the one at 9 draws first.
    return {item.renderQueue, item.sortingOrder, opaque ? item.viewDepth : -item.viewDepth, index};
}

bool DrawsBefore(const RenderSortKey& a, const RenderSortKey& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth < b.depth;
    // Indices are unique within a pass, so two items never tie and the unstable std::sort still
    // gives a repeatable order.
    return a.index < b.index;
}

bool KeyBefore(const RenderSortKey& a, const RenderSortKey& b) { return DrawsBefore(a, b); }

// Sorts small keys and moves each item once: the items are large, and comparing them would reach
// into their renderers. The keys start in the pass's order of the last collection: in a steady
// scene that is the answer already, and an insertion sort confirms it in one sweep. When too much
// moved it falls back to a full sort; the keys are a total order, so the result is the same.
void SortPassItems(std::vector<DrawItem>& items, std::vector<std::uint32_t>& order, RenderSortScratch& scratch) {
    auto& keys = scratch.keys;
    auto& arranged = scratch.arranged;
    keys.clear();
    for (std::size_t i = 0; i < items.size(); ++i) keys.push_back(KeyOf(items[i], static_cast<std::uint32_t>(i)));
    // Equal size is enough to reuse the old order: it is a permutation of 0..n-1, so each index is
    // valid even if the items behind them have changed.
    if (order.size() == keys.size()) {
        arranged.clear();
        for (std::uint32_t i : order) arranged.push_back(keys[i]);
        // Bounds the quadratic worst case: 100 items may take 864 swaps, while a fully reversed
        // list would need 4950. Up to 22 items the sweep always finishes, as 231 swaps at most
        // stay below the budget of 240.
        std::size_t budget = 8 * arranged.size() + 64;
        bool sorted = true;
        for (std::size_t i = 1; i < arranged.size() && sorted; ++i) {
            for (std::size_t j = i; j > 0 && KeyBefore(arranged[j], arranged[j - 1]); --j) {
                std::swap(arranged[j], arranged[j - 1]);
                if (--budget == 0) {
                    sorted = false;
                    // Leaves the inner loop only; the outer one stops on the flag. Swaps lose no
                    // key, so the full sort can start from the half-sorted list.
                    break;
                }
            }
        }
        if (!sorted) std::sort(arranged.begin(), arranged.end(), KeyBefore);
        keys.swap(arranged);
    } else {
        std::sort(keys.begin(), keys.end(), KeyBefore);
    }
    // These are positions in collection order, taken before the items move, so they line up with
    // the next collection when the same renderers are seen.
    order.clear();
    for (const RenderSortKey& k : keys) order.push_back(k.index);
    scratch.items.clear();
    for (const RenderSortKey& k : keys) scratch.items.push_back(items[k.index]);
    items.swap(scratch.items);
}

}  // namespace

// Called from the const Passes(), hence the mutable members. The first read after a collection
// writes to the frame, so it must not run on two threads at once.
void RenderFrame::SortItems() const {
    if (orders_.size() < count_) orders_.resize(count_);
    // Orders are matched to passes by position. If the cameras change, a pass may start from
    // another's order, which costs time but not correctness.
    for (std::size_t i = 0; i < count_; ++i) SortPassItems(passes_[i].items, orders_[i], sort_);
    sorted_ = true;
}

void RenderQuery::Collect(RenderFrame& frame) { Collect(SceneWorld::Current(), frame); }

void RenderQuery::Collect(SceneWorld& world, RenderFrame& frame) { Run(world, frame, false); }

void RenderQuery::Run(SceneWorld& world, RenderFrame& frame, bool markSeen) {
    frame.frame = Engine::HasCurrent() ? Engine::Get().FrameCount() : 0;

    // Base cameras: render-texture targets first, then by depth, creation order kept on ties.
    auto& bases = frame.bases_;
    bases.clear();
    for (Camera* c : world.Cameras())
        if (Drawable(c) && !c->isOverlay) bases.push_back(c);
    auto before = [](const Camera* a, const Camera* b) {
        const bool aScreen = a->targetTexture == nullptr, bScreen = b->targetTexture == nullptr;
        // Texture targets go first, so a screen pass can show what was drawn into them in the same
        // frame.
        if (aScreen != bScreen) return !aScreen;
        return a->depth < b->depth;
    };
    // An insertion sort: stable like std::stable_sort but without its buffer (a frame allocates
    // nothing), and there are only a few cameras.
    for (std::size_t i = 1; i < bases.size(); ++i)
        for (std::size_t j = i; j > 0 && before(bases[j], bases[j - 1]); --j) std::swap(bases[j], bases[j - 1]);

    frame.count_ = 0;
    // The returned reference is good only until the next call, which may grow passes_ and move its
    // elements.
    auto nextPass = [&]() -> CameraPass& {
        if (frame.count_ == frame.passes_.size()) frame.passes_.emplace_back();
        return frame.passes_[frame.count_++];
    };
    for (const Camera* base : bases) {
        FillPass(nextPass(), *base, *base, false);
        const std::size_t firstOverlay = frame.count_;
        for (const WeakRef<Camera>& ref : base->overlayStack) {
            const Camera* overlay = ref.Get();
            if (!Drawable(overlay) || !overlay->isOverlay || overlay == base) continue;
            bool seen = false;
            // Searches only the overlays added for this base, so the same overlay may still appear
            // under another base.
            for (std::size_t i = firstOverlay; i < frame.count_; ++i) seen = seen || frame.passes_[i].camera == overlay;
            if (!seen) FillPass(nextPass(), *overlay, *base, true);
        }
    }
    auto& frustums = frame.frustums_;
    frustums.clear();
    for (std::size_t i = 0; i < frame.count_; ++i) {
        const CameraPass& p = frame.passes_[i];
        // The view applies first, then the projection, giving world to clip space. The frustums
        // share the passes' indices, so all passes must exist before this loop.
        frustums.emplace_back(p.projection * p.view);
    }

    for (Renderer* r : world.Renderers()) {
        if (!r) continue;
        bool seen = false;
        // Without a pass nothing is seen, and no bounds need computing.
        if (frame.count_ > 0 && IsLiveActiveAndEnabled(*r)) {
            if (std::optional<Bounds> local = r->LocalBounds()) {
                const Mat4 toWorld = r->DrawMatrix();
                const Bounds worldBounds = local->Transformed(toWorld);
                const int layer = r->GetGameObject().Layer();
                for (std::size_t i = 0; i < frame.count_; ++i) {
                    CameraPass& pass = frame.passes_[i];
                    if (!LayerMask::Contains(pass.camera->cullingMask, layer) || !frustums[i].Intersects(worldBounds)) continue;
                    seen = true;
                    AddItems(pass, *r, toWorld, worldBounds);
                }
            }
        }
        // Reached for disabled and boxless renderers too, so a flag left from an earlier step is
        // reset to false.
        if (markSeen) r->visible_ = seen;
    }

    // Must follow the appending of items, so that the next Passes() call sorts them.
    frame.sorted_ = false;
}

}  // namespace zel::engine
