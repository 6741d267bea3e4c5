#pragma once
// A material: a shader name, a main colour and properties by name (colours, floats, ints,
// textures), with the render state a renderer needs to draw it (queue, blending, culling, depth).
// A material is a value: copying gives an independent property set that shares only the textures,
// which is how a renderer's own instance differs from the shared material it started from.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/HideFlags.h"
#include "engine/core/Math.h"
#include "engine/assets/Texture.h"

namespace zel::engine {

// Draw order of materials: lower queues draw first. Queues up to kLastOpaque are drawn front to
// back, later ones back to front.
namespace RenderQueue {
constexpr int kBackground = 1000;
constexpr int kGeometry = 2000;
constexpr int kAlphaTest = 2450;
constexpr int kLastOpaque = 2500;
constexpr int kTransparent = 3000;
constexpr int kOverlay = 4000;
}  // namespace RenderQueue

// How a fragment is combined with what is drawn already.
enum class BlendMode {
    Opaque,         // replaces
    Alpha,          // src * a + dst * (1 - a)
    Premultiplied,  // src + dst * (1 - a)
    Additive,       // src * a + dst
    Multiply,       // src * dst
};

// Which faces are not drawn; a front face is wound clockwise as seen by the camera.
enum class CullMode { Back, Front, Off };

enum class DepthTest { LessEqual, Less, Always };

struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    DepthTest depthTest = DepthTest::LessEqual;
    friend bool operator==(const RenderState&, const RenderState&) = default;
};

class Material {
public:
    // Names of the main texture and the main colour.
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kColor = "_Color";

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    std::string shader;
    // The main colour; also read and written as the colour property "_Color".
    Color color{1, 1, 1, 1};
    HideFlags hideFlags = HideFlags::None;

    // Draw order (see RenderQueue) and state.
    int renderQueue = RenderQueue::kGeometry;
    RenderState state;
    // A transparent material: alpha blending, no depth writes, the transparent queue.
    void MakeTransparent(BlendMode blend = BlendMode::Alpha);
    bool IsTransparent() const { return renderQueue >= RenderQueue::kTransparent || state.blend != BlendMode::Opaque; }

    // Colours by name; "_Color" is the main colour and always present.
    bool HasColor(const std::string& property) const { return property == kColor || colors_.count(property) != 0; }
    // White when the property is missing.
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value);
    std::vector<std::string> ColorNames() const;

    bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    // 0 when the property is missing.
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    std::vector<std::string> FloatNames() const;

    bool HasInt(const std::string& property) const { return ints_.count(property) != 0; }
    // 0 when the property is missing.
    int GetInt(const std::string& property) const;
    void SetInt(const std::string& property, int value) { ints_[property] = value; }
    std::vector<std::string> IntNames() const;

    // Four-component values by name (texture tiling and offset, shader parameters).
    bool HasVector(const std::string& property) const { return vectors_.count(property) != 0; }
    // Zero when the property is missing.
    Vec4 GetVector(const std::string& property) const;
    void SetVector(const std::string& property, Vec4 value) { vectors_[property] = value; }
    std::vector<std::string> VectorNames() const;

    // Whether the material has the texture slot (set or empty).
    bool HasTexture(const std::string& property) const { return textures_.count(property) != 0; }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture) { textures_[property] = std::move(texture); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(kMainTexture); }
    std::vector<std::string> TextureNames() const;

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, Vec4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace zel::engine
