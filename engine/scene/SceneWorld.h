#pragma once
// The engine's registry of the 3D scene: every camera, renderer and collider in creation order,
// kept per engine so that the render step, the render-side query and ray casts walk exactly these
// instead of every component. The render step (an engine render hook, after OnLateFrame) collects
// the frame's passes (RenderQuery.h) and sets every renderer's "seen by a camera" flag from them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/RenderQuery.h"

namespace zel::engine {

class Camera;
class Collider;
class Renderer;

// A list in creation order with O(1) removal: removal leaves a hole that the next read closes.
template <class T>
class Roster {
public:
    std::size_t Add(T* item) {
        items_.push_back(item);
        return items_.size() - 1;
    }
    void Remove(std::size_t slot) {
        if (slot < items_.size() && items_[slot]) {
            items_[slot] = nullptr;
            ++holes_;
        }
    }
    // The live entries; compacting renumbers their slots through `reslot`.
    template <class Reslot>
    const std::vector<T*>& Items(Reslot&& reslot) {
        if (holes_ == 0) return items_;
        std::size_t out = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            items_[out] = items_[i];
            reslot(items_[out], out);
            ++out;
        }
        items_.resize(out);
        holes_ = 0;
        return items_;
    }

private:
    std::vector<T*> items_;
    std::size_t holes_ = 0;
};

class SceneWorld final : public EngineExtension {
public:
    explicit SceneWorld(Engine& engine);
    ~SceneWorld() override;

    // The current engine's world.
    static SceneWorld& Current() { return Engine::Get().Extension<SceneWorld>(); }

    // Every registered component, enabled or not, in creation order. A component destroyed while
    // the caller walks the list leaves a null entry behind.
    const std::vector<Camera*>& Cameras();
    const std::vector<Renderer*>& Renderers();
    const std::vector<Collider*>& Colliders();

    // The render step: collects the frame and sets the seen flags. Run by the engine after
    // OnLateFrame; tests may call it directly.
    void RenderStep();
    std::uint64_t RenderStepCount() const { return renderSteps_; }
    // What the last render step collected. A render hook that runs after the step in the same
    // frame (its `frame` is the engine's FrameCount) may draw it instead of collecting again; its
    // pointers are good until the frame's destroyed objects are removed.
    const RenderFrame& LastRenderStep() const { return stepFrame_; }

private:
    friend class Camera;
    friend class Collider;
    friend class Renderer;
    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    void Add(Collider* collider);
    void Remove(Collider* collider);

    Roster<Camera> cameras_;
    Roster<Renderer> renderers_;
    Roster<Collider> colliders_;
    std::uint64_t nextSequence_ = 1;
    RenderFrame stepFrame_;
    std::uint64_t renderSteps_ = 0;
};

}  // namespace zel::engine
