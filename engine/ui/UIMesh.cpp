/*
 * Collects vertices and indices into parts, each a contiguous index range with one texture.
 * Triangles count towards the last part, so BeginPart has to come before the geometry that uses
 * its texture.
 */
#include "engine/ui/UIMesh.h"

namespace zel::engine::ui {

void UIMesh::BeginPart(const UITextureRef& texture) {
    const auto first = static_cast<std::uint32_t>(indices.size());
    if (!parts.empty()) {
        Part& last = parts.back();
        if (last.texture == texture) return;
        // A part still without triangles takes the new texture, so no empty part stays behind; its
        // first index still holds.
        if (last.indexCount == 0) {
            last.texture = texture;
            return;
        }
    }
    parts.push_back({texture, first, 0});
}

std::uint32_t UIMesh::AddVertex(const UIVertex& v) {
    vertices.push_back(v);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void UIMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Triangles added before any BeginPart go into a part without texture.
    if (parts.empty()) parts.push_back({{}, static_cast<std::uint32_t>(indices.size()), 0});
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    parts.back().indexCount += 3;
}

void UIMesh::AddQuad(const UIVertex& v0, const UIVertex& v1, const UIVertex& v2, const UIVertex& v3) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(v0);
    vertices.push_back(v1);
    vertices.push_back(v2);
    vertices.push_back(v3);
    // With 4 vertices already stored, the triangles are 4, 5, 6 and 6, 7, 4.
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
}

void UIMesh::AddRect(Vec2 min, Vec2 max, Vec4 uv, Color color, float textScale) {
    AddQuad({{min.x, min.y}, {uv.x, uv.y}, color, textScale}, {{min.x, max.y}, {uv.x, uv.w}, color, textScale},
            {{max.x, max.y}, {uv.z, uv.w}, color, textScale}, {{max.x, min.y}, {uv.z, uv.y}, color, textScale});
}

}  // namespace zel::engine::ui
