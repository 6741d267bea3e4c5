#include "engine/scene/SceneWorld.h"

#include "engine/scene/Renderer.h"

namespace zel::engine {

SceneWorld::SceneWorld(Engine& engine) : engine_(engine) {}

SceneWorld::~SceneWorld() = default;

const std::vector<Renderer*>& SceneWorld::Renderers() {
    return renderers_.Items([](Renderer* r, std::size_t slot) { r->worldSlot_ = slot; });
}

void SceneWorld::Add(Renderer* renderer) {
    renderer->world_ = this;
    renderer->sequence_ = nextSequence_++;
    renderer->worldSlot_ = renderers_.Add(renderer);
}

void SceneWorld::Remove(Renderer* renderer) {
    renderers_.Remove(renderer->worldSlot_);
    renderer->world_ = nullptr;
}

}  // namespace zel::engine
