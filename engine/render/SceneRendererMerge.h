#pragma once
// The renderer's merged surfaces: every merged surface's vertices in one buffer with its material
// colour as a flat tint, and the index list of each merged run. Only the renderer's sources include
// this.

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/SceneRenderer.h"
#include "engine/scene/Mesh.h"

namespace zel::engine {

// The index list of one merged run (per pass and run number), kept while the run stays the same.
struct SceneRenderer::MergedBatch {
    GLuint ebo = 0;
    std::uint64_t signature = 0;
    GLsizei indexCount = 0;
    long long lastUsed = 0;
    ~MergedBatch() {
        if (ebo) glDeleteBuffers(1, &ebo);
    }
};

// Every merged surface's vertices in one buffer, each surface's material colour with them: a run
// is then only an index list, and a colour change rewrites only its surface's vertices.
struct SceneRenderer::MergeArena {
    struct Entry {
        std::uint64_t version = 0;
        std::uint32_t base = 0;
        std::uint32_t count = 0;
        Vec4 tint{1};
        long long lastUsed = 0;
    };
    GLuint vao = 0, vbo = 0;
    std::size_t capacity = 0;
    std::vector<MergedVertex> vertices;
    std::unordered_map<std::uint64_t, Entry> entries;
    std::size_t live = 0;
    std::uint64_t generation = 1;
    ~MergeArena() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
    void Bind() {
        if (!vao) {
            glGenVertexArrays(1, &vao);
            glGenBuffers(1, &vbo);
        }
        glBindVertexArray(vao);
    }
    // Sizes the buffer for the vertices held; a new buffer takes them all.
    void Reserve() {
        if (vertices.size() <= capacity) return;
        capacity = std::max<std::size_t>(vertices.size() * 2, 16384);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(MergedVertex)), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(MergedVertex)), vertices.data());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MergedVertex), reinterpret_cast<void*>(offsetof(MergedVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(MergedVertex), reinterpret_cast<void*>(offsetof(MergedVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MergedVertex), reinterpret_cast<void*>(offsetof(MergedVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MergedVertex), reinterpret_cast<void*>(offsetof(MergedVertex, tint)));
    }
    void Upload(const Entry& e) {
        if (e.base + e.count > capacity) return;  // the next Reserve takes it
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(e.base * sizeof(MergedVertex)),
                        static_cast<GLsizeiptr>(e.count * sizeof(MergedVertex)), vertices.data() + e.base);
    }
    static void Fill(MergedVertex* out, const Mesh& mesh, Vec4 tint) {
        const auto& positions = mesh.Vertices();
        const auto& uv = mesh.Uv();
        const auto& colors = mesh.Colors();
        for (std::size_t v = 0; v < positions.size(); ++v)
            out[v] = {positions[v], v < uv.size() ? uv[v] : Vec2(0), v < colors.size() ? Vec4(colors[v].r, colors[v].g, colors[v].b, colors[v].a) : Vec4(1), tint};
    }
    // The surface's place in the buffer, its vertices made or refreshed as needed; counts uploads.
    const Entry& Use(const Mesh& mesh, Vec4 tint, long long frame, int& uploads) {
        Entry& e = entries[mesh.Id()];
        e.lastUsed = frame;
        const auto count = static_cast<std::uint32_t>(mesh.VertexCount());
        if (e.version == mesh.Version() && e.count == count) {
            if (e.tint != tint) {
                e.tint = tint;
                for (std::uint32_t v = 0; v < e.count; ++v) vertices[e.base + v].tint = tint;
                Upload(e);
                ++uploads;
            }
            return e;
        }
        // New, or a new version: appended at the end (the old copy is left until a compaction).
        if (e.version != 0) live -= e.count;
        e.version = mesh.Version();
        e.count = count;
        e.tint = tint;
        e.base = static_cast<std::uint32_t>(vertices.size());
        vertices.resize(vertices.size() + count);
        Fill(vertices.data() + e.base, mesh, tint);
        live += count;
        Reserve();
        Upload(e);
        ++uploads;
        return e;
    }
    // Drops surfaces unused for a while and packs the rest when most of the buffer is waste.
    void Compact(long long frame, long long unusedFrames) {
        for (auto it = entries.begin(); it != entries.end();) {
            if (frame - it->second.lastUsed > unusedFrames) {
                live -= it->second.count;
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        if (vertices.size() < 65536 || live * 2 > vertices.size()) return;
        std::vector<MergedVertex> packed;
        packed.reserve(live);
        for (auto& [id, e] : entries) {
            const std::uint32_t base = static_cast<std::uint32_t>(packed.size());
            packed.insert(packed.end(), vertices.begin() + e.base, vertices.begin() + e.base + e.count);
            e.base = base;
        }
        vertices = std::move(packed);
        capacity = 0;
        Reserve();
        ++generation;
    }
};

}  // namespace zel::engine
