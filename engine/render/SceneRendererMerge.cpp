/*
 * Draws a run of small triangle surfaces with one call from a shared vertex buffer. A surface must
 * have passed Mergeable before SameBatch compares it, since SameBatch dereferences both materials
 * unchecked. DrawMerged has the arena place or refresh each surface's vertices, then rebuilds the
 * run's index list only when a signature of the meshes and their places has changed.
 */
#include "engine/render/SceneRendererMerge.h"

#include "engine/assets/Material.h"

namespace zel::engine {

namespace {
std::uint64_t Mix64(std::uint64_t h, std::uint64_t v) {
    // FNV-1a over the value's bytes.
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (i * 8)) & 0xFF;
        h *= 0x100000001B3ull;
    }
    return h;
}
}  // namespace

bool SceneRenderer::Mergeable(const DrawItem& item) {
    if (item.kind != RenderKind::Mesh || item.text || !item.mesh || !item.material) return false;
    if (item.subMesh < 0 || item.subMesh >= item.mesh->SubMeshCount() || item.mesh->GetTopology(item.subMesh) != MeshTopology::Triangles)
        return false;
    // Small surfaces only: a large mesh is cheaper drawn from its own copy than copied again.
    return item.mesh->VertexCount() <= kMergeVertexLimit;
}

// Colour is not compared because DrawMerged puts it in the vertices; the transform must match
// exactly because one matrix serves the whole run.
bool SceneRenderer::SameBatch(const DrawItem& a, const DrawItem& b) {
    const Material& x = *a.material;
    const Material& y = *b.material;
    if (&x != &y) {
        if (x.shader != y.shader || !(x.state == y.state) || x.MainTexture() != y.MainTexture()) return false;
        if (x.MainTexture() && x.GetVector("_MainTex_ST") != y.GetVector("_MainTex_ST")) return false;
    }
    return a.localToWorld == b.localToWorld;
}

void SceneRenderer::DrawMerged(int pass, int run, std::span<const DrawItem* const> items, const Mat4& viewProjection) {
    if (!arena_) arena_ = std::make_unique<MergeArena>();
    MergeArena& arena = *arena_;
    // Bound before Use, which sets attribute pointers on this vertex array when the buffer grows.
    arena.Bind();
    // One index list per pass and run: a run that keeps its surfaces keeps its list.
    const std::size_t key = static_cast<std::size_t>(pass) * 4096 + static_cast<std::size_t>(run);
    // Keys stay distinct while run is below 4096: pass 1, run 2 gives 4098.
    auto& batch = merged_[key];
    if (!batch) {
        batch = std::make_unique<MergedBatch>();
        glGenBuffers(1, &batch->ebo);
    }
    batch->lastUsed = frameNumber_;
    // The generation forces a rebuild after a compaction has moved the bases. Colour is not mixed
    // in, since a new tint leaves the indices valid.
    std::uint64_t signature = Mix64(0xCBF29CE484222325ull, arena.generation);
    runEntries_.clear();
    for (const DrawItem* item : items) {
        const MergeArena::Entry& e = arena.Use(*item->mesh, Vec4(item->material->color.r, item->material->color.g, item->material->color.b, item->material->color.a), frameNumber_, stats_.mergeUploads);
        runEntries_.push_back(e.base);
        signature = Mix64(signature, item->mesh->Id());
        signature = Mix64(signature, static_cast<std::uint64_t>(e.base) << 32 | static_cast<std::uint32_t>(item->subMesh));
    }
    // This binding is part of the vertex array the batches share, so it is set even when the list
    // is kept.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch->ebo);
    if (batch->signature != signature || batch->indexCount == 0) {
        mergedIndices_.clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Mesh& mesh = *items[i]->mesh;
            const auto count = static_cast<std::uint32_t>(mesh.VertexCount());
            // Indices count from the mesh's own first vertex: with a base of 100, index 2 becomes
            // 102.
            for (std::uint32_t index : mesh.GetIndices(items[i]->subMesh))
                if (index < count) mergedIndices_.push_back(runEntries_[i] + index);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedIndices_.size() * sizeof(std::uint32_t)),
                     mergedIndices_.data(), GL_DYNAMIC_DRAW);
        batch->indexCount = static_cast<GLsizei>(mergedIndices_.size());
        batch->signature = signature;
    }
    // The first item can stand for the run because SameBatch keeps the rest alike; items must not
    // be empty.
    const Material* material = items.front()->material;
    ApplyState(material, false);
    // The colours are in the vertices: the material's own colour is not applied again.
    ApplyMaterial(material, viewProjection * items.front()->localToWorld, Vec4(1), false, 0, false);
    glDrawElements(GL_TRIANGLES, batch->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += batch->indexCount / 3;
    stats_.merged += static_cast<int>(items.size());
}

}  // namespace zel::engine
