#include "engine/assets/Material.h"

namespace zel::engine {

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

int Material::GetInt(const std::string& property) const {
    auto it = ints_.find(property);
    return it == ints_.end() ? 0 : it->second;
}

std::vector<std::string> Material::FloatNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : floats_) out.push_back(k);
    return out;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::string> Material::TextureNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : textures_) out.push_back(k);
    return out;
}

}  // namespace zel::engine
