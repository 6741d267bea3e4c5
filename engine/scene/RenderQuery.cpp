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

bool Drawable(const Camera* c) { return c && !c->IsBeingDestroyed() && c->IsActiveAndEnabled(); }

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
    pass.items.clear();
}

void AddItems(CameraPass& pass, const Renderer& r, const Mat4& toWorld, const Bounds& worldBounds) {
    DrawItem base;
    base.kind = r.Kind();
    base.renderer = &r;
    base.localToWorld = toWorld;
    base.sortingOrder = r.sortingOrder;
    base.viewDepth = glm::dot(worldBounds.center - pass.position, pass.forward);
    int subMeshes = 0;
    switch (base.kind) {
        case RenderKind::Mesh: {
            base.mesh = static_cast<const MeshRenderer&>(r).DrawnMesh();
            subMeshes = base.mesh ? base.mesh->SubMeshCount() : 0;
            if (subMeshes == 0) return;
            break;
        }
        case RenderKind::Text: base.text = static_cast<const MeshRenderer&>(r).Text(); break;
        case RenderKind::Sprite: base.sprite = static_cast<const SpriteRenderer*>(&r); break;
        case RenderKind::Line: base.line = static_cast<const LineRenderer*>(&r); break;
        case RenderKind::Particles: base.particles = static_cast<const ParticleSystemRenderer&>(r).System(); break;
    }
    const int defaultQueue = base.kind == RenderKind::Mesh ? RenderQueue::kGeometry : RenderQueue::kTransparent;
    const auto& materials = r.SharedMaterials();
    const int slots = std::max<int>(1, static_cast<int>(materials.size()));
    for (int slot = 0; slot < slots; ++slot) {
        DrawItem item = base;
        item.materialSlot = slot;
        item.material = slot < static_cast<int>(materials.size()) ? materials[static_cast<std::size_t>(slot)].get() : nullptr;
        item.renderQueue = item.material ? item.material->renderQueue : defaultQueue;
        if (base.kind == RenderKind::Mesh) item.subMesh = std::min(slot, subMeshes - 1);
        pass.items.push_back(item);
    }
}

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.viewDepth != b.viewDepth)
        return a.renderQueue <= RenderQueue::kLastOpaque ? a.viewDepth < b.viewDepth : a.viewDepth > b.viewDepth;
    if (a.renderer->Sequence() != b.renderer->Sequence()) return a.renderer->Sequence() < b.renderer->Sequence();
    return a.materialSlot < b.materialSlot;
}

}  // namespace

void RenderQuery::Collect(RenderFrame& frame) { Collect(SceneWorld::Current(), frame); }

void RenderQuery::Collect(SceneWorld& world, RenderFrame& frame) { Run(world, frame, false); }

void RenderQuery::Run(SceneWorld& world, RenderFrame& frame, bool markSeen) {
    frame.frame = Engine::HasCurrent() ? Engine::Get().FrameCount() : 0;

    // Base cameras: render-texture targets first, then by depth, creation order kept on ties.
    auto& bases = frame.bases_;
    bases.clear();
    for (Camera* c : world.Cameras())
        if (Drawable(c) && !c->isOverlay) bases.push_back(c);
    std::stable_sort(bases.begin(), bases.end(), [](const Camera* a, const Camera* b) {
        const bool aScreen = a->targetTexture == nullptr, bScreen = b->targetTexture == nullptr;
        if (aScreen != bScreen) return !aScreen;
        return a->depth < b->depth;
    });

    frame.count_ = 0;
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
            for (std::size_t i = firstOverlay; i < frame.count_; ++i) seen = seen || frame.passes_[i].camera == overlay;
            if (!seen) FillPass(nextPass(), *overlay, *base, true);
        }
    }
    auto& frustums = frame.frustums_;
    frustums.clear();
    for (std::size_t i = 0; i < frame.count_; ++i) {
        const CameraPass& p = frame.passes_[i];
        frustums.emplace_back(p.projection * p.view);
    }

    for (Renderer* r : world.Renderers()) {
        if (!r) continue;
        bool seen = false;
        if (!r->IsBeingDestroyed() && r->IsActiveAndEnabled()) {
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
        if (markSeen) r->visible_ = seen;
    }

    for (std::size_t i = 0; i < frame.count_; ++i) {
        auto& items = frame.passes_[i].items;
        std::sort(items.begin(), items.end(), DrawsBefore);
    }
}

}  // namespace zel::engine
