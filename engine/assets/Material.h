#pragma once
// A material: a shader name, a colour, textures and float properties by name. Copying makes an
// instance that can be changed without touching the shared one.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/assets/Texture.h"

namespace zel::engine {

class Material {
public:
    // The property of the main texture.
    static constexpr const char* kMainTexture = "_MainTex";

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    std::string shader;
    Color color{1, 1, 1, 1};
    // Kept in the loaded material so that the engine never unloads it while something holds it.
    bool dontUnload = false;

    bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    // 0 when the property is missing.
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    std::vector<std::string> FloatNames() const;

    bool HasInt(const std::string& property) const { return ints_.count(property) != 0; }
    int GetInt(const std::string& property) const;
    void SetInt(const std::string& property, int value) { ints_[property] = value; }

    // Whether the material has the texture slot (set or empty).
    bool HasTexture(const std::string& property) const { return textures_.count(property) != 0; }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture) { textures_[property] = std::move(texture); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(kMainTexture); }
    std::vector<std::string> TextureNames() const;

private:
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace zel::engine
