/*
 * Keeps the lists of cameras, renderers and colliders and runs the render step on them. Components
 * add themselves and remember their slot, which makes removal direct; reading a list closes its
 * holes and hands out new slots.
 */
#include "engine/scene/SceneWorld.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Collider.h"
#include "engine/scene/Renderer.h"

namespace zel::engine {

// The hook lives as long as the engine, which outlives this world's use; the engine drops its
// hooks before its extensions, so nothing is removed here.
SceneWorld::SceneWorld(Engine& engine) { engine.AddRenderHook([this] { RenderStep(); }); }

SceneWorld::~SceneWorld() = default;

const std::vector<Camera*>& SceneWorld::Cameras() {
    // Compaction must write the slots back: in A, hole, C, the last moves from 2 to 1, and with
    // its old slot a later Remove would miss it.
    return cameras_.Items([](Camera* c, std::size_t slot) { c->worldSlot_ = slot; });
}

const std::vector<Renderer*>& SceneWorld::Renderers() {
    return renderers_.Items([](Renderer* r, std::size_t slot) { r->worldSlot_ = slot; });
}

const std::vector<Collider*>& SceneWorld::Colliders() {
    return colliders_.Items([](Collider* c, std::size_t slot) { c->worldSlot_ = slot; });
}

void SceneWorld::RenderStep() {
    RenderQuery::Run(*this, stepFrame_, true);
    ++renderSteps_;
}

void SceneWorld::Add(Camera* camera) {
    camera->world_ = this;
    camera->worldSlot_ = cameras_.Add(camera);
}

void SceneWorld::Remove(Camera* camera) {
    cameras_.Remove(camera->worldSlot_);
    camera->world_ = nullptr;
}

void SceneWorld::Add(Renderer* renderer) {
    renderer->world_ = this;
    // Unlike slots, sequence numbers are not renumbered, so they keep creation order after
    // removals.
    renderer->sequence_ = nextSequence_++;
    renderer->worldSlot_ = renderers_.Add(renderer);
}

void SceneWorld::Remove(Renderer* renderer) {
    // Only empties the entry, so a loop walking the list keeps its place.
    renderers_.Remove(renderer->worldSlot_);
    renderer->world_ = nullptr;
}

void SceneWorld::Add(Collider* collider) {
    collider->world_ = this;
    collider->worldSlot_ = colliders_.Add(collider);
}

void SceneWorld::Remove(Collider* collider) {
    colliders_.Remove(collider->worldSlot_);
    collider->world_ = nullptr;
}

}  // namespace zel::engine
