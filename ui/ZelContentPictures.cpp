/*
 * Finds the picture for a key and hands it to a callback. A key the asset manager knows as a
 * sprite is loaded there; another key is read as a file below the packaged folder and decoded.
 * Those file reads share one process-wide record of pictures still in use and of keys that failed,
 * which Clear empties.
 */
#include "ui/ZelContentPictures.h"

#include <filesystem>
#include <map>
#include <set>

#include "content/ZelAddressableManager.h"
#include "engine/assets/AssetDelivery.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

using namespace zel::engine;

namespace zel {

namespace {

// Pictures read by path while something shows them (the cache owns none, so nothing outlives
// the engine), and the paths already reported missing.
struct PathPictures {
    std::map<std::string, std::weak_ptr<Sprite>> shown;
    std::set<std::string> missing;
};

// The record is made on first use and then shared by the reads and Clear.
PathPictures& ReadByPath() {
    static PathPictures pictures;
    return pictures;
}

// Compares whole path parts, so "flags/a..b.png" passes while "flags/../a.png" is refused, even
// though it would end up inside the folder.
bool StaysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

std::shared_ptr<Sprite> ReadPackaged(const std::string& key) {
    auto& cache = ReadByPath();
    // An entry whose sprite has died stays in the map; lock() then gives null, and the file is
    // read again and the entry overwritten.
    if (auto it = cache.shown.find(key); it != cache.shown.end())
        if (auto sprite = it->second.lock()) return sprite;
    // A failed key is not tried again until Clear, so a file added later stays unseen until then.
    if (cache.missing.count(key)) return nullptr;
    std::shared_ptr<Sprite> sprite;
    const std::filesystem::path relative(key);
    if (!StaysInside(relative)) {
        Log::Warning("picture '" + key + "' is not a path inside the packaged content");
    } else if (auto bytes = files::ReadAll(Application::PackagedPath() / relative)) {
        std::string error;
        if (auto texture = image::Decode(*bytes, false, &error)) {
            sprite = std::make_shared<Sprite>(texture);
            sprite->name = key;
        } else {
            Log::Warning("could not read picture '" + key + "': " + error);
        }
    } else {
        Log::Warning("no picture '" + key + "' in the packaged content");
    }
    // A refused path, an absent file and a failed decode end up in the same set, so each warns
    // once.
    if (sprite)
        cache.shown[key] = sprite;
    else
        cache.missing.insert(key);  // reported once
    return sprite;
}

}  // namespace

void ZelContentPictures::Load(const std::string& key, std::function<void(std::shared_ptr<Sprite>)> action) {
    if (!action) return;
    if (key.empty()) {
        // An empty key still answers, so the caller can rely on its callback to clear an old
        // picture.
        action(nullptr);
        return;
    }
    if (ZelAddressableManager* assets = ZelAddressableManager::Instance; assets && assets->AddressableResourceExists(key, AssetType::Sprite)) {
        assets->LoadSpriteAsset(key, [action](const AssetHandle<Sprite>& handle) { action(handle.Result()); });
        return;
    }
    action(ReadPackaged(key));
}

void ZelContentPictures::Clear() {
    ReadByPath().shown.clear();
    ReadByPath().missing.clear();
}

}  // namespace zel
