#include "ui/widgets/ZelContentPictures.h"

#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "content/ZelAddressableManager.h"
#include "engine/assets/AssetDelivery.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"

using namespace zel::engine;

namespace zel {

namespace {

using Action = std::function<void(std::shared_ptr<Sprite>)>;

// A picture read and decoded on a worker thread, handed over on a set frame.
struct BackgroundRead {
    std::string key;
    long long deliverFrame = 0;
    std::vector<Action> actions;
    std::thread worker;
    // Written by the worker before it ends; read after the join.
    std::shared_ptr<Sprite> sprite;
    std::string failure;
};

// Pictures read by path while something shows them (the cache owns none, so nothing outlives
// the engine), the paths already reported missing, and the background reads under way.
struct PathPictures {
    std::map<std::string, std::weak_ptr<Sprite>> shown;
    std::set<std::string> missing;
    std::vector<std::unique_ptr<BackgroundRead>> reads;
    // The hand-over posted to the main-thread queue: by which engine, in which frame.
    bool deliveryPosted = false;
    unsigned long long postedEngine = 0;
    long long postedFrame = 0;

    void JoinReads() {
        for (auto& read : reads)
            if (read->worker.joinable()) read->worker.join();
        reads.clear();
    }
    ~PathPictures() { JoinReads(); }
};

PathPictures& ReadByPath() {
    static PathPictures pictures;
    return pictures;
}

bool StaysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

// Reads and decodes one packaged picture, or else one the build drew into the generated content
// (the turntable thumbnails); touches nothing shared (a worker thread may run it).
std::shared_ptr<Sprite> ReadPicture(const std::string& key, const std::filesystem::path& packaged, const std::filesystem::path& generated,
                                    std::string* failure) {
    const std::filesystem::path relative(key);
    if (!StaysInside(relative)) {
        *failure = "picture '" + key + "' is not a path inside the packaged content";
        return nullptr;
    }
    auto bytes = files::ReadAll(packaged / relative);
    if (!bytes && !generated.empty()) bytes = files::ReadAll(generated / relative);
    if (!bytes) {
        *failure = "no picture '" + key + "' in the packaged content";
        return nullptr;
    }
    std::string error;
    auto texture = image::DecodeKeepingFile(std::move(*bytes), key, false, &error);
    if (!texture) {
        *failure = "could not read picture '" + key + "': " + error;
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>(texture);
    sprite->name = key;
    return sprite;
}

// What the cache holds for a key already: true with the picture (or none, for a missing one).
bool Cached(const std::string& key, std::shared_ptr<Sprite>& sprite) {
    auto& cache = ReadByPath();
    if (auto it = cache.shown.find(key); it != cache.shown.end())
        if ((sprite = it->second.lock())) return true;
    if (cache.missing.count(key)) {
        sprite = nullptr;
        return true;
    }
    return false;
}

void Remember(const std::string& key, const std::shared_ptr<Sprite>& sprite, const std::string& failure) {
    auto& cache = ReadByPath();
    if (sprite) {
        cache.shown[key] = sprite;
    } else {
        Log::Warning(failure);
        cache.missing.insert(key);  // reported once
    }
}

std::shared_ptr<Sprite> ReadPackaged(const std::string& key) {
    std::shared_ptr<Sprite> sprite;
    if (Cached(key, sprite)) return sprite;
    std::string failure;
    sprite = ReadPicture(key, Application::PackagedPath(), Application::GeneratedPath(), &failure);
    Remember(key, sprite, failure);
    return sprite;
}

void DeliverBackgroundReads();

// Posts the hand-over unless one is on its way: one posted by another engine, or not run by the
// next frame, was dropped with its queue.
void EnsureDelivery() {
    auto& cache = ReadByPath();
    const Engine& engine = Engine::Get();
    if (cache.deliveryPosted && cache.postedEngine == engine.Serial() && engine.FrameCount() <= cache.postedFrame + 1) return;
    cache.deliveryPosted = true;
    cache.postedEngine = engine.Serial();
    cache.postedFrame = engine.FrameCount();
    MainThreadQueue::Get().Post(DeliverBackgroundReads);
}

// Hands over the background reads whose frame has come; posts itself again while reads wait.
void DeliverBackgroundReads() {
    auto& cache = ReadByPath();
    cache.deliveryPosted = false;
    const long long frame = Engine::HasCurrent() ? Engine::Get().FrameCount() : std::numeric_limits<long long>::max();
    std::vector<std::unique_ptr<BackgroundRead>> due;
    for (auto it = cache.reads.begin(); it != cache.reads.end();) {
        if ((*it)->deliverFrame <= frame) {
            due.push_back(std::move(*it));
            it = cache.reads.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& read : due) {
        read->worker.join();
        Remember(read->key, read->sprite, read->failure);
    }
    if (!cache.reads.empty() && Engine::HasCurrent()) EnsureDelivery();
    // Last, as an action may ask for more pictures.
    for (auto& read : due)
        for (Action& action : read->actions) action(read->sprite);
}

}  // namespace

void ZelContentPictures::Load(const std::string& key, std::function<void(std::shared_ptr<Sprite>)> action) {
    if (!action) return;
    if (key.empty()) {
        action(nullptr);
        return;
    }
    if (ZelAddressableManager* assets = ZelAddressableManager::Instance; assets && assets->AddressableResourceExists(key, AssetType::Sprite)) {
        assets->LoadSpriteAsset(key, [action](const AssetHandle<Sprite>& handle) { action(handle.Result()); });
        return;
    }
    action(ReadPackaged(key));
}

void ZelContentPictures::LoadInBackground(const std::string& key, std::function<void(std::shared_ptr<Sprite>)> action) {
    if (!action) return;
    std::shared_ptr<Sprite> sprite;
    if (key.empty() || !Engine::HasCurrent() || Cached(key, sprite) ||
        (ZelAddressableManager::Instance && ZelAddressableManager::Instance->AddressableResourceExists(key, AssetType::Sprite))) {
        Load(key, std::move(action));
        return;
    }
    auto& cache = ReadByPath();
    for (auto& read : cache.reads)
        if (read->key == key) {
            read->actions.push_back(std::move(action));
            return;
        }
    auto read = std::make_unique<BackgroundRead>();
    read->key = key;
    read->deliverFrame = Engine::Get().FrameCount() + kBackgroundFrames;
    read->actions.push_back(std::move(action));
    BackgroundRead* raw = read.get();
    raw->worker = std::thread([raw, packaged = Application::PackagedPath(), generated = Application::GeneratedPath()] {
        raw->sprite = ReadPicture(raw->key, packaged, generated, &raw->failure);
    });
    cache.reads.push_back(std::move(read));
    EnsureDelivery();
}

void ZelContentPictures::Clear() {
    auto& cache = ReadByPath();
    cache.JoinReads();
    cache.shown.clear();
    cache.missing.clear();
}

}  // namespace zel
