#pragma once
// The vertices a graphic draws, in its own space, before the canvas places them: quads as two
// triangles, grouped in parts that share one texture (a text may span glyph atlas pages).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace zel::engine {
class Texture;
}

namespace zel::engine::ui {

// What a part of a mesh samples: nothing (plain colour), a texture, or a page of the text
// service's glyph atlas (signed distance fields).
struct UITextureRef {
    std::shared_ptr<Texture> texture;
    int glyphPage = -1;
    bool IsGlyphPage() const { return glyphPage >= 0; }
    friend bool operator==(const UITextureRef& a, const UITextureRef& b) {
        return a.texture == b.texture && a.glyphPage == b.glyphPage;
    }
};

struct UIVertex {
    Vec2 position{0, 0};
    Vec2 uv{0, 0};
    Color color{1, 1, 1, 1};
    // Glyph quads: screen pixels per em at a scale factor of 1 divided by the atlas's base size
    // (the renderer's edge softness); 0 for everything else.
    float textScale = 0;
};

class UIMesh {
public:
    struct Part {
        UITextureRef texture;
        // Index range of the part.
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Part> parts;

    void Clear() {
        vertices.clear();
        indices.clear();
        parts.clear();
    }
    // Starts a part with this texture unless the last part has it already.
    void BeginPart(const UITextureRef& texture);
    // Corners in order lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const UIVertex& v0, const UIVertex& v1, const UIVertex& v2, const UIVertex& v3);
    // A rectangle with uv rectangle (u0, v0, u1, v1) and one colour.
    void AddRect(Vec2 min, Vec2 max, Vec4 uv, Color color, float textScale = 0);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::uint32_t AddVertex(const UIVertex& v);
    std::size_t QuadCount() const { return indices.size() / 6; }
};

}  // namespace zel::engine::ui
