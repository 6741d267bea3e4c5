#include "interaction/ZelMarkerSprites.h"

#include <string>
#include <unordered_map>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace zel {

using namespace engine;

namespace {
std::unordered_map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}

std::shared_ptr<Sprite> Load(const std::string& key) {
    // Keys are relative paths inside the content folders; anything that climbs out is refused.
    const std::filesystem::path relative(key);
    if (relative.is_absolute() || key.find("..") != std::string::npos) {
        Log::Warning("[Markers] picture key '" + key + "' is not a content path");
        return nullptr;
    }
    for (const std::filesystem::path& root : {Application::PackagedPath(), Application::GeneratedPath()}) {
        if (root.empty()) continue;
        std::optional<std::string> bytes = files::ReadAll(root / relative);
        if (!bytes) continue;
        std::string why;
        std::shared_ptr<Texture> texture = image::Decode(*bytes, false, &why);
        if (!texture) {
            Log::Warning("[Markers] picture '" + key + "' does not decode: " + why);
            return nullptr;
        }
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        auto sprite = std::make_shared<Sprite>(texture, PixelRect{0, 0, w, h}, Vec2(0.5f, 0.5f), w);
        sprite->name = key;
        return sprite;
    }
    Log::Warning("[Markers] picture '" + key + "' not found");
    return nullptr;
}
}  // namespace

std::shared_ptr<Sprite> ZelMarkerSprites::Get(const ZelSpriteAsset& asset) {
    if (!asset.IsSet()) return nullptr;
    auto& cache = Cache();
    auto it = cache.find(asset.key);
    if (it == cache.end()) it = cache.emplace(asset.key, Load(asset.key)).first;
    return it->second;
}

void ZelMarkerSprites::Clear() { Cache().clear(); }

}  // namespace zel
