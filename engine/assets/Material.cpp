/*
 * Implements a material's property lookups over one name-to-value map per type. Reads of a missing
 * name give a default and leave the map unchanged. The main colour lives in its own field, not in
 * the colour map, so the colour methods treat its name apart.
 */
#include "engine/assets/Material.h"

namespace zel::engine {

namespace {

// Names come out in the map's sorted order.
template <class Map>
std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> out;
    out.reserve(map.size());
    for (auto& [k, v] : map) out.push_back(k);
    return out;
}

template <class Map, class T>
T Find(const Map& map, const std::string& key, T fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

void Material::MakeTransparent(BlendMode blend) {
    state.blend = blend;
    state.depthWrite = false;
    // Only ever raises the queue: 2000 becomes 3000, but an overlay at 4000 keeps its place.
    if (renderQueue < RenderQueue::kTransparent) renderQueue = RenderQueue::kTransparent;
}

Color Material::GetColor(const std::string& property) const {
    if (property == kColor) return color;
    return Find(colors_, property, Color{1, 1, 1, 1});
}

void Material::SetColor(const std::string& property, Color value) {
    // Keeping "_Color" out of the map leaves one copy of the main colour, and ColorNames can add
    // the name without a duplicate.
    if (property == kColor)
        color = value;
    else
        colors_[property] = value;
}

std::vector<std::string> Material::ColorNames() const {
    std::vector<std::string> out = Keys(colors_);
    out.insert(out.begin(), kColor);
    return out;
}

float Material::GetFloat(const std::string& property) const { return Find(floats_, property, 0.0f); }

int Material::GetInt(const std::string& property) const { return Find(ints_, property, 0); }

Vec4 Material::GetVector(const std::string& property) const { return Find(vectors_, property, Vec4(0)); }

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    // Null means either a missing slot or an empty one; HasTexture tells them apart.
    return Find(textures_, property, std::shared_ptr<Texture>());
}

std::vector<std::string> Material::FloatNames() const { return Keys(floats_); }
std::vector<std::string> Material::IntNames() const { return Keys(ints_); }
std::vector<std::string> Material::VectorNames() const { return Keys(vectors_); }
std::vector<std::string> Material::TextureNames() const { return Keys(textures_); }

}  // namespace zel::engine
