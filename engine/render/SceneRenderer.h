#pragma once
// Draws what the scene holds, exactly as RenderQuery collects it, with OpenGL 3.3 core.
//
// Per pass: bind the pass's target (the screen or a render texture), clear as the camera says,
// then draw the items in the order the query gave: meshes from copies uploaded once and again only
// when their version changes, sprites, line ribbons, particle billboards and 3D texts from
// geometry built on the CPU per frame, with each material's colour, main texture (tiling and
// offset from "_MainTex_ST"), vertex colours and render state (blend, cull, depth).
//
// Failures stay local: a shader that does not compile is logged once and its items are drawn with
// the fallback shader; a texture without pixels is drawn magenta.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/RenderQuery.h"

namespace zel::engine::ui {
struct UIDrawCanvas;
struct UIDrawData;
}

namespace zel::engine {

class GraphicsContext;
class Texture;

struct RenderStats {
    int passes = 0;
    int drawCalls = 0;
    int triangles = 0;
    int meshUploads = 0;
    int textureUploads = 0;
    // Surfaces drawn as part of a merged draw, and merged surfaces whose vertices were written.
    int merged = 0;
    int mergeUploads = 0;
    // Items skipped because they were wholly behind the occluder, and groups of a large mesh's
    // triangles skipped so.
    int occluded = 0;
    int occludedClusters = 0;
    // Items on the occluder's outline layers skipped because they reached past its outline.
    int outsideOutline = 0;
};

class SceneRenderer {
    using GLsizei_ = int;  // GLsizei without the GL header

public:
    explicit SceneRenderer(GraphicsContext& context);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders; false with `error` set when not even the fallback compiles.
    bool Initialise(std::string* error);
    // Draws a collected frame into the context's screen and the passes' render textures.
    void Render(const RenderFrame& frame);
    // Collects the current engine's frame and draws it, the UI's canvases in the world within the
    // passes of the cameras whose layers hold them, then the screen's UI over it all.
    void RenderCurrent();
    // The UI pass: the screen canvases' batches over what the cameras drew, in screen pixels, with
    // rect masks as scissor rectangles and masks as stencil.
    void DrawUi(const ui::UIDrawData& data);

    // An opaque sphere in world space (the globe): items whose bounds lie wholly behind it, as seen
    // from a pass's camera, are not drawn. Items on the layers of `withinOutlineLayers` (what stands
    // on the globe) are drawn only while they lie wholly inside its outline, so that nothing on the
    // globe stands out past its edge. None by default.
    struct Occluder {
        Vec3 centre{0};
        float radius = 0;
        int withinOutlineLayers = 0;
    };
    void SetOccluder(std::optional<Occluder> occluder) { occluder_ = occluder; }
    // Whether a world box is wholly hidden behind the occluder from `eye`.
    static bool HiddenBehind(const Occluder& occluder, Vec3 eye, const Bounds& box);
    // Whether a world box, seen from `eye`, lies wholly inside the occluder's outline.
    static bool WithinOutline(const Occluder& occluder, Vec3 eye, const Bounds& box);

    // Whether runs of small surfaces are merged into one draw (on by default; off to compare).
    void SetMergeSurfaces(bool on) { mergeSurfaces_ = on; }

    const RenderStats& LastStats() const { return stats_; }
    // GPU copies kept (meshes, textures); copies unused for a while are dropped.
    std::size_t CachedMeshes() const { return meshes_.size(); }
    std::size_t CachedTextures() const { return textures_.size(); }
    // What cameras drew into a render texture (its ColorTexture): RGBA rows bottom up, empty when
    // nothing was drawn into it yet.
    std::vector<std::uint8_t> ReadRenderTarget(const std::shared_ptr<Texture>& color, int* width, int* height);

private:
    struct Program;
    struct GpuMesh;
    struct GpuTexture;
    struct GpuTarget;
    struct MergedBatch;
    struct MergeArena;
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
    };

    void DrawPass(const CameraPass& pass);
    void MakeSpritePixels(const RenderFrame& frame);
    bool UploadUi(const ui::UIDrawData& data);
    void UseUiProgram(const Mat4& mvp, bool world);
    void UseUiShading(const Program& program);
    void DrawUiCanvas(const ui::UIDrawData& data, const ui::UIDrawCanvas& canvas);
    void DrawWorldCanvases(const CameraPass& pass, const Mat4& viewProjection);
    // Canvases bound to the pass's camera (render mode camera), over what the pass drew, when the
    // camera's culling mask holds their layer.
    void DrawCameraCanvases(const CameraPass& pass);
    void DrawMesh(const CameraPass& pass, const DrawItem& item, const Mat4& viewProjection);
    void DrawDynamic(const DrawItem& item, const Mat4& mvp, const Material* material, bool text);
    // `drawnTexture`: the texture drawn instead of the material's (a sprite's picture).
    void ApplyMaterial(const Material* material, const Mat4& mvp, Vec4 tint, bool text, float textSoftness,
                       bool materialColor = true, const std::shared_ptr<Texture>* drawnTexture = nullptr);
    // Surfaces merged into one draw: triangles of small meshes whose materials share shader,
    // state and texture, under one transform.
    static bool Mergeable(const DrawItem& item);
    static bool SameBatch(const DrawItem& a, const DrawItem& b);
    void DrawMerged(int pass, int run, std::span<const DrawItem* const> items, const Mat4& viewProjection);
    static constexpr int kMergeVertexLimit = 4096;
    void ApplyState(const Material* material, bool dynamic, bool twoSided = false);
    unsigned TextureFor(const std::shared_ptr<Texture>& texture);
    unsigned GlyphPage(int page);
    unsigned TargetFramebuffer(const CameraPass& pass);
    GpuTarget* TargetFor(const std::shared_ptr<Texture>& color, std::uint64_t version, const std::string& name);
    void BuildSprite(const DrawItem& item);
    void BuildLine(const CameraPass& pass, const DrawItem& item);
    void BuildParticles(const CameraPass& pass, const DrawItem& item);
    void BuildText(const DrawItem& item);
    void Evict();

    GraphicsContext& context_;
    std::unique_ptr<Program> unlit_;
    std::unique_ptr<Program> unlitPlain_;
    std::unique_ptr<Program> text_;
    std::unique_ptr<Program> ui_;
    std::unique_ptr<Program> uiText_;
    std::unique_ptr<Program> uiPicture_;
    std::unique_ptr<Program> uiPlain_;
    // The UI pass's transform and kind, and the shading in use.
    Mat4 uiMvp_{1};
    bool uiWorld_ = false;
    const Program* uiProgram_ = nullptr;
    std::vector<std::function<void()>> pixelTasks_;
    unsigned uiVao_ = 0;
    unsigned uiVbo_ = 0;
    unsigned uiEbo_ = 0;
    // The UI drawn with this frame's passes (its canvases in the world), and what was uploaded.
    const ui::UIDrawData* worldUi_ = nullptr;
    const ui::UIDrawData* uploadedUi_ = nullptr;
    // The cameras that drew a pass this frame: their canvases are not drawn over the screen again.
    std::vector<const Camera*> drawnCameras_;
    unsigned dynamicVao_ = 0;
    unsigned dynamicVbo_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned magentaTexture_ = 0;
    std::vector<Vertex> scratch_;
    std::vector<Vec3> linePoints_;
    std::vector<const DrawItem*> visible_;
    struct MergedVertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
        Vec4 tint;
    };
    std::unique_ptr<MergeArena> arena_;
    std::vector<std::uint32_t> runEntries_;
    std::vector<GLsizei_> clusterCounts_;
    std::vector<GLsizei_> clusterOffsets_;
    std::vector<const void*> clusterPointers_;
    std::vector<std::uint32_t> mergedIndices_;
    std::unordered_map<std::size_t, std::unique_ptr<MergedBatch>> merged_;
    int passIndex_ = 0;
    bool mergeSurfaces_ = true;
    struct TextPage {
        int page = 0;
        int first = 0;
        int count = 0;
    };
    std::vector<TextPage> textPages_;
    struct TextQuads {
        std::vector<TextPage> pages;
        std::uint64_t version = 0;
        int atlasPages = 0;
        long long lastUsed = 0;
        std::vector<Vertex> vertices;
    };
    std::unordered_map<std::uint64_t, TextQuads> texts_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<const Texture*, std::unique_ptr<GpuTexture>> textures_;
    // Render textures' GPU copies by their colour texture.
    std::unordered_map<const Texture*, std::unique_ptr<GpuTarget>> targets_;
    std::vector<unsigned> glyphPages_;
    std::vector<std::uint64_t> glyphPageVersions_;
    RenderStats stats_;
    std::optional<RenderState> appliedState_;
    unsigned appliedProgram_ = 0;
    std::optional<Occluder> occluder_;
    long long frameNumber_ = 0;
    RenderFrame collected_;
};

}  // namespace zel::engine
