#include "interaction/ZelMarkerSprites.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/SpriteRenderer.h"

namespace zel {

using namespace engine;

namespace {

struct Decoded {
    std::string key;
    std::shared_ptr<Sprite> sprite;
    // Why there is none, for the log on the main thread.
    std::string problem;
};

struct State {
    // The engine the pictures were decoded for: a new engine starts afresh.
    unsigned long long engineSerial = 0;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
    std::unordered_map<std::string, std::vector<WeakRef<SpriteRenderer>>> waiting;
};

State& S() {
    static State state;
    const unsigned long long serial = Engine::HasCurrent() ? Engine::Get().Serial() : 0;
    if (state.engineSerial != serial) {
        state.cache.clear();
        state.waiting.clear();
        state.engineSerial = serial;
    }
    return state;
}

// Reads one picture from the given roots and its header; its pixels are decoded when first read.
Decoded Decode(const std::string& key, const std::vector<std::filesystem::path>& roots) {
    Decoded out{key, nullptr, {}};
    // Keys are relative paths inside the content folders; anything that climbs out is refused.
    const std::filesystem::path relative(key);
    if (relative.is_absolute() || key.find("..") != std::string::npos) {
        out.problem = "is not a content path";
        return out;
    }
    for (const std::filesystem::path& root : roots) {
        if (root.empty()) continue;
        std::optional<std::string> bytes = files::ReadAll(root / relative);
        if (!bytes) continue;
        std::string why;
        std::shared_ptr<Texture> texture = image::DecodeLater(std::move(*bytes), key, false, &why);
        if (!texture) {
            out.problem = "does not decode: " + why;
            return out;
        }
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        out.sprite = std::make_shared<Sprite>(texture, PixelRect{0, 0, w, h}, Vec2(0.5f, 0.5f), w);
        out.sprite->name = key;
        return out;
    }
    out.problem = "not found";
    return out;
}

std::vector<std::filesystem::path> Roots() { return {Application::PackagedPath(), Application::GeneratedPath()}; }

void Keep(Decoded decoded) {
    if (!decoded.problem.empty()) Log::Warning("[Markers] picture '" + decoded.key + "' " + decoded.problem);
    State& s = S();
    s.cache[decoded.key] = decoded.sprite;
    auto it = s.waiting.find(decoded.key);
    if (it == s.waiting.end()) return;
    if (decoded.sprite)
        for (const WeakRef<SpriteRenderer>& renderer : it->second)
            if (SpriteRenderer* r = renderer.Get()) r->sprite = decoded.sprite;
    s.waiting.erase(it);
}

}  // namespace

std::shared_ptr<Sprite> ZelMarkerSprites::Get(const ZelSpriteAsset& asset) {
    if (!asset.IsSet()) return nullptr;
    State& s = S();
    if (auto it = s.cache.find(asset.key); it != s.cache.end()) return it->second;
    Keep(Decode(asset.key, Roots()));
    return s.cache[asset.key];
}

void ZelMarkerSprites::Assign(const ZelSpriteAsset& asset, SpriteRenderer& renderer) {
    if (!asset.IsSet()) return;
    State& s = S();
    if (auto it = s.cache.find(asset.key); it != s.cache.end()) {
        if (it->second) renderer.sprite = it->second;
        return;
    }
    s.waiting[asset.key].emplace_back(&renderer);
}

void ZelMarkerSprites::StartPendingLoads() {
    State& s = S();
    std::vector<std::string> keys;
    for (const auto& [key, renderers] : s.waiting)
        if (!s.cache.count(key)) keys.push_back(key);
    if (keys.empty()) return;
    // Only the files and their headers are read here, so the markers have their pictures (and
    // sizes) when this returns, however the frames are paced; the pixels come when drawn.
    const std::vector<std::filesystem::path> roots = Roots();
    for (const std::string& key : keys) Keep(Decode(key, roots));
}

int ZelMarkerSprites::PendingCount() {
    int n = 0;
    for (const auto& [key, renderers] : S().waiting) n += static_cast<int>(renderers.size());
    return n;
}

void ZelMarkerSprites::Clear() {
    State& s = S();
    s.cache.clear();
    s.waiting.clear();
}

}  // namespace zel
