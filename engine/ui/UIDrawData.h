#pragma once
// What the renderer's UI pass draws: per canvas, in draw order, batches of triangles in screen
// pixels that share a texture, a material, a clip rectangle and a stencil state. Built from the
// graphics' meshes by the UI system; only data here, the renderer uploads and draws it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIMesh.h"

namespace zel::engine {
class Camera;
class Material;
}  // namespace zel::engine

namespace zel::engine::ui {

class Canvas;

struct UIDrawBatch {
    UITextureRef texture;
    std::shared_ptr<Material> material;
    // Scissor rectangle in screen pixels when `clipped`.
    bool clipped = false;
    Rect clip;
    // Stencil: the number of masks the batch lies inside (0: none). A mask's own graphic draws
    // at the depth below it with `writesStencil` set.
    int stencilDepth = 0;
    bool writesStencil = false;
    // Draws outside the mask area instead of inside (a cut-out).
    bool stencilInverted = false;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UIDrawCanvas {
    const Canvas* canvas = nullptr;
    // The camera of a camera canvas (drawn in its view after its 3D pass), null for overlays.
    const Camera* camera = nullptr;
    int sortingOrder = 0;
    // A canvas in the world: its vertices are in the canvas's own space (not screen pixels), and
    // this matrix takes them into the world (the renderer draws them with its 3D cameras).
    bool worldSpace = false;
    Mat4 canvasToWorld{1};
    std::uint32_t firstBatch = 0;
    std::uint32_t batchCount = 0;
};

struct UIDrawData {
    // Positions in screen pixels, origin bottom-left; colours with the canvas groups' alpha.
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UIDrawBatch> batches;
    std::vector<UIDrawCanvas> canvases;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        canvases.clear();
    }
};

}  // namespace zel::engine::ui
