#pragma once
// The kinds of asset the delivery system loads, and the C++ type of each.

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"

namespace zel::engine {

enum class AssetType { Texture, Sprite, AudioClip, Material, SpriteAtlas, Text };

// Catalogue names: "texture", "sprite", "audio", "material", "atlas", "text".
const char* AssetTypeName(AssetType type);
std::optional<AssetType> ParseAssetType(std::string_view name);
// A picture entry serves both as a texture and as a sprite of the whole picture.
bool AssetTypeServes(AssetType stored, AssetType wanted);

template <class T>
struct AssetTypeOf;
template <>
struct AssetTypeOf<Texture> {
    static constexpr AssetType value = AssetType::Texture;
};
template <>
struct AssetTypeOf<Sprite> {
    static constexpr AssetType value = AssetType::Sprite;
};
template <>
struct AssetTypeOf<AudioClip> {
    static constexpr AssetType value = AssetType::AudioClip;
};
template <>
struct AssetTypeOf<Material> {
    static constexpr AssetType value = AssetType::Material;
};
template <>
struct AssetTypeOf<SpriteAtlas> {
    static constexpr AssetType value = AssetType::SpriteAtlas;
};
template <>
struct AssetTypeOf<TextAsset> {
    static constexpr AssetType value = AssetType::Text;
};

}  // namespace zel::engine
