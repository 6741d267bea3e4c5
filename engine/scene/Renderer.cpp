/*
 * Registers renderers with the scene world, looks after their material slots and computes their
 * world boxes. materials_ and ownInstance_ run in parallel and must change together, since the
 * flag decides whether GetMaterial copies the slot or returns what is there. Boxes come from the
 * subclass's LocalBounds, taken to world space by DrawMatrix.
 */
#include "engine/scene/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneWorld.h"

namespace zel::engine {

Renderer::Renderer() {
    // Without a current engine world_ stays null, and the destructor then has nothing to remove.
    if (Engine::HasCurrent()) SceneWorld::Current().Add(this);
}

Renderer::~Renderer() {
    if (world_) world_->Remove(this);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // Materials set from outside count as shared, even one that was this renderer's own instance,
    // so the next GetMaterial copies again.
    ownInstance_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        ownInstance_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        ownInstance_.front() = false;
    }
}

std::shared_ptr<Material> Renderer::GetMaterial(int slot) {
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    auto i = static_cast<std::size_t>(slot);
    if (!materials_[i]) return nullptr;
    if (!ownInstance_[i]) {
        auto copy = std::make_shared<Material>(*materials_[i]);
        copy->name += " (Instance)";
        // The copy replaces only this slot's pointer; other holders keep the original, and later
        // calls return this same copy.
        materials_[i] = std::move(copy);
        ownInstance_[i] = true;
    }
    return materials_[i];
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(materials_.size());
    for (int i = 0; i < MaterialCount(); ++i) out.push_back(GetMaterial(i));
    return out;
}

Mat4 Renderer::DrawMatrix() const { return GetTransform().LocalToWorldMatrix(); }

Bounds Renderer::WorldBounds() const {
    std::optional<Bounds> local = LocalBounds();
    if (!local) return Bounds(GetTransform().Position(), Vec3(0));
    return local->Transformed(DrawMatrix());
}

std::vector<Bounds> RendererBoundsBelow(const GameObject& root, bool includeInactive) {
    std::vector<Bounds> out;
    for (const Renderer* r : root.GetComponentsInChildren<Renderer>(includeInactive))
        if (std::optional<Bounds> local = r->LocalBounds()) out.push_back(local->Transformed(r->DrawMatrix()));
    return out;
}

std::optional<Bounds> EnclosingRendererBounds(const GameObject& root, bool includeInactive) {
    // Starting from none instead of a default box keeps the world origin out of the result.
    std::optional<Bounds> total;
    for (const Bounds& b : RendererBoundsBelow(root, includeInactive)) {
        if (total)
            total->Encapsulate(b);
        else
            total = b;
    }
    return total;
}

}  // namespace zel::engine
