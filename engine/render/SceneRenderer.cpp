/*
 * Draws camera passes and the UI with OpenGL, keeping GPU copies of meshes, textures, render
 * targets and glyph pages. RenderCurrent collects the scene, has the UI build its draw data and
 * calls Render, which runs DrawPass per camera; DrawUi then lays screen canvases on top. Surfaces
 * go out as merged runs, from kept buffers (DrawMesh) or from vertices built in scratch_
 * (DrawDynamic). ApplyState and ApplyMaterial skip settings they believe are in force, so the
 * canvas passes drop appliedState_ after changing state themselves. Initialise must succeed before
 * drawing, and Evict drops stale copies every 60 frames.
 */
#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <set>

#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/SceneRendererMerge.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Text3D.h"
#include "engine/text/TextService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDrawData.h"
#include "engine/ui/UISystem.h"

namespace zel::engine {

namespace {

// A GPU copy unused for this many frames is dropped.
constexpr long long kEvictAfterFrames = 300;

// A merged draw carries each surface's material colour as a flat tint (exact, not interpolated,
// so a merged surface looks exactly as it does drawn alone); elsewhere the tint is white.
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aTint;
uniform mat4 uMvp;
uniform vec4 uTexST;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vTint;
void main() {
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    vTint = aTint;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// Texture, vertex colour, merged tint and material colour multiply, so a factor of white leaves
// the others as they are.
const char* kUnlitFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vTint;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor * vTint * uColor;
}
)";

// The same for a material without a texture (the white one): llvmpipe fills these pixels without
// a texture fetch, and the result is the same (the white texel is exactly 1).
const char* kUnlitPlainFragmentSource = R"(#version 330 core
in vec4 vColor;
flat in vec4 vTint;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * vTint * uColor;
}
)";

// The glyph atlas holds signed distance fields: 0.5 is the glyph's edge.
const char* kTextFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vTint;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uSoftness;
out vec4 fragColor;
void main() {
    float field = texture(uTexture, vUv).r;
    float alpha = smoothstep(0.5 - uSoftness, 0.5 + uSoftness, field);
    fragColor = vec4(vColor.rgb * uColor.rgb, vColor.a * uColor.a * alpha);
}
)";

// The UI: positions in screen pixels; glyph quads carry their screen scale for the field's edge.
const char* kUiVertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTextScale;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out float vTextScale;
void main() {
    vUv = aUv;
    vColor = aColor;
    vTextScale = aTextScale;
    gl_Position = uMvp * vec4(aPosition, 0.0, 1.0);
}
)";

// A vertex with a text scale above 0 belongs to a glyph, the rest to pictures. With a spread of 4
// and a scale of 1 the edge half-width is 0.5 / (1 x 2 x 4) = 0.0625; at twice the scale it is
// half that, so large text keeps a sharp edge.
const char* kUiFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vTextScale;
uniform sampler2D uTexture;
uniform float uSpread;
uniform float uWorld;
out vec4 fragColor;
void main() {
    if (vTextScale > 0.0) {
        float field = texture(uTexture, vUv).r;
        // One screen pixel is 1 / vTextScale atlas pixels; the field runs 0..1 over 2 x spread. A
        // canvas in the world has no fixed scale on screen: the field's own change per pixel says.
        float w = uWorld > 0.5 ? clamp(fwidth(field) * 0.75, 0.01, 0.5)
                               : clamp(0.5 / (vTextScale * 2.0 * uSpread), 0.01, 0.5);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, field));
    } else {
        fragColor = texture(uTexture, vUv) * vColor;
    }
}
)";

// Each branch of the UI shader alone, for batches that are all glyphs or all pictures (the
// software renderer runs both branches of a shader wherever a block of pixels may take either),
// and pictures without a texture, filled without a fetch: the same results as the shader above.
const char* kUiTextFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vTextScale;
uniform sampler2D uTexture;
uniform float uSpread;
uniform float uWorld;
out vec4 fragColor;
void main() {
    float field = texture(uTexture, vUv).r;
    float w = uWorld > 0.5 ? clamp(fwidth(field) * 0.75, 0.01, 0.5)
                           : clamp(0.5 / (vTextScale * 2.0 * uSpread), 0.01, 0.5);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, field));
}
)";

// Declares neither uSpread nor uWorld; UseUiShading finds no location for them and skips them.
const char* kUiPictureFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Has no sampler, so its texture location is -1 and UseUiShading leaves that uniform out.
const char* kUiPlainFragmentSource = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Returns 0 on failure, with the shader deleted and the compiler's log in `error`, which must not
// be null here.
GLuint CompileShader(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        *error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

Vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }

// Blends each channel in a straight line without clamping: t = 0 gives a, t = 1 gives b.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Makes an opaque 2 x 2 texture of one colour and leaves it bound.
GLuint MakeSolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint8_t pixels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter expects mipmaps; without them the texture would be incomplete
    // and not sample its colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

}  // namespace

// A linked shader program with the locations of its uniforms. A location stays -1 where the
// program has no such uniform, and OpenGL ignores a write to -1, so callers may set uniforms that
// one of the programs lacks.
struct SceneRenderer::Program {
    GLuint id = 0;
    GLint mvp = -1, texST = -1, color = -1, texture = -1, softness = -1;

    ~Program() {
        if (id) glDeleteProgram(id);
    }
    // Compiles both stages and links them. On failure id stays 0, or returns to 0, and `error`
    // holds the log; the pointer must not be null.
    bool Build(const char* vertex, const char* fragment, std::string* error) {
        GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
        if (!vs) return false;
        GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
        if (!fs) {
            glDeleteShader(vs);
            return false;
        }
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        // The shaders are still attached, so this merely marks them: OpenGL frees them together
        // with the program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            *error = log;
            glDeleteProgram(id);
            id = 0;
            return false;
        }
        // Locations exist only after a successful link, so they are looked up last.
        mvp = glGetUniformLocation(id, "uMvp");
        texST = glGetUniformLocation(id, "uTexST");
        color = glGetUniformLocation(id, "uColor");
        texture = glGetUniformLocation(id, "uTexture");
        softness = glGetUniformLocation(id, "uSoftness");
        return true;
    }
};

// The GPU copy of one mesh: a vertex array, a buffer per vertex stream and one index buffer shared
// by the sub-meshes. Upload fills it, and DrawMesh draws a range of it.
struct SceneRenderer::GpuMesh {
    GLuint vao = 0;
    // Slots 0 to 2 hold positions, texture coordinates and colours, each feeding the attribute
    // location of the same number.
    GLuint buffers[4] = {};
    GLuint indices = 0;
    // Triangles of a large sub-mesh grouped by where they lie, so the groups hidden behind the
    // occluder (the globe's own far side) are left out.
    struct Cluster {
        // Counted in indices from the start of the shared index buffer, not in bytes; DrawMesh
        // converts when drawing.
        GLsizei offset = 0;
        GLsizei count = 0;
        // In the mesh's own space; DrawMesh moves it into the world with the item's matrix before
        // testing it.
        Bounds bounds;
    };
    struct Range {
        GLsizei offset = 0;
        GLsizei count = 0;
        MeshTopology topology = MeshTopology::Triangles;
        // Empty for a small sub-mesh, for lines and points, and for one with an index out of
        // range; such a sub-mesh is drawn whole.
        std::vector<Cluster> clusters;
    };
    std::vector<Range> ranges;
    // The mesh's version at the last upload; DrawMesh uploads again when the two differ.
    std::uint64_t version = 0;
    // The frame in which the copy was last drawn, from which Evict works out its age.
    long long lastUsed = 0;

    ~GpuMesh() {
        // Buffer names of 0 are ignored by OpenGL, so a mesh that was never uploaded needs no test
        // here.
        glDeleteBuffers(4, buffers);
        if (indices) glDeleteBuffers(1, &indices);
        if (vao) glDeleteVertexArrays(1, &vao);
    }

    // Rewrites the streams, indices and ranges from the mesh. The OpenGL names are made once and
    // kept, so a mesh that changes often reuses them.
    void Upload(const Mesh& mesh) {
        if (!vao) {
            glGenVertexArrays(1, &vao);
            glGenBuffers(4, buffers);
            glGenBuffers(1, &indices);
        }
        // Bound first, because a vertex array records the attribute pointers and the index buffer
        // set while it is bound.
        glBindVertexArray(vao);
        auto stream = [&](int slot, GLuint location, int components, const void* data, std::size_t bytes) {
            // With its array disabled, an attribute reads a constant instead; DrawMesh sets that
            // constant for missing colours and texture coordinates.
            if (bytes == 0) {
                glDisableVertexAttribArray(location);
                return;
            }
            glBindBuffer(GL_ARRAY_BUFFER, buffers[slot]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
            glEnableVertexAttribArray(location);
            // A stride of 0 means tightly packed, so Vec3, Vec2 and Color must consist of nothing
            // but their floats.
            glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
        };
        stream(0, 0, 3, mesh.Vertices().data(), mesh.Vertices().size() * sizeof(Vec3));
        stream(1, 1, 2, mesh.Uv().data(), mesh.Uv().size() * sizeof(Vec2));
        stream(2, 2, 4, mesh.Colors().data(), mesh.Colors().size() * sizeof(Color));
        std::vector<std::uint32_t> all;
        all.reserve(static_cast<std::size_t>(mesh.IndexCount()));
        ranges.clear();
        for (int i = 0; i < mesh.SubMeshCount(); ++i) {
            auto part = mesh.GetIndices(i);
            // The offset is taken before the indices are appended: sub-meshes of 6 and 9 indices
            // start at 0 and 6.
            Range range{static_cast<GLsizei>(all.size()), static_cast<GLsizei>(part.size()), mesh.GetTopology(i), {}};
            if (range.topology == MeshTopology::Triangles && part.size() / 3 >= kClusterMinTriangles)
                MakeClusters(mesh, part, all, range);
            else
                all.insert(all.end(), part.begin(), part.end());
            ranges.push_back(std::move(range));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)), all.data(),
                     GL_STATIC_DRAW);
        // Unbound at once; an index buffer bound later by other code would otherwise be recorded
        // in this mesh's vertex array.
        glBindVertexArray(0);
        version = mesh.Version();
    }

    // Smaller sub-meshes are not split: testing their groups one by one is unlikely to save more
    // than it costs.
    static constexpr std::size_t kClusterMinTriangles = 2048;
    // Cells along each axis, so a sub-mesh has at most 4 x 4 x 4 = 64 clusters.
    static constexpr int kCells = 4;

    // Orders the triangles by a coarse grid cell of their centre (stable within a cell) and notes
    // each cell's range and bounds.
    static void MakeClusters(const Mesh& mesh, std::span<const std::uint32_t> part, std::vector<std::uint32_t>& all, Range& range) {
        const auto& v = mesh.Vertices();
        const std::size_t triangles = part.size() / 3;
        Bounds box;
        bool first = true;
        // This pass checks each index before it is used to read a vertex, and grows the box over
        // referenced vertices only, so unused ones do not stretch the grid.
        for (std::uint32_t index : part) {
            if (index >= v.size()) {
                all.insert(all.end(), part.begin(), part.end());  // a broken index list is drawn as it is
                return;
            }
            if (first) box = Bounds(v[index], Vec3(0));
            else box.Encapsulate(v[index]);
            first = false;
        }
        // A flat mesh has no extent on one axis; the tiny floor keeps the division in cellOf from
        // being by zero.
        const Vec3 lo = box.Min(), size = glm::max(box.Size(), Vec3(1e-6f));
        // Numbers the cell holding the triangle's centre. A centre 0.6 of the way along an axis
        // gives 2.4, so cell 2; one on the far face gives 4 and is clamped to 3. Cell (2, 1, 3)
        // becomes (2 x 4 + 1) x 4 + 3 = 39.
        auto cellOf = [&](std::size_t t) {
            const Vec3 c = (v[part[t * 3]] + v[part[t * 3 + 1]] + v[part[t * 3 + 2]]) / 3.0f;
            const glm::ivec3 cell = glm::clamp(glm::ivec3((c - lo) / size * static_cast<float>(kCells)), glm::ivec3(0), glm::ivec3(kCells - 1));
            return (cell.x * kCells + cell.y) * kCells + cell.z;
        };
        std::vector<std::vector<std::uint32_t>> cells(kCells * kCells * kCells);
        for (std::size_t t = 0; t < triangles; ++t) cells[static_cast<std::size_t>(cellOf(t))].push_back(static_cast<std::uint32_t>(t));
        for (const auto& cell : cells) {
            if (cell.empty()) continue;
            Cluster cluster;
            // `all` already holds the earlier sub-meshes and cells, so this offset counts from the
            // start of the whole index buffer.
            cluster.offset = static_cast<GLsizei>(all.size());
            cluster.count = static_cast<GLsizei>(cell.size() * 3);
            // Starts at one of the cluster's own vertices with no size, so the box covers this
            // cluster and nothing else. Triangles may reach past their grid cell, and the box
            // grows with them.
            cluster.bounds = Bounds(v[part[cell.front() * 3]], Vec3(0));
            for (std::uint32_t t : cell)
                for (int k = 0; k < 3; ++k) {
                    all.push_back(part[t * 3 + k]);
                    cluster.bounds.Encapsulate(v[part[t * 3 + k]]);
                }
            range.clusters.push_back(cluster);
        }
        // Leftover indices of an incomplete triangle are dropped, as the driver would.
    }
};

// The GPU copy of one picture. TextureFor keeps these by the picture's address and compares the
// fields with the picture to see what has to be sent again.
struct SceneRenderer::GpuTexture {
    GLuint id = 0;
    // Tells the picture apart from a later one allocated at the same address, without keeping it
    // alive.
    std::weak_ptr<Texture> owner;
    // The picture's ApplyCount at the last upload, -1 before the first.
    int applyCount = -1;
    // The wrap mode set on the OpenGL texture; it can change without the pixels being sent again.
    TextureWrap wrapU = TextureWrap::Repeat;
    long long lastUsed = 0;
    ~GpuTexture() {
        if (id) glDeleteTextures(1, &id);
    }
};

// What a camera draws into for a render texture: a framebuffer with a colour texture that
// materials can sample, and a depth and stencil buffer.
struct SceneRenderer::GpuTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    // The render texture's version this copy was made for; 0 when it was made for sampling before
    // any camera drew into it.
    std::uint64_t version = 0;
    // Ties the target to one colour texture, as the map's key is just an address; an expired owner
    // lets Evict drop it.
    std::weak_ptr<Texture> owner;
    long long lastUsed = 0;
    ~GpuTarget() { Release(); }
    // Sets the names back to 0, so it can run again from Make or the destructor without deleting
    // twice.
    void Release() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        framebuffer = color = depth = 0;
    }
    // Replaces whatever the target held and returns whether the framebuffer is complete. Its
    // framebuffer stays bound and the scissor test may be off afterwards; TargetFor puts both
    // back.
    bool Make(int w, int h) {
        Release();
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Depth comes with 8 stencil bits because UI masks are drawn with the stencil in camera
        // targets too.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        width = w;
        height = h;
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // A new texture shows transparent black until a camera draws into it, never stale memory.
        if (complete) {
            // A clear obeys the scissor box, which would leave part of the new texture undefined.
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        return complete;
    }
};

// Keeps the reference and touches no OpenGL, so the context must outlive the renderer and nothing
// can be drawn before Initialise.
SceneRenderer::SceneRenderer(GraphicsContext& context) : context_(context) {}

SceneRenderer::~SceneRenderer() {
    // Needed before the maps are cleared: the destructors of their entries call OpenGL, which acts
    // on whichever context is current.
    context_.MakeCurrent();
    meshes_.clear();
    merged_.clear();
    arena_.reset();
    textures_.clear();
    targets_.clear();
    unlit_.reset();
    unlitPlain_.reset();
    text_.reset();
    if (!glyphPages_.empty()) glDeleteTextures(static_cast<GLsizei>(glyphPages_.size()), glyphPages_.data());
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (magentaTexture_) glDeleteTextures(1, &magentaTexture_);
    if (dynamicVbo_) glDeleteBuffers(1, &dynamicVbo_);
    if (dynamicVao_) glDeleteVertexArrays(1, &dynamicVao_);
    ui_.reset();
    uiText_.reset();
    uiPicture_.reset();
    uiPlain_.reset();
    if (uiVbo_) glDeleteBuffers(1, &uiVbo_);
    if (uiEbo_) glDeleteBuffers(1, &uiEbo_);
    if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
}

// Builds the shaders, the two streaming vertex arrays and the solid textures. Only a context that
// cannot be made current or a failing unlit shader gives false; without the other shaders, drawing
// goes on with less.
bool SceneRenderer::Initialise(std::string* error) {
    std::string ignored;
    // Gives the code below a string to write to when the caller wants no message.
    if (!error) error = &ignored;
    if (!context_.MakeCurrent()) {
        *error = "the graphics context cannot be made current";
        return false;
    }
    unlit_ = std::make_unique<Program>();
    if (!unlit_->Build(kVertexSource, kUnlitFragmentSource, error)) {
        *error = "the unlit shader does not compile: " + *error;
        return false;
    }
    unlitPlain_ = std::make_unique<Program>();
    std::string plainError;
    // Optional: without it ApplyMaterial uses the unlit shader, which multiplies by the white
    // texture.
    if (!unlitPlain_->Build(kVertexSource, kUnlitPlainFragmentSource, &plainError)) unlitPlain_.reset();
    text_ = std::make_unique<Program>();
    std::string textError;
    if (!text_->Build(kVertexSource, kTextFragmentSource, &textError)) {
        Log::Error("[Render] the text shader does not compile, texts are drawn as boxes: " + textError);
        text_.reset();
    }
    ui_ = std::make_unique<Program>();
    std::string uiError;
    if (!ui_->Build(kUiVertexSource, kUiFragmentSource, &uiError)) {
        Log::Error("[Render] the UI shader does not compile, the UI is not drawn: " + uiError);
        ui_.reset();
    }
    // Without one of these, the UI shader above draws those batches too.
    for (auto [program, source] : {std::pair{&uiText_, kUiTextFragmentSource}, std::pair{&uiPicture_, kUiPictureFragmentSource},
                                   std::pair{&uiPlain_, kUiPlainFragmentSource}}) {
        *program = std::make_unique<Program>();
        std::string ignoredError;
        if (!ui_ || !(*program)->Build(kUiVertexSource, source, &ignoredError)) program->reset();
    }
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiEbo_);
    // The vertex array records the buffers and the attribute layout below, so UploadUi has no
    // layout to set.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex), reinterpret_cast<void*>(offsetof(ui::UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex), reinterpret_cast<void*>(offsetof(ui::UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex), reinterpret_cast<void*>(offsetof(ui::UIVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex), reinterpret_cast<void*>(offsetof(ui::UIVertex, textScale)));
    glBindVertexArray(0);
    // White stands in for a missing texture, and its name is compared later to choose the shaders
    // that fetch none. Magenta marks pictures whose byte count does not fit their size.
    whiteTexture_ = MakeSolidTexture(255, 255, 255);
    magentaTexture_ = MakeSolidTexture(255, 0, 255);

    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    // This layout has no stream at location 3, so draws from it read the constant white tint that
    // Render sets.
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

// Draws a whole frame: scene, canvases in the world and screen UI. The draw data belongs to the UI
// system and is borrowed for the length of this call.
void SceneRenderer::RenderCurrent() {
    RenderQuery::Collect(collected_);
    ui::UISystem* system = ui::UISystem::Find();
    // The UI is brought up to date first: canvases in the world are drawn within the cameras' passes.
    const ui::UIDrawData* data = system ? &system->BuildDrawData() : nullptr;
    // Set for this call alone: with worldUi_ null, a direct call of Render draws no canvases in
    // its passes.
    worldUi_ = data;
    // The system may hand out the same object each frame with new content, so a matching address
    // from the last frame must not pass for an upload.
    uploadedUi_ = nullptr;
    // DrawPass fills this list and DrawUi reads it to leave out canvases that went with a camera.
    drawnCameras_.clear();
    Render(collected_);
    // Comes after the passes, so the screen's canvases lie over what the cameras drew.
    if (data) DrawUi(*data);
    worldUi_ = nullptr;
    uploadedUi_ = nullptr;
}

// Sends the UI's vertices and indices at most once a frame and leaves uiVao_ bound for
// DrawUiCanvas. False means there is nothing to draw or no shader to draw it with, and nothing was
// bound.
bool SceneRenderer::UploadUi(const ui::UIDrawData& data) {
    if (!ui_ || data.batches.empty()) return false;
    glBindVertexArray(uiVao_);
    // Drawn already this frame by the world canvases of a pass.
    if (uploadedUi_ == &data) return true;
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(ui::UIVertex)), data.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STREAM_DRAW);
    uploadedUi_ = &data;
    return true;
}

// Notes the matrix and the world flag for the canvases that follow. Forgetting the current program
// makes UseUiShading send them even when the same shader stays in use.
void SceneRenderer::UseUiProgram(const Mat4& mvp, bool world) {
    uiMvp_ = mvp;
    uiWorld_ = world;
    uiProgram_ = nullptr;
    UseUiShading(*ui_);
}

// Switches the UI shader and sends its uniforms. Uniform values belong to a program, so each
// switch within a canvas needs the matrix and flags again, while batches sharing a shader cost
// nothing here.
void SceneRenderer::UseUiShading(const Program& program) {
    if (uiProgram_ == &program) return;
    uiProgram_ = &program;
    glUseProgram(program.id);
    // Keeps ApplyMaterial informed; it would otherwise believe its own last program was still in
    // use.
    appliedProgram_ = program.id;
    glUniformMatrix4fv(program.mvp, 1, GL_FALSE, &uiMvp_[0][0]);
    if (program.texture >= 0) glUniform1i(program.texture, 0);
    // The spread is at least 1, since the shader divides by it.
    if (GLint spread = glGetUniformLocation(program.id, "uSpread"); spread >= 0)
        glUniform1f(spread, std::max(1.0f, text::TextService::Get().Atlas().Spread()));
    if (GLint worldFlag = glGetUniformLocation(program.id, "uWorld"); worldFlag >= 0) glUniform1f(worldFlag, uiWorld_ ? 1.0f : 0.0f);
}

// Draws a canvas's batches in order. The caller has uploaded the data, chosen the matrix with
// UseUiProgram and set the blending; scissor and stencil are set here per batch.
void SceneRenderer::DrawUiCanvas(const ui::UIDrawData& data, const ui::UIDrawCanvas& canvas) {
    glActiveTexture(GL_TEXTURE0);
    for (std::uint32_t b = canvas.firstBatch; b < canvas.firstBatch + canvas.batchCount && b < data.batches.size(); ++b) {
        const ui::UIDrawBatch& batch = data.batches[b];
        if (batch.indexCount == 0) continue;
        // Rect masks clip in screen pixels; a canvas in the world keeps the pass's own scissor.
        if (!canvas.worldSpace) {
            if (batch.clipped) {
                glEnable(GL_SCISSOR_TEST);
                // Negative sizes are raised to 0: glScissor rejects them, while an empty box just
                // draws nothing.
                glScissor(static_cast<GLint>(std::floor(batch.clip.x)), static_cast<GLint>(std::floor(batch.clip.y)),
                          static_cast<GLsizei>(std::max(0.0f, std::ceil(batch.clip.width))),
                          static_cast<GLsizei>(std::max(0.0f, std::ceil(batch.clip.height))));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        if (batch.writesStencil) {
            // A mask's own graphic: where it draws inside the masks above it, one level deeper.
            glEnable(GL_STENCIL_TEST);
            // A mask at depth 0 passes where the stencil is 0 and raises it to 1; a mask nested in
            // it has depth 1, passes where the stencil is 1 and raises it to 2. Outside the outer
            // mask the inner one leaves no mark.
            glStencilFunc(GL_EQUAL, batch.stencilDepth, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        } else if (batch.stencilDepth > 0) {
            glEnable(GL_STENCIL_TEST);
            // OpenGL compares the reference with the stored value, in that order. Content at depth
            // 1 draws where 1 <= stencil, which is inside the mask; inverted, it draws where 1 >
            // stencil, which is outside.
            glStencilFunc(batch.stencilInverted ? GL_GREATER : GL_LEQUAL, batch.stencilDepth, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        // Which branch of the UI shader each vertex takes, and whether anything shows at all.
        bool glyphs = true, pictures = true, invisible = true;
        // One glyph vertex rules out an all-picture batch and one picture vertex an all-glyph
        // batch, so a mixed batch leaves both flags false and takes the general shader. The end is
        // held to the index list's size.
        for (std::uint32_t i = batch.firstIndex, end = std::min<std::uint32_t>(batch.firstIndex + batch.indexCount,
                                                                               static_cast<std::uint32_t>(data.indices.size()));
             i < end; ++i) {
            const ui::UIVertex& v = data.vertices[data.indices[i]];
            (v.textScale > 0.0f ? pictures : glyphs) = false;
            if (v.color.a != 0.0f) invisible = false;
        }
        // Wholly transparent (a ray-cast target, a faded mask): blending it changes no pixel, and
        // it writes no stencil.
        if (invisible && !batch.writesStencil) continue;
        // A batch without a texture gets the white one, which the test below recognises.
        const GLuint texture = batch.texture.IsGlyphPage() ? GlyphPage(batch.texture.glyphPage) : TextureFor(batch.texture.texture);
        // Starts from the shader that can draw any batch, and moves to a narrower one when the
        // batch allows it and that shader was built.
        const Program* shading = ui_.get();
        if (glyphs && uiText_) shading = uiText_.get();
        else if (pictures && texture == whiteTexture_ && uiPlain_) shading = uiPlain_.get();
        else if (pictures && uiPicture_) shading = uiPicture_.get();
        UseUiShading(*shading);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The last argument is a byte offset into the bound index buffer: first index 6 is byte
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    // The stencil test must not carry over to scene items drawn later; the scissor test is left to
    // the caller.
    glDisable(GL_STENCIL_TEST);
}

// Draws the canvases that stand in the world, as part of a camera's pass. The OpenGL state is set
// at the first canvas this camera sees, so a pass without one pays nothing.
void SceneRenderer::DrawWorldCanvases(const CameraPass& pass, const Mat4& viewProjection) {
    if (!worldUi_ || !pass.camera) return;
    bool started = false;
    for (const ui::UIDrawCanvas& canvas : worldUi_->canvases) {
        if (!canvas.worldSpace || !canvas.canvas || canvas.batchCount == 0) continue;
        // The object's layer picks a bit of the camera's mask: layer 5 is tested against 32.
        if ((pass.camera->cullingMask & (1 << canvas.canvas->GetGameObject().Layer())) == 0) continue;
        if (!started) {
            if (!UploadUi(*worldUi_)) return;
            started = true;
            // Depth-tested against the scene, written by nothing: the canvas is a transparent layer.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glClearStencil(0);
            // Clears obey the scissor box, so this stays inside the pass's own viewport.
            glClear(GL_STENCIL_BUFFER_BIT);
        }
        // Takes canvas positions to the world and on to the camera's clip space; the true flag has
        // the glyph shader judge edge softness from the field's change per pixel.
        UseUiProgram(viewProjection * canvas.canvasToWorld, true);
        DrawUiCanvas(*worldUi_, canvas);
    }
    if (started) {
        // Blending, depth and culling were changed without ApplyState, so its record no longer
        // holds and the next item must set everything.
        appliedState_.reset();
        glBindVertexArray(0);
    }
}

// Draws the canvases left for the screen, over the whole drawable and without a depth test, so
// their order alone decides what lies on top.
void SceneRenderer::DrawUi(const ui::UIDrawData& data) {
    if (!ui_ || data.batches.empty()) return;
    context_.MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, context_.ScreenFramebuffer());
    const int width = context_.Width(), height = context_.Height();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Data from another source may sit at an address seen before, so it is uploaded afresh.
    if (worldUi_ != &data) uploadedUi_ = nullptr;
    UploadUi(data);
    // One unit is one pixel: (0, 0) is the bottom-left corner and (width, height) the top-right.
    UseUiProgram(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f), false);
    // A canvas bound to a camera that drew no pass this frame is not skipped below; it goes
    // straight onto the screen.
    for (const ui::UIDrawCanvas& canvas : data.canvases) {
        if (canvas.worldSpace) continue;
        // A camera's canvas went with that camera's pass (or stays hidden by its culling mask).
        if (canvas.camera && std::find(drawnCameras_.begin(), drawnCameras_.end(), canvas.camera) != drawnCameras_.end()) continue;
        DrawUiCanvas(data, canvas);
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Depth clears obey this mask, so leaving it off would keep a later clear from working.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws the passes of a collected frame in order, without the screen UI. It can be called by
// itself; RenderCurrent wraps it with the UI.
void SceneRenderer::Render(const RenderFrame& frame) {
    ++frameNumber_;
    stats_ = {};
    // DrawUi and other code may have changed OpenGL since the last frame, so both records start
    // empty and the first item sets everything.
    appliedState_.reset();
    appliedProgram_ = 0;
    context_.MakeCurrent();
    glFrontFace(GL_CW);  // left-handed: clockwise on screen faces the camera
    // Draws without a tint stream read it as white.
    glVertexAttrib4f(3, 1, 1, 1, 1);
    // glClear ignores the viewport but obeys the scissor box, so this is what keeps a camera's
    // clear inside its own part of the target.
    glEnable(GL_SCISSOR_TEST);
    MakeSpritePixels(frame);
    // Handed to DrawMerged together with a run's number within the pass.
    passIndex_ = 0;
    for (const CameraPass& pass : frame.Passes()) {
        DrawPass(pass);
        ++passIndex_;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, context_.ScreenFramebuffer());
    // Looking through every map each frame would be wasteful; once in 60 frames is enough for an
    // age limit of 300.
    if (frameNumber_ % 60 == 0) Evict();
}

void SceneRenderer::MakeSpritePixels(const RenderFrame& frame) {
    // Pictures decoded when first drawn (a few hundred marker flags): those this frame uploads are
    // decoded side by side on the workers first, instead of one after another as they are drawn.
    pixelTasks_.clear();
    // Looks ahead over the sprites of all passes and gathers the decoding work for those that
    // still need an upload.
    for (const CameraPass& pass : frame.Passes())
        for (const DrawItem& item : pass.items) {
            if (item.kind != RenderKind::Sprite || !item.sprite || !item.sprite->sprite) continue;
            const std::shared_ptr<Texture>& texture = item.sprite->sprite->GetTexture();
            if (!texture) continue;
            // The same test as in TextureFor: a copy of this very picture at its present
            // ApplyCount will not be uploaded again, so it needs no pixels.
            if (auto it = textures_.find(texture.get());
                it != textures_.end() && it->second->owner.lock() == texture && it->second->applyCount == texture->ApplyCount())
                continue;
            // Without a task there is nothing to decode ahead for this picture.
            auto task = texture->PixelTask();
            if (!task) continue;
            // DrawPass leaves out the same sprites, so decoding them would be wasted work.
            if (occluder_ && item.renderer && HiddenBehind(*occluder_, pass.position, item.renderer->WorldBounds())) continue;
            pixelTasks_.push_back(std::move(task));
        }
    if (pixelTasks_.empty()) return;
    // Static, so the threads are started once, at the first frame with something to decode, and
    // shared by all renderers; at most 8.
    static WorkerPool pool(std::min(WorkerPool::UsableCores(), 8u));
    pool.RunAll(pixelTasks_);
    pixelTasks_.clear();
}

// Finds or makes the GPU target for a render texture's colour. Cameras pass the render texture's
// version, while sampling passes 0, which means that the version is not known and must not replace
// one noted before.
SceneRenderer::GpuTarget* SceneRenderer::TargetFor(const std::shared_ptr<Texture>& color, std::uint64_t version,
                                                    const std::string& name) {
    auto& target = targets_[color.get()];
    // An address reused by a new render texture is a new target.
    if (target && target->owner.lock() != color) target.reset();
    if (!target) {
        target = std::make_unique<GpuTarget>();
        target->owner = color;
    }
    target->lastUsed = frameNumber_;
    // OpenGL cannot complete a framebuffer without pixels, so an empty texture still gets 1 x 1.
    const int width = std::max(1, color->Width()), height = std::max(1, color->Height());
    const bool sizeChanged = target->width != width || target->height != height;
    // A target made for sampling has version 0; when a camera brings version 3 it is kept and
    // takes that number. If version 4 comes later, the two known versions differ and the target is
    // made anew.
    const bool released = version != 0 && target->version != 0 && target->version != version;
    if (!target->framebuffer || sizeChanged || released) {
        // A material can sample a target in the middle of another pass, so the framebuffer and
        // scissor test that Make changes are put back; the pass would otherwise go on drawing into
        // the wrong target.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        if (!target->Make(width, height)) Log::Error("[Render] render texture '" + name + "' cannot be made");
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
    if (version != 0) target->version = version;
    return target.get();
}

// Chooses where the pass draws: the screen when it has no target, else the render texture's
// framebuffer, made or renewed on the way.
unsigned SceneRenderer::TargetFramebuffer(const CameraPass& pass) {
    if (!pass.target) return context_.ScreenFramebuffer();
    return TargetFor(pass.target->ColorTexture(), pass.target->Version(), pass.target->name)->framebuffer;
}

// Reads back what cameras drew into a render texture, rows bottom up. It looks the target up
// without making one, so a texture not yet drawn or sampled gives an empty result and size 0 x 0.
// Both size pointers must be given.
std::vector<std::uint8_t> SceneRenderer::ReadRenderTarget(const std::shared_ptr<Texture>& color, int* width, int* height) {
    *width = *height = 0;
    if (!color || !color->IsRenderTarget()) return {};
    const auto it = targets_.find(color.get());
    if (it == targets_.end() || !it->second->framebuffer || it->second->owner.lock() != color) return {};
    const GpuTarget& target = *it->second;
    context_.MakeCurrent();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(target.width) * target.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Leaves the screen bound rather than the target, as Render does at its end.
    glBindFramebuffer(GL_FRAMEBUFFER, context_.ScreenFramebuffer());
    *width = target.width;
    *height = target.height;
    return pixels;
}

// Draws one camera: clears its viewport, drops items that cannot be seen, draws the rest in the
// order given, then the canvases in the world and the camera's own on top.
void SceneRenderer::DrawPass(const CameraPass& pass) {
    ++stats_.passes;
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer(pass));
    const auto x = static_cast<GLint>(std::lround(pass.viewport.x));
    const auto y = static_cast<GLint>(std::lround(pass.viewport.y));
    const auto w = static_cast<GLsizei>(std::lround(pass.viewport.width));
    const auto h = static_cast<GLsizei>(std::lround(pass.viewport.height));
    // An empty viewport ends the pass before the camera enters drawnCameras_, so DrawUi draws that
    // camera's canvases on the screen instead.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // Clears obey the write masks, and an earlier draw may have left depth writing off.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (pass.clear) {
        // Handled like a solid colour: the background colour fills the viewport.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        // Keeps the colours already there, so this camera's picture lies over that of earlier
        // cameras whatever their depth was.
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    const Mat4 viewProjection = pass.projection * pass.view;
    // Hidden items are removed before runs are formed, so one between two alike surfaces does not
    // split them.
    visible_.clear();
    for (const DrawItem& item : pass.items) {
        if (occluder_ && item.renderer && HiddenBehind(*occluder_, pass.position, item.renderer->WorldBounds())) {
            ++stats_.occluded;
            continue;
        }
        // Applies to the layers named in the occluder's mask: such items are dropped as soon as
        // they reach past its silhouette.
        if (occluder_ && item.renderer && (occluder_->withinOutlineLayers & (1 << item.renderer->GetGameObject().Layer())) != 0 &&
            !WithinOutline(*occluder_, pass.position, item.renderer->WorldBounds())) {
            ++stats_.outsideOutline;
            continue;
        }
        visible_.push_back(&item);
    }
    int runIndex = 0;
    for (std::size_t i = 0; i < visible_.size();) {
        const DrawItem& item = *visible_[i];
        // Consecutive surfaces that differ only in their material's colour are drawn as one.
        if (mergeSurfaces_ && Mergeable(item)) {
            // With three alike surfaces and a different fourth, j stops at 3 and the three go out
            // in one draw. Only neighbours are joined, as gathering distant ones would change the
            // drawing order; a run of one falls through to its ordinary draw.
            std::size_t j = i + 1;
            while (j < visible_.size() && Mergeable(*visible_[j]) && SameBatch(item, *visible_[j])) ++j;
            if (j - i > 1) {
                DrawMerged(passIndex_, runIndex++, std::span<const DrawItem* const>(visible_.data() + i, j - i), viewProjection);
                i = j;
                continue;
            }
        }
        ++i;
        switch (item.kind) {
            case RenderKind::Mesh:
                if (item.text)
                    DrawDynamic(item, viewProjection * item.localToWorld, item.material, true);
                else
                    DrawMesh(pass, item, viewProjection);
                break;
            case RenderKind::Text: DrawDynamic(item, viewProjection * item.localToWorld, item.material, true); break;
            case RenderKind::Sprite:
                // Fills scratch_, which DrawDynamic uploads, so the two calls belong together in
                // this order.
                BuildSprite(item);
                DrawDynamic(item, viewProjection * item.localToWorld, item.material, false);
                break;
            case RenderKind::Line:
                BuildLine(pass, item);
                // Ribbons are built in world space.
                DrawDynamic(item, viewProjection, item.material, false);
                break;
            case RenderKind::Particles:
                // Like ribbons, the quads are built in world space for this camera, so the item's
                // matrix is left out of the draw.
                BuildParticles(pass, item);
                DrawDynamic(item, viewProjection, item.material, false);
                break;
        }
    }
    // Canvases in the world blend over the items, so they follow them; they still test depth and
    // vanish behind nearer surfaces.
    DrawWorldCanvases(pass, viewProjection);
    // Noted even when the camera has no canvas of its own, so DrawUi knows its pass took place.
    if (pass.camera) drawnCameras_.push_back(pass.camera);
    DrawCameraCanvases(pass);
}

// Draws the canvases bound to this camera flat over its target, without depth.
void SceneRenderer::DrawCameraCanvases(const CameraPass& pass) {
    if (!worldUi_ || !pass.camera) return;
    bool started = false;
    for (const ui::UIDrawCanvas& canvas : worldUi_->canvases) {
        if (canvas.worldSpace || canvas.camera != pass.camera || !canvas.canvas || canvas.batchCount == 0) continue;
        // A canvas the mask hides stays hidden: its camera is already in drawnCameras_, so DrawUi
        // skips it too.
        if ((pass.camera->cullingMask & (1 << canvas.canvas->GetGameObject().Layer())) == 0) continue;
        if (!started) {
            if (!UploadUi(*worldUi_)) return;
            started = true;
            // The canvas covers the whole target, in the screen's pixels, as it does the screen.
            glViewport(0, 0, std::max(1, pass.targetWidth), std::max(1, pass.targetHeight));
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            // The matrix spans the screen's size while the viewport spans the target's: on a 1280
            // x 720 screen, a canvas drawn into a 640 x 360 target appears at half scale.
            UseUiProgram(glm::ortho(0.0f, static_cast<float>(context_.Width()), 0.0f, static_cast<float>(context_.Height()), -1.0f, 1.0f),
                         false);
        }
        DrawUiCanvas(*worldUi_, canvas);
    }
    if (started) {
        // Puts back what the next pass counts on: ApplyState forgets its record, depth can be
        // written and cleared, and the scissor test that DrawUiCanvas may have switched off is on
        // again.
        appliedState_.reset();
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glEnable(GL_SCISSOR_TEST);
    }
}

// Sets blending, culling and depth for an item. Without a material, a kept mesh uses RenderState's
// defaults, while built geometry is alpha-blended, two-sided and leaves depth unwritten.
void SceneRenderer::ApplyState(const Material* material, bool dynamic, bool twoSided) {
    RenderState state;
    if (material) {
        state = material->state;
        // A ribbon's winding follows the direction its points run in, which says nothing of a
        // front: both sides are drawn.
        if (twoSided) state.cull = CullMode::Off;
    } else if (dynamic) {
        state.blend = BlendMode::Alpha;
        state.depthWrite = false;
        state.cull = CullMode::Off;
    }
    // Consecutive items mostly share their state: only changes reach the driver.
    if (appliedState_ && *appliedState_ == state) return;
    appliedState_ = state;
    switch (state.blend) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has factors of its own, so the target's alpha adds up as coverage: 0.5 drawn
            // over 0 leaves 0.5, where the colour factors would leave 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The colour already contains its alpha, so it is added unscaled.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // The target keeps its full value and gains light, so the order among additive items
            // does not matter.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case BlendMode::Multiply:
            glEnable(GL_BLEND);
            // The result is source times target: white changes nothing and black gives black.
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
    }
    switch (state.cull) {
        case CullMode::Back:
            glEnable(GL_CULL_FACE);
            // Render declares clockwise triangles to be the front, so this removes those that run
            // counter-clockwise on screen.
            glCullFace(GL_BACK);
            break;
        case CullMode::Front:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case CullMode::Off: glDisable(GL_CULL_FACE); break;
    }
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    switch (state.depthTest) {
        case DepthTest::LessEqual:
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            break;
        case DepthTest::Less:
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            break;
        // With the depth test off OpenGL writes no depth either, whatever the mask set above says.
        case DepthTest::Always: glDisable(GL_DEPTH_TEST); break;
    }
}

// Picks the shader and sends matrix, colour and texture. The texture starts as white, gives way to
// the material's and then to the sprite's own; with materialColor false, the tint alone colours
// the draw.
void SceneRenderer::ApplyMaterial(const Material* material, const Mat4& mvp, Vec4 tint, bool text, float textSoftness,
                                  bool materialColor, const std::shared_ptr<Texture>* drawnTexture) {
    Vec4 st{1, 1, 0, 0};
    Vec4 color = tint;
    GLuint texture = whiteTexture_;
    if (material) {
        const Color c = material->color;
        if (materialColor) color *= Vec4(c.r, c.g, c.b, c.a);
        if (!text) {
            // The first two numbers scale and the last two shift: with (2, 2, 0.5, 0), u = 0.25
            // becomes 0.25 x 2 + 0.5 = 1.
            if (material->HasVector("_MainTex_ST")) st = material->GetVector("_MainTex_ST");
            if (auto main = material->MainTexture()) texture = TextureFor(main);
        }
    }
    // A sprite draws its own picture whatever its material holds.
    if (drawnTexture && !text) texture = TextureFor(*drawnTexture);
    // Text takes the glyph shader if it was built, an untextured surface the one without a fetch,
    // and the rest the general unlit one.
    const Program& program = text && text_ ? *text_ : texture == whiteTexture_ && unlitPlain_ && !text ? *unlitPlain_ : *unlit_;
    // Only the switch of program is saved; the uniforms below are sent for each draw, since the
    // matrix differs from item to item.
    if (appliedProgram_ != program.id) {
        glUseProgram(program.id);
        appliedProgram_ = program.id;
    }
    glUniformMatrix4fv(program.mvp, 1, GL_FALSE, &mvp[0][0]);
    glUniform4f(program.texST, st.x, st.y, st.z, st.w);
    glUniform4f(program.color, color.x, color.y, color.z, color.w);
    if (program.softness >= 0) glUniform1f(program.softness, textSoftness);
    // Glyph pages are bound by DrawDynamic, one per page of text, so no texture is bound here for
    // text.
    if (!text) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glUniform1i(program.texture, 0);
}

// Returns the OpenGL texture for a picture, uploading it when new or changed. It may bind that
// texture to the active unit, so callers bind what they draw with afterwards.
unsigned SceneRenderer::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture) return whiteTexture_;
    // What a camera drew: the render texture's colour, transparent until a camera draws into it.
    if (texture->IsRenderTarget()) return TargetFor(texture, 0, texture->name)->color;
    // (The size, not the pixels: a picture that let its pixels go is not decoded again to be checked.)
    if (texture->Width() <= 0 || texture->Height() <= 0 ||
        texture->ByteSize() != static_cast<std::size_t>(texture->Width()) * texture->Height() * 4)
        return magentaTexture_;
    // The reference points into the map; a first lookup inserts an empty slot, which is filled
    // below.
    auto& slot = textures_[texture.get()];
    // An address reused by a new texture is a new texture.
    if (slot && slot->owner.lock() != texture) slot.reset();
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        slot->owner = texture;
        glGenTextures(1, &slot->id);
    }
    slot->lastUsed = frameNumber_;
    // The count moves when new pixels are applied, so an unchanged picture costs a comparison per
    // draw.
    if (slot->applyCount != texture->ApplyCount()) {
        glBindTexture(GL_TEXTURE_2D, slot->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Rgba().data());
        // Needed by the mipmapped filter set below, and made from the level just uploaded.
        glGenerateMipmap(GL_TEXTURE_2D);
        // The driver holds the pixels now: a picture that can decode them again lets its own go.
        texture->ReleasePixels();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Across, the picture repeats unless it asks for clamping; up and down it always clamps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture->wrapU == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        slot->applyCount = texture->ApplyCount();
        slot->wrapU = texture->wrapU;
        ++stats_.textureUploads;
    } else if (slot->wrapU != texture->wrapU) {
        glBindTexture(GL_TEXTURE_2D, slot->id);
        // Wrapping is a setting of the OpenGL texture, so changing it alone needs no upload.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture->wrapU == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        slot->wrapU = texture->wrapU;
    }
    return slot->id;
}

// Draws one sub-mesh from the mesh's kept buffers, uploading them when the mesh is new or changed.
void SceneRenderer::DrawMesh(const CameraPass& pass, const DrawItem& item, const Mat4& viewProjection) {
    if (!item.mesh || item.mesh->VertexCount() == 0) return;
    // Kept by mesh Id, so items that show the same mesh share one copy.
    auto& gpu = meshes_[item.mesh->Id()];
    if (!gpu) gpu = std::make_unique<GpuMesh>();
    if (gpu->version != item.mesh->Version()) {
        gpu->Upload(*item.mesh);
        ++stats_.meshUploads;
    }
    // Noted before the early returns below, so a mesh whose sub-mesh index fits nothing still
    // counts as used.
    gpu->lastUsed = frameNumber_;
    if (item.subMesh < 0 || item.subMesh >= static_cast<int>(gpu->ranges.size())) return;
    const auto& range = gpu->ranges[static_cast<std::size_t>(item.subMesh)];
    if (range.count == 0) return;
    ApplyState(item.material, false);
    ApplyMaterial(item.material, viewProjection * item.localToWorld, Vec4(1), false, 0);
    glBindVertexArray(gpu->vao);
    // Streams a mesh lacks read as constants: white vertex colours, texture coordinate zero.
    if (item.mesh->Colors().empty()) glVertexAttrib4f(2, 1, 1, 1, 1);
    // These constants belong to the context, not to the vertex array, and keep the last value set,
    // so they are set for each draw that lacks the stream.
    if (item.mesh->Uv().empty()) glVertexAttrib2f(1, 0, 0);
    GLenum mode = GL_TRIANGLES;
    switch (range.topology) {
        case MeshTopology::Triangles: mode = GL_TRIANGLES; break;
        case MeshTopology::Lines: mode = GL_LINES; break;
        case MeshTopology::LineStrip: mode = GL_LINE_STRIP; break;
        case MeshTopology::Points: mode = GL_POINTS; break;
    }
    // An opaque clustered mesh leaves out its groups wholly behind the occluder, in one call.
    const bool opaque = !item.material || !item.material->IsTransparent();
    if (occluder_ && opaque && !range.clusters.empty()) {
        clusterCounts_.clear();
        clusterOffsets_.clear();
        int triangles = 0;
        for (const GpuMesh::Cluster& cluster : range.clusters) {
            // The clusters' boxes are in mesh space and the occluder in the world, so each box is
            // moved by the item's matrix first.
            if (HiddenBehind(*occluder_, pass.position, cluster.bounds.Transformed(item.localToWorld))) {
                ++stats_.occludedClusters;
                continue;
            }
            // Neighbouring groups join one range.
            if (!clusterCounts_.empty() && clusterOffsets_.back() + clusterCounts_.back() == cluster.offset) {
                // Clusters at 0 with 30 indices and at 30 with 12 become one range of 42; a next
                // one starting at 60 opens a new range, because something between them was left
                // out.
                clusterCounts_.back() += cluster.count;
            } else {
                clusterOffsets_.push_back(cluster.offset);
                clusterCounts_.push_back(cluster.count);
            }
            triangles += cluster.count / 3;
        }
        // The whole sub-mesh is behind the occluder, so there is nothing to send.
        if (clusterCounts_.empty()) return;
        clusterPointers_.clear();
        for (GLsizei offset : clusterOffsets_)
            clusterPointers_.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset) * sizeof(std::uint32_t)));
        // The ranges go out in one call and count as one draw; the triangle count takes in the
        // clusters that were kept.
        glMultiDrawElements(GL_TRIANGLES, clusterCounts_.data(), GL_UNSIGNED_INT, clusterPointers_.data(),
                            static_cast<GLsizei>(clusterCounts_.size()));
        ++stats_.drawCalls;
        stats_.triangles += triangles;
        return;
    }
    // The range's offset is counted in indices and OpenGL wants bytes, hence the factor of 4.
    glDrawElements(mode, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.offset) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    if (mode == GL_TRIANGLES) stats_.triangles += range.count / 3;
}

// Uploads scratch_ and draws it as triangles. Labels are built here; for other kinds the caller
// has run the matching Build method first.
void SceneRenderer::DrawDynamic(const DrawItem& item, const Mat4& mvp, const Material* material, bool text) {
    // Half-width of the field's edge ramp: soft enough to smooth the glyph edges at label sizes.
    constexpr float kTextSoftness = 0.06f;
    if (text) BuildText(item);
    // The Build methods leave nothing behind for an item without content, which ends its draw
    // here.
    if (scratch_.empty()) return;
    ApplyState(material, true, item.kind == RenderKind::Line || item.kind == RenderKind::Particles);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    // Gives the buffer a new store for each item; draws already queued keep the data they were
    // issued with.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)), scratch_.data(),
                 GL_STREAM_DRAW);
    // Without the glyph shader, a label goes on below as plain quads in its colours.
    if (text && text_) {
        ApplyMaterial(material, mvp, Vec4(1), true, kTextSoftness);
        glActiveTexture(GL_TEXTURE0);
        // The pages' vertices lie one after another in scratch_, so one upload serves them all and
        // just the texture changes between draws.
        for (const TextPage& page : textPages_) {
            glBindTexture(GL_TEXTURE_2D, GlyphPage(page.page));
            glDrawArrays(GL_TRIANGLES, page.first, page.count);
            ++stats_.drawCalls;
        }
        stats_.triangles += static_cast<int>(scratch_.size() / 3);
        return;
    }
    const bool sprite = item.kind == RenderKind::Sprite && item.sprite && item.sprite->sprite;
    // The sprite's texture is passed even when it is null, which TextureFor answers with white;
    // the material's texture is not used for a sprite.
    ApplyMaterial(material, mvp, Vec4(1), false, 0, true, sprite ? &item.sprite->sprite->GetTexture() : nullptr);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(scratch_.size() / 3);
}

// Returns the OpenGL texture for an atlas page, refreshed when the page has changed; a page the
// atlas does not have gives white.
unsigned SceneRenderer::GlyphPage(int page) {
    auto& atlas = text::TextService::Get().Atlas();
    if (page < 0 || page >= atlas.PageCount()) return whiteTexture_;
    // Names are made up to the page asked for: asking for page 2 first makes three, but uploads
    // page 2 alone.
    while (static_cast<int>(glyphPages_.size()) <= page) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glyphPages_.push_back(id);
        glyphPageVersions_.push_back(0);
    }
    const auto index = static_cast<std::size_t>(page);
    if (glyphPageVersions_[index] != atlas.PageVersion(page)) {
        glBindTexture(GL_TEXTURE_2D, glyphPages_[index]);
        // Rows hold one byte per pixel and need not end on a multiple of 4, which OpenGL assumes
        // by default.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.PageSize(), atlas.PageSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.PagePixels(page));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glyphPageVersions_[index] = atlas.PageVersion(page);
        ++stats_.textureUploads;
    }
    return glyphPages_[index];
}

// Builds the sprite's quad in the object's own space, two triangles for scratch_.
void SceneRenderer::BuildSprite(const DrawItem& item) {
    scratch_.clear();
    const SpriteRenderer* renderer = item.sprite;
    if (!renderer || !renderer->sprite) return;
    const Sprite& sprite = *renderer->sprite;
    const Vec2 size = sprite.Bounds();
    const Vec2 pivot = sprite.Pivot();
    // The pivot is a fraction of the size and lands on the origin: a 2 x 1 sprite with pivot (0.5,
    // 0) runs from -1 to 1 across and from 0 to 1 up.
    const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    const float x1 = x0 + size.x, y1 = y0 + size.y;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Turns the sprite's pixel rectangle into texture coordinates: x 64 and width 32 in a picture
    // 256 wide give 0.25 to 0.375. Without a usable texture the full 0 to 1 stays.
    if (const auto& texture = sprite.GetTexture(); texture && texture->Width() > 0 && texture->Height() > 0) {
        const auto& r = sprite.Rect();
        u0 = r.x / texture->Width();
        v0 = r.y / texture->Height();
        u1 = (r.x + r.width) / texture->Width();
        v1 = (r.y + r.height) / texture->Height();
    }
    // Swapping the coordinates mirrors the picture and leaves the corners alone, so the winding
    // and therefore culling do not change.
    if (renderer->flipX) std::swap(u0, u1);
    if (renderer->flipY) std::swap(v0, v1);
    const Vec4 c = ToVec4(renderer->color);
    // Clockwise as seen from -z (the camera in front of the sprite looks along +z).
    const Vertex a{{x0, y0, 0}, {u0, v0}, c}, b{{x0, y1, 0}, {u0, v1}, c}, d{{x1, y1, 0}, {u1, v1}, c},
        e{{x1, y0, 0}, {u1, v0}, c};
    scratch_.insert(scratch_.end(), {a, b, d, a, d, e});
}

// Builds a ribbon of one quad per segment in world space. Fewer than two points leave scratch_
// empty, so nothing is drawn.
void SceneRenderer::BuildLine(const CameraPass& pass, const DrawItem& item) {
    scratch_.clear();
    const LineRenderer* line = item.line;
    if (!line || line->PositionCount() < 2) return;
    std::vector<Vec3>& points = linePoints_;
    points.clear();
    for (const Vec3& p : line->Positions()) points.push_back(Vec3(item.localToWorld * Vec4(p, 1)));
    // Repeating the first point closes the ring: three points become four, joined by three
    // segments.
    if (line->Loop()) points.push_back(points.front());
    const std::size_t n = points.size();
    const Vec3 objectZ = math::Normalize(Vec3(item.localToWorld * Vec4(0, 0, 1, 0)));
    // Gives the direction of the ribbon's width at a point: across both the line and the facing
    // direction. The last point has no next one and uses the segment before it.
    auto side = [&](std::size_t i) {
        Vec3 along = i + 1 < n ? points[i + 1] - points[i] : points[i] - points[i - 1];
        Vec3 facing = line->Alignment() == LineAlignment::View ? points[i] - pass.position : objectZ;
        Vec3 s = math::Normalize(glm::cross(along, facing));
        return s;
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Progress counts points, not length: with five points each segment covers a quarter of
        // the width and colour change, however long it is.
        const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        // Halved because the ribbon extends to both sides: a width going from 2 to 4 is 3 halfway
        // along, so 1.5 to each side.
        const float w0 = (line->StartWidth() + (line->EndWidth() - line->StartWidth()) * t0) * line->WidthMultiplier() * 0.5f;
        const float w1 = (line->StartWidth() + (line->EndWidth() - line->StartWidth()) * t1) * line->WidthMultiplier() * 0.5f;
        const Vec4 c0 = ToVec4(Mix(line->StartColor(), line->EndColor(), t0));
        const Vec4 c1 = ToVec4(Mix(line->StartColor(), line->EndColor(), t1));
        // The next segment computes the same offset for the point they share, so neighbouring
        // quads meet without a gap.
        const Vec3 s0 = side(i) * w0, s1 = side(i + 1) * w1;
        const Vertex a{points[i] - s0, {t0, 0}, c0}, b{points[i] + s0, {t0, 1}, c0}, c{points[i + 1] + s1, {t1, 1}, c1},
            d{points[i + 1] - s1, {t1, 0}, c1};
        scratch_.insert(scratch_.end(), {a, b, c, a, c, d});
    }
}

// Builds one camera-facing square per particle in world space, so it has to run again for every
// camera.
void SceneRenderer::BuildParticles(const CameraPass& pass, const DrawItem& item) {
    scratch_.clear();
    const ParticleSystem* system = item.particles;
    if (!system || system->ParticleCount() == 0) return;
    // Billboards face the camera: its right and up in world space.
    const Mat4 cameraToWorld = glm::inverse(pass.view);
    const Vec3 right = Vec3(cameraToWorld[0]);
    const Vec3 up = Vec3(cameraToWorld[1]);
    const bool world = system->simulationSpace == ParticleSystemSimulationSpace::World;
    scratch_.reserve(static_cast<std::size_t>(system->ParticleCount()) * 6);
    for (const Particle& p : system->Particles()) {
        // Particles simulated in local space are moved by the item's matrix. Only the centre is,
        // so the object's scale moves particles apart or together without changing their size.
        const Vec3 centre = world ? p.position : Vec3(item.localToWorld * Vec4(p.position, 1));
        const Vec3 r = right * (p.startSize * 0.5f), u = up * (p.startSize * 0.5f);
        const Vec4 c = ToVec4(p.startColor);
        const Vertex a{centre - r - u, {0, 0}, c}, b{centre - r + u, {0, 1}, c}, d{centre + r + u, {1, 1}, c},
            e{centre + r - u, {1, 0}, c};
        scratch_.insert(scratch_.end(), {a, b, d, a, d, e});
    }
}

// Lays the label out as glyph quads around its centre and copies them to scratch_, with textPages_
// saying which vertices belong to which atlas page.
void SceneRenderer::BuildText(const DrawItem& item) {
    scratch_.clear();
    const Text3D* label = item.text;
    if (!label || label->Text().empty() || !item.renderer) return;
    // Glyph quads are kept per text and made again only when the text changes.
    auto& cached = texts_[item.renderer->Sequence()];
    cached.lastUsed = frameNumber_;
    // A changed page count also forces a rebuild, as quads made before may point into an atlas
    // that has since grown.
    if (cached.version != label->Version() || cached.atlasPages != text::TextService::Get().Atlas().PageCount()) {
        cached.vertices.clear();
        cached.version = label->Version();
        const text::TextLayout layout = label->Layout();
        // Read again after Layout, so a page that Layout itself adds does not count as a change in
        // the next frame.
        cached.atlasPages = text::TextService::Get().Atlas().PageCount();
        const Vec2 origin = -label->RectSize() * 0.5f;  // the rectangle is centred on the pivot
        const Vec4 tint = ToVec4(label->TextColor());
        // Quads grouped by atlas page, one draw per page.
        std::vector<const text::PlacedGlyph*> glyphs;
        for (const auto& g : layout.glyphs) glyphs.push_back(&g);
        // Stable, so glyphs on the same page keep their order from the layout.
        std::stable_sort(glyphs.begin(), glyphs.end(), [](auto* a, auto* b) { return a->atlasPage < b->atlasPage; });
        cached.pages.clear();
        for (const text::PlacedGlyph* g : glyphs) {
            // A new entry starts where the vertices end so far. Three glyphs on page 0 and two on
            // page 1 give first 0 with count 18, then first 18 with count 12.
            if (cached.pages.empty() || cached.pages.back().page != g->atlasPage)
                cached.pages.push_back({g->atlasPage, static_cast<int>(cached.vertices.size()), 0});
            const Vec2 p0 = origin + g->position;
            const Vec2 p1 = p0 + g->size;
            const Vec4 c = tint * ToVec4(g->color);
            const Vertex a{{p0.x, p0.y, 0}, {g->uv.x, g->uv.y}, c}, b{{p0.x, p1.y, 0}, {g->uv.x, g->uv.w}, c},
                d{{p1.x, p1.y, 0}, {g->uv.z, g->uv.w}, c}, e{{p1.x, p0.y, 0}, {g->uv.z, g->uv.y}, c};
            cached.vertices.insert(cached.vertices.end(), {a, b, d, a, d, e});
            cached.pages.back().count += 6;
        }
    }
    // Copied rather than moved, so the cached quads stay whole for the next frame while scratch_
    // is reused by the next item.
    textPages_ = cached.pages;
    scratch_ = cached.vertices;
}

// Tells whether a box lies entirely behind the spherical occluder. It tests a sphere around the
// box, which is larger than the box, so doubtful cases come out as visible.
bool SceneRenderer::HiddenBehind(const Occluder& occluder, Vec3 eye, const Bounds& box) {
    // The box's bounding sphere is hidden when it lies beyond the plane of the occluder's horizon
    // and inside the cone the occluder's silhouette spans from the eye.
    const Vec3 toCentre = occluder.centre - eye;
    const float d = glm::length(toCentre);
    // With no occluder radius, or an eye inside the sphere, there is no silhouette and nothing
    // counts as hidden.
    if (occluder.radius <= 0 || d <= occluder.radius) return false;
    const Vec3 axis = toCentre / d;
    const Vec3 c = box.center;
    const float r = glm::length(box.extents);
    // Horizon plane: at distance R^2 / d from the centre towards the eye.
    const float horizonDepth = d - occluder.radius * occluder.radius / d;
    // The sphere's nearest depth must be past the horizon. With the eye at distance 2 from a
    // radius of 1 the plane is at 2 - 1/2 = 1.5; an item at depth 3 with radius 0.5 starts at 2.5
    // and goes on to the cone test.
    if (glm::dot(c - eye, axis) - r < horizonDepth) return false;
    // Cone: half-angle asin(R / d); the sphere's angular radius must fit inside.
    const Vec3 toItem = c - eye;
    const float itemDistance = glm::length(toItem);
    // The eye is inside the item's sphere, which then has no angular size to compare.
    if (itemDistance <= r) return false;
    const float coneHalf = std::asin(occluder.radius / d);
    // Rounding can push the dot product of two unit vectors just past 1, where acos has no result.
    const float itemAngle = std::acos(std::clamp(glm::dot(toItem / itemDistance, axis), -1.0f, 1.0f));
    const float itemHalf = std::asin(std::clamp(r / itemDistance, 0.0f, 1.0f));
    // Continuing those numbers: the cone's half-angle is asin(1/2) = 30 degrees, and an item on
    // the axis spans asin(0.5/3), about 9.6 degrees, so it is hidden. At 25 degrees off the axis
    // it would reach 34.6 and be drawn.
    return itemAngle + itemHalf < coneHalf;
}

// The cone test of HiddenBehind without the horizon plane, so an item in front of the occluder
// passes as well as one behind it.
bool SceneRenderer::WithinOutline(const Occluder& occluder, Vec3 eye, const Bounds& box) {
    // The box's bounding sphere fits inside the cone the occluder's silhouette spans from the eye.
    const Vec3 toCentre = occluder.centre - eye;
    const float d = glm::length(toCentre);
    // No silhouette exists here, so true keeps the item drawn instead of dropping it.
    if (occluder.radius <= 0 || d <= occluder.radius) return true;
    const Vec3 toItem = box.center - eye;
    const float itemDistance = glm::length(toItem);
    const float r = glm::length(box.extents);
    if (itemDistance <= r) return false;
    const float coneHalf = std::asin(occluder.radius / d);
    const float itemAngle = std::acos(std::clamp(glm::dot(toItem / itemDistance, toCentre / d), -1.0f, 1.0f));
    const float itemHalf = std::asin(std::clamp(r / itemDistance, 0.0f, 1.0f));
    // An item that just touches the silhouette from inside still counts as within it.
    return itemAngle + itemHalf <= coneHalf;
}

// Drops GPU copies and cached texts that went unused for long. Render calls it with the context
// current, which matters because erasing an entry deletes its OpenGL objects. As it runs every 60
// frames, an unused mesh goes 301 to 360 frames after its last draw.
void SceneRenderer::Evict() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frameNumber_ - it->second->lastUsed > kEvictAfterFrames)
            it = meshes_.erase(it);
        else
            ++it;
    }
    for (auto it = merged_.begin(); it != merged_.end();) {
        if (frameNumber_ - it->second->lastUsed > kEvictAfterFrames)
            it = merged_.erase(it);
        else
            ++it;
    }
    if (arena_) {
        arena_->Bind();
        arena_->Compact(frameNumber_, kEvictAfterFrames);
        glBindVertexArray(0);
    }
    // These hold no OpenGL objects, just vertices in memory; BuildText lays a dropped label out
    // again when it is next drawn.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frameNumber_ - it->second.lastUsed > kEvictAfterFrames)
            it = texts_.erase(it);
        else
            ++it;
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        // Age does not count here: what a camera drew exists on the GPU alone and could not be
        // uploaded again, so a target stays as long as its texture lives.
        if (it->second->owner.expired())
            it = targets_.erase(it);
        else
            ++it;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A picture still alive may go too, because TextureFor uploads it again on its next use.
        if (it->second->owner.expired() || frameNumber_ - it->second->lastUsed > kEvictAfterFrames)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace zel::engine
