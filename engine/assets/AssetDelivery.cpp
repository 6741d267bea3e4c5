/*
 * Finds assets by key, id or label in a packaged and a remote catalogue, loads them with reference
 * counts, and downloads the packs that remote ones live in. A public call hands back an
 * operation's handle; the result follows through the main-thread queue. Core holds the state for
 * the main thread, while transfers and decoding run on workers that get copies and post back. A
 * load goes from StartLoad, through EnsurePacks and FinishJob when its pack is absent, to
 * FinishLoad, which completes the waiting operations. A pack counts as cached while manifest and
 * remote catalogue agree on its digest.
 */
#include "engine/assets/AssetDelivery.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/WorkerPool.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/ContentCatalog.h"
#include "engine/assets/ContentPack.h"
#include "engine/assets/Downloader.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sha256.h"
#include "engine/assets/SoundFileCodec.h"

namespace zel::engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Set by the public constructor and put back by the destructor to the system that was current
// before, so such systems nest like a stack. The default one made by Get is not entered here.
AssetDelivery* gCurrent = nullptr;

std::unique_ptr<AssetDelivery>& DefaultSlot() {
    // Made after the main-thread queue, so destroyed (and its workers joined) before it.
    MainThreadQueue::Get();
    static std::unique_ptr<AssetDelivery> slot;
    return slot;
}

std::string Trim(std::string s) {
    // The parameter is unsigned because isspace is undefined for negative values, which a plain
    // char above 127 may be.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    return s.substr(i);
}

// Digests are compared as text, so those read from the manifest and from the host are brought to
// lower case first.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

constexpr const char* kLog = "[Assets] ";

// Where a load's bytes come from, away from the system's state so that any thread may read them:
// the packaged folder (then the generated one), or a pack opened on the main thread.
struct Source {
    fs::path packaged;
    fs::path generated;
    std::string packName;
    // A copy rather than a pointer into openPacks: the main thread may erase that entry while a
    // worker is still decoding from this one.
    std::optional<ContentPack> pack;

    std::optional<std::string> Read(const std::string& path, std::string* error) const {
        // Paths arrive from catalogue entries and also from inside material and atlas files. Each
        // passes through here, so the check sits before a path is joined to a folder or looked up
        // in a pack.
        if (!IsSafeRelativePath(path)) {
            *error = "unusable path '" + path + "'";
            return std::nullopt;
        }
        if (!pack) {
            std::error_code ec;
            // The generated folder is used when it is set and the packaged one lacks the file.
            // With no generated folder the packaged path is tried regardless, and the read reports
            // the failure.
            const fs::path file = generated.empty() || fs::exists(packaged / path, ec) ? packaged / path : generated / path;
            auto bytes = files::ReadAll(file);
            if (!bytes) *error = "cannot read '" + path + "'";
            return bytes;
        }
        auto bytes = pack->Read(path);
        if (!bytes) *error = "pack '" + packName + "' has no entry '" + path + "'";
        return bytes;
    }
};

// The decoding of a load on a worker: the main thread waits for it where the load completes.
struct DecodeJob {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::shared_ptr<void> asset;
    std::string error;

    // Called once per job. Asset and error are written before the flag and under the same lock, so
    // whoever returns from Wait may read both without locking again.
    void Finish(std::shared_ptr<void> a, std::string e) {
        {
            std::lock_guard lock(mutex);
            asset = std::move(a);
            error = std::move(e);
            finished = true;
        }
        // Outside the lock, so the woken thread does not run straight into a mutex still held
        // here.
        done.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex);
        // The condition also covers a decode that finished before the wait began, when no further
        // notification would come.
        done.wait(lock, [this] { return finished; });
    }
};

std::shared_ptr<Texture> ReadTexture(const Source& source, const std::string& path, std::string* error) {
    auto bytes = source.Read(path, error);
    if (!bytes) return nullptr;
    // Kept with its file: a renderer's copy lets the pixels go.
    auto texture = image::DecodeKeepingFile(std::move(*bytes), path, false, error);
    // The decoder's message is used as the end of a sentence that starts with the path.
    if (!texture) *error = "'" + path + "' is " + *error;
    return texture;
}

std::optional<json> ReadJson(const std::string& bytes, const std::string& path, std::string* error) {
    return ParseJsonObject(bytes, "'" + path + "'", error);
}

// Numbers of a map such as {"_Glossiness": 0.5}; the first value of the wrong type is a problem of the reader.
template <class T>
std::vector<std::pair<std::string, T>> ReadNumbers(JsonReader& reader, std::string_view field) {
    std::vector<std::pair<std::string, T>> out;
    JsonReader map = reader.Object(field);
    for (auto& [k, v] : map.Value().items()) {
        T value{};
        std::string why;
        if (!JsonReader::Convert(v, value, why)) {
            // The failure is stored in the caller's reader, and the pairs read so far are still
            // returned. The caller therefore has to check that reader before it uses them.
            reader.Fail(std::string(field) + "." + k, why);
            break;
        }
        out.emplace_back(k, value);
    }
    return out;
}

// Runs on a decode worker or, called from FinishLoad, on the main thread, so it works from its
// arguments alone. Null means failure, with the reason in `error`. The real class behind the void
// pointer follows from `type`, which is why loads keep the type beside the asset and in its entry
// key.
std::shared_ptr<void> DecodeAsset(const Source& source, const AssetLocation& loc, AssetType type, std::string* error) {
    switch (type) {
        case AssetType::Texture: {
            auto t = ReadTexture(source, loc.path, error);
            if (t) t->name = loc.key;
            return t;
        }
        case AssetType::Sprite: {
            auto t = ReadTexture(source, loc.path, error);
            if (!t) return nullptr;
            t->name = loc.key;
            // The sprite covers the whole picture: a 64 x 32 texture gives the rect {0, 0, 64,
            // 32}.
            auto s = std::make_shared<Sprite>(t, PixelRect{0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())},
                                              loc.pivot, loc.pixelsPerUnit);
            s->name = loc.key;
            return s;
        }
        case AssetType::AudioClip: {
            auto bytes = source.Read(loc.path, error);
            if (!bytes) return nullptr;
            // Streaming takes over the file's bytes, hence the move; a full decode just reads
            // them.
            auto clip = loc.stream ? sound::OpenStreamed(std::move(*bytes), loc.key, error) : sound::Decode(*bytes, loc.key, error);
            if (!clip) *error = "'" + loc.path + "' is " + *error;
            return clip;
        }
        case AssetType::Text: {
            auto bytes = source.Read(loc.path, error);
            if (!bytes) return nullptr;
            return std::make_shared<TextAsset>(loc.key, std::move(*bytes));
        }
        case AssetType::Material: {
            auto bytes = source.Read(loc.path, error);
            if (!bytes) return nullptr;
            // The content decides, not the file's name: bytes in a known picture format take this
            // branch, and anything else has to be a JSON object.
            if (image::DetectFormat(*bytes) != image::ImageFormat::Unknown) {
                // A picture stands for a material that shows it.
                auto t = image::DecodeKeepingFile(std::move(*bytes), loc.path, false, error);
                if (!t) {
                    *error = "'" + loc.path + "' is " + *error;
                    return nullptr;
                }
                t->name = loc.key;
                auto m = std::make_shared<Material>("Standard");
                m->name = loc.key;
                m->SetTexture(Material::kMainTexture, t);
                return m;
            }
            auto doc = ReadJson(*bytes, loc.path, error);
            if (!doc) return nullptr;
            JsonReader r(*doc, "'" + loc.path + "'");
            auto m = std::make_shared<Material>(r.Get<std::string>("shader", "Standard"));
            m->name = r.Get<std::string>("name", loc.key);
            const auto color = r.Get<std::vector<float>>("color", {});
            // Three numbers give an opaque colour and a fourth is the alpha: [1, 0.5, 0] becomes
            // (1, 0.5, 0, 1). With fewer than three the material keeps the colour it was made
            // with.
            if (color.size() >= 3) m->color = Color(color[0], color[1], color[2], color.size() > 3 ? color[3] : 1.0f);
            const auto floats = ReadNumbers<float>(r, "floats");
            const auto ints = ReadNumbers<int>(r, "ints");
            std::vector<std::pair<std::string, std::string>> textures;
            for (auto& [prop, v] : r.Object("textures").Value().items()) {
                std::string path, why;
                if (!JsonReader::Convert(v, path, why)) {
                    r.Fail("textures." + prop, why);
                    break;
                }
                textures.emplace_back(prop, path);
            }
            // The fields above are all read before this one check, so a wrong type in any of them
            // fails the load before numbers or textures are applied.
            if (!r.Ok()) {
                *error = r.Error();
                return nullptr;
            }
            for (const auto& [k, v] : floats) m->SetFloat(k, v);
            for (const auto& [k, v] : ints) m->SetInt(k, v);
            // Properties that name the same path share one texture: the first decodes into the
            // map's slot and the next finds it filled.
            std::map<std::string, std::shared_ptr<Texture>> decoded;
            for (const auto& [prop, path] : textures) {
                // An empty path is a valid value: it sets the property to no texture instead of
                // failing the load.
                if (path.empty()) {
                    m->SetTexture(prop, nullptr);
                    continue;
                }
                auto& t = decoded[path];
                if (!t) t = ReadTexture(source, path, error);
                // One unreadable texture fails the whole material; `error` already says which path
                // it was.
                if (!t) return nullptr;
                t->name = fs::path(path).stem().string();
                m->SetTexture(prop, t);
            }
            return m;
        }
        case AssetType::SpriteAtlas: {
            auto bytes = source.Read(loc.path, error);
            if (!bytes) return nullptr;
            auto doc = ReadJson(*bytes, loc.path, error);
            if (!doc) return nullptr;
            JsonReader reader(*doc, "'" + loc.path + "'");
            const std::string texturePath = reader.Get<std::string>("texture", "");
            const std::string name = reader.Get<std::string>("name", loc.key);
            auto sprites = reader.Objects("sprites");
            if (!reader.Ok()) {
                *error = reader.Error();
                return nullptr;
            }
            // Without its picture the atlas fails as a whole, whereas a bad sprite entry further
            // down costs just that sprite.
            auto texture = ReadTexture(source, texturePath, error);
            if (!texture) return nullptr;
            auto atlas = std::make_shared<SpriteAtlas>();
            atlas->name = name;
            for (JsonReader& s : sprites) {
                const auto rect = s.Get<std::vector<float>>("rect", {});
                const auto pivotValues = s.Get<std::vector<float>>("pivot", {});
                const float pixelsPerUnit = s.Get<float>("pixelsPerUnit", 100.0f);
                const std::string spriteName = s.Get<std::string>("name", "");
                if (!s.Ok()) {
                    // One bad sprite entry is reported and skipped; the atlas keeps the others.
                    Log::Warning(kLog + s.Error() + "; the sprite is skipped");
                    continue;
                }
                // Written as !(x > 0) so that a NaN is turned down too, which x <= 0 would let
                // through.
                if (rect.size() != 4 || spriteName.empty() || !(pixelsPerUnit > 0)) continue;
                PixelRect r{rect[0], rect[1], rect[2], rect[3]};
                // The rect has to lie wholly within the texture. On one 256 wide, x = 200 with
                // width 56 just fits, while width 57 is skipped.
                if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > texture->Width() ||
                    r.y + r.height > texture->Height())
                    continue;
                Vec2 pivot{0.5f, 0.5f};
                if (pivotValues.size() == 2) pivot = {pivotValues[0], pivotValues[1]};
                auto sprite = std::make_shared<Sprite>(texture, r, pivot, pixelsPerUnit);
                sprite->name = spriteName;
                atlas->Add(sprite);
            }
            return atlas;
        }
    }
    *error = "unknown asset type";
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The system's state; touched on the main thread only. Workers get a weak reference and post
// their results back through the main-thread queue.
struct AssetDelivery::Core : std::enable_shared_from_this<Core> {
    // One asset by type, pack and key. While `loading` is set the asset is null and operations
    // gather in `waiting`. Afterwards `refs` counts the operations that hold it, and the entry
    // goes when the last is released.
    struct Loaded {
        std::shared_ptr<void> asset;
        int refs = 0;
        bool loading = false;
        std::vector<std::shared_ptr<detail::OperationState>> waiting;
    };
    struct Installed {
        std::string sha256;
        std::int64_t size = 0;
    };
    // One transfer of one or more packs on a worker thread.
    struct Job {
        std::vector<PackInfo> packs;
        std::int64_t total = 0;
        // Bytes of the packs this job has completed, added by the worker and read by Percent on
        // the main thread. The pack under way is counted in the transfer's own progress.
        std::atomic<std::int64_t> finishedBytes{0};
        TransferProgress transfer;
        // Filled and emptied on the main thread; the worker leaves them alone, so they need no
        // lock.
        std::vector<std::function<void(bool, const std::string&)>> waiters;
        float Percent() const {
            if (total <= 0) return 0.0f;
            // For packs of 100 and 300 bytes, with the first complete and 150 bytes of the second
            // received, this is (100 + 150) / 400 = 0.625.
            const double p = static_cast<double>(finishedBytes + transfer.received) / static_cast<double>(total);
            // Between adding a finished pack and zeroing `received`, the worker counts that pack
            // twice for a moment. The clamp keeps such a sum from passing 1.
            return static_cast<float>(std::clamp(p, 0.0, 1.0));
        }
    };
    struct Worker {
        std::thread thread;
        // Shared with the thread's own function, so the flag stays in place when the Worker moves
        // within its vector.
        std::shared_ptr<std::atomic<bool>> finished;
        // Asks the transfer to stop (it removes its partial file).
        std::function<void()> stop;
    };

    AssetDeliveryConfig config;
    std::string host;
    bool initialized = false;
    // Set during initialisation and kept: Initialize reports it on every call, while loads go on
    // with whatever catalogues could be read.
    std::string initError;
    ContentCatalog packaged;
    // Empty until a cached or fetched catalogue has been installed; until then no pack counts as
    // cached.
    std::optional<ContentCatalog> remote;
    // Digest of the installed remote catalogue's exact text, which an update check compares with
    // the one on the host.
    std::string remoteHash;
    // Digest seen by the last successful check. While it is empty, UpdateCatalogs fetches the
    // digest itself.
    std::string checkedHash;
    std::map<std::string, Installed> manifest;
    // Packs whose bytes matched their digest when they were opened. An entry has to go whenever
    // its file is removed or replaced, or the old pack would go on being served.
    std::map<std::string, ContentPack> openPacks;
    std::map<std::string, Loaded> loaded;
    // Pack name to the job that brings it; a job with several packs is entered under each name, so
    // later requests can join it.
    std::map<std::string, std::shared_ptr<Job>> inFlight;
    std::vector<Worker> workers;
    // Loads' decoding, away from the main thread.
    WorkerPool decoders{std::min(WorkerPool::UsableCores(), 8u)};
    // Both indexes point into the catalogues' own asset lists. Replacing a catalogue leaves them
    // dangling until BuildIndex has run again.
    std::multimap<std::string, const AssetLocation*> byKey;
    std::multimap<std::string, const AssetLocation*> byLabel;
    int loadsStarted = 0;
    int transfersStarted = 0;
    // The operations made while this system was the current one, to let go of those still
    // running when it goes away.
    std::vector<std::weak_ptr<detail::OperationState>> operations;
    // List length at which finished operations are swept out. It is reset to twice the survivors,
    // at least 64, so the sweeps stay rare: 50 survivors give 100, 20 give 64.
    std::size_t pruneOperationsAt = 64;

    // The threads have to be joined before their vector goes, since destroying a std::thread that
    // is still joinable ends the program.
    ~Core() { StopWorkers(); }

    void Track(const std::shared_ptr<detail::OperationState>& state) {
        if (operations.size() >= pruneOperationsAt) {
            std::erase_if(operations, [](const std::weak_ptr<detail::OperationState>& w) {
                auto s = w.lock();
                return !s || s->done || s->released;
            });
            pruneOperationsAt = std::max<std::size_t>(64, operations.size() * 2);
        }
        operations.push_back(state);
    }

    // An operation still running when its system goes away never completes: it is released, so
    // the completions waiting on it (which hold a handle of it, and often their caller) are let go
    // instead of keeping each other alive. The completions are handed back to be destroyed once
    // the system is no longer current.
    std::vector<std::function<void()>> AbandonRunningOperations() {
        std::vector<std::function<void()>> dropped;
        // The list is taken out whole first, so that nothing a release sets off can change what is
        // being walked.
        for (auto& w : std::exchange(operations, {})) {
            auto s = w.lock();
            if (!s || s->done || s->released) continue;
            for (auto& c : s->completions) dropped.push_back(std::move(c));
            s->completions.clear();
            s->percent = nullptr;
            s->Release();
        }
        return dropped;
    }

    void StopWorkers() {
        // All are asked to stop before the first is joined, so they wind down side by side rather
        // than one after another.
        for (auto& w : workers)
            if (w.stop) w.stop();
        for (auto& w : workers)
            if (w.thread.joinable()) w.thread.join();
        workers.clear();
    }

    // ---- plumbing ----
    void Post(std::function<void(Core&)> work) {
        // Weak, so queued work does not keep the system alive; work for a system that is gone is
        // dropped without running.
        std::weak_ptr<Core> weak = shared_from_this();
        MainThreadQueue::Get().Post([weak, work = std::move(work)] {
            if (auto core = weak.lock()) work(*core);
        });
    }

    void RunWorker(std::function<void()> work, std::function<void()> stop) {
        // Ended threads are collected here, when the next one starts. The flag is the last thing a
        // thread sets, so this join hardly waits.
        workers.erase(std::remove_if(workers.begin(), workers.end(),
                                     [](Worker& w) {
                                         if (!*w.finished) return false;
                                         w.thread.join();
                                         return true;
                                     }),
                      workers.end());
        Worker w;
        w.finished = std::make_shared<std::atomic<bool>>(false);
        w.stop = std::move(stop);
        w.thread = std::thread([work = std::move(work), finished = w.finished] {
            work();
            *finished = true;
        });
        workers.push_back(std::move(w));
    }

    // A packaged relative path: in the packaged folder when it is there, else in the generated one.
    fs::path PackagedFile(const fs::path& relative) const {
        std::error_code ec;
        if (config.generatedPath.empty() || fs::exists(config.packagedPath / relative, ec)) return config.packagedPath / relative;
        return config.generatedPath / relative;
    }

    fs::path PacksFolder() const { return config.cachePath / "packs"; }
    fs::path StagingFolder() const { return config.cachePath / "staging"; }
    fs::path PackFile(const std::string& name) const { return PacksFolder() / (name + ".pack"); }
    bool CanDownload() const { return !host.empty() && !config.cachePath.empty(); }

    // ---- catalogue ----
    void EnsureInitialized() {
        if (initialized) return;
        // Set before the work, so a failed start is not repeated on every call and its error
        // stands as long as this system does.
        initialized = true;
        const fs::path file = PackagedFile(config.packagedCatalogFile);
        std::error_code ec;
        int code = 0;
        // Three outcomes: the text was read, reading failed with an error, or the file does not
        // exist. The last is logged just when the packaged folder is there and leaves initError
        // empty, so a setup without packaged content starts normally.
        if (auto text = files::ReadAll(file, &code)) {
            std::vector<std::string> warnings;
            std::string error;
            auto parsed = ContentCatalog::ParsePackaged(*text, {config.packagedPath, config.generatedPath}, &warnings, &error,
                                                        config.packagedCatalogFile);
            for (const auto& w : warnings) Log::Warning(kLog + std::string("packaged catalogue: ") + w);
            if (parsed) {
                packaged = std::move(*parsed);
            } else {
                initError = "could not read the packaged catalogue '" + file.string() + "': " + error;
                Log::Error(kLog + initError);
            }
        } else if (code != ENOENT) {
            initError = "could not read the packaged catalogue '" + file.string() + "': " + files::ReadFailure(code);
            Log::Error(kLog + initError);
        } else if (!config.packagedPath.empty() && fs::is_directory(config.packagedPath, ec)) {
            // Content without its catalogue: nothing packaged can be found by key.
            Log::Error(std::string(kLog) + "the packaged catalogue '" + file.string() + "' is missing; no packaged asset can be found");
        }
        if (!config.cachePath.empty()) {
            if (auto text = files::ReadAll(config.cachePath / "catalog.json")) {
                // An unusable cached copy is dropped: the next check fetches the host's catalogue again.
                if (!InstallRemoteCatalog(*text, "the cached remote catalogue", "ContentCache/catalog.json"))
                    fs::remove(config.cachePath / "catalog.json", ec);
            }
            ReadManifest();
            // Partial files of an earlier run. Transfers start after initialisation, so none of
            // this system's can be in the folder yet.
            fs::remove_all(StagingFolder(), ec);
        }
        // Last, since the index points into both catalogues and those have to be in place.
        BuildIndex();
    }

    bool InstallRemoteCatalog(const std::string& text, const std::string& what, const std::string& file) {
        std::vector<std::string> warnings;
        std::string error;
        auto parsed = ContentCatalog::ParseRemote(text, &warnings, &error, file);
        for (const auto& w : warnings) Log::Warning(kLog + what + ": " + w);
        if (!parsed) {
            Log::Error(kLog + what + " is unusable: " + error);
            return false;
        }
        // Assigned after the parse succeeded, so an unusable text leaves the current catalogue in
        // force. The assignment invalidates the index, so the caller has to run BuildIndex before
        // anything is looked up.
        remote = std::move(*parsed);
        // Taken from the text as received, byte for byte, because the host's digest is of the file
        // and not of its parsed content.
        remoteHash = Sha256::HexOf(text);
        return true;
    }

    void BuildIndex() {
        byKey.clear();
        byLabel.clear();
        auto add = [&](const ContentCatalog& c) {
            for (const auto& loc : c.Assets()) {
                byKey.emplace(loc.key, &loc);
                // An asset whose id equals its key is entered once; otherwise Resolve would return
                // it twice.
                if (loc.id != loc.key) byKey.emplace(loc.id, &loc);
                for (const auto& l : loc.labels) byLabel.emplace(l, &loc);
            }
        };
        // Packaged content is found first.
        add(packaged);
        if (remote) add(*remote);
    }

    const AssetLocation* Find(const std::string& keyOrId, AssetType type) const {
        // Equal keys keep their order of insertion in a multimap, and packaged assets are inserted
        // first. So a packaged asset wins over a remote one of the same key, unless its type
        // cannot serve the one asked for.
        auto [b, e] = byKey.equal_range(keyOrId);
        for (auto it = b; it != e; ++it)
            if (AssetTypeServes(it->second->type, type)) return it->second;
        return nullptr;
    }

    // Locations named by a key or label; empty when it is neither.
    std::vector<const AssetLocation*> Resolve(const std::string& keyOrLabel) const {
        std::vector<const AssetLocation*> out;
        auto [b, e] = byKey.equal_range(keyOrLabel);
        for (auto it = b; it != e; ++it) out.push_back(it->second);
        auto [lb, le] = byLabel.equal_range(keyOrLabel);
        // Matches by key come first, then those by label; a location that matches as both is
        // returned once.
        for (auto it = lb; it != le; ++it)
            if (std::find(out.begin(), out.end(), it->second) == out.end()) out.push_back(it->second);
        return out;
    }

    // ---- cache ----
    void ReadManifest() {
        manifest.clear();
        auto text = files::ReadAll(config.cachePath / "manifest.json");
        if (!text) return;
        std::string error;
        auto doc = ParseJsonObject(*text, "ContentCache/manifest.json", &error);
        std::optional<JsonReader> packs;
        if (doc) {
            JsonReader reader(*doc, "ContentCache/manifest.json");
            packs.emplace(reader.Object("packs"));
            if (!reader.Has("packs")) reader.Fail("packs", "is missing");
            error = reader.Error();
        }
        if (!error.empty()) {
            Log::Warning(kLog + error + "; the cache starts empty");
            return;
        }
        std::error_code ec;
        for (auto& [name, value] : packs->Value().items()) {
            // The name becomes part of a file path, so an unsuitable one is dropped before
            // PackFile gets it.
            if (!IsSafePackName(name)) continue;
            JsonReader entry(value, packs->File(), packs->FieldPath(name));
            Installed i;
            i.sha256 = Lower(entry.Get<std::string>("sha256", ""));
            // A missing size becomes -1, which no file has, so the check below refuses the entry.
            i.size = entry.Get<std::int64_t>("size", -1);
            const auto file = PackFile(name);
            if (!entry.Ok()) {
                // The pack is fetched again rather than trusted.
                Log::Warning(kLog + entry.Error() + "; the pack is fetched again");
                fs::remove(file, ec);
                continue;
            }
            // Just the quick checks at start: the digest's form, the file's presence and its size.
            // The bytes themselves are hashed in OpenPack, when the pack is first needed.
            if (!Sha256::IsHexDigest(i.sha256) || !fs::is_regular_file(file, ec) ||
                static_cast<std::int64_t>(fs::file_size(file, ec)) != i.size) {
                Log::Warning(kLog + std::string("cached pack '") + file.string() +
                             "' is damaged (missing, not a file, of another size or without a digest); it will be downloaded again");
                fs::remove(file, ec);
                continue;
            }
            manifest[name] = i;
        }
    }

    void WriteManifest() {
        // The record is written whole each time, as an object "packs" that maps each name to its
        // sha256 and size, which is the shape ReadManifest expects.
        json packs = json::object();
        for (auto& [name, i] : manifest) packs[name] = {{"sha256", i.sha256}, {"size", i.size}};
        std::string error;
        if (!files::WriteAtomic(config.cachePath / "manifest.json", json{{"packs", packs}}.dump(2), &error))
            Log::Error(kLog + std::string("could not record the cache: ") + error);
    }

    bool IsCached(const std::string& pack) const {
        // A stored pack counts while the remote catalogue names it with the same digest, so a new
        // catalogue turns an outdated copy into a download. The disk is not touched here:
        // ReadManifest looked at the files and OpenPack checks the bytes.
        if (!remote) return false;
        const PackInfo* info = remote->FindPack(pack);
        auto it = manifest.find(pack);
        return info && it != manifest.end() && it->second.sha256 == info->sha256;
    }

    // Leaves the manifest file as it is: callers remove what they need to and then call
    // WriteManifest once.
    void RemoveCached(const std::string& pack) {
        std::error_code ec;
        fs::remove(PackFile(pack), ec);
        manifest.erase(pack);
        openPacks.erase(pack);
    }

    // Drops cached packs the current remote catalogue no longer names with the same digest.
    void PruneStale() {
        std::vector<std::string> stale;
        // The names are collected first because RemoveCached erases from the map this loop walks.
        for (auto& [name, i] : manifest) {
            const PackInfo* info = remote ? remote->FindPack(name) : nullptr;
            if (!info || info->sha256 != i.sha256) stale.push_back(name);
        }
        for (const auto& s : stale) RemoveCached(s);
        if (!stale.empty()) WriteManifest();
    }

    // The opened pack, checked against its digest the first time in a run; a damaged one is removed.
    const ContentPack* OpenPack(const std::string& name, std::string* error) {
        // The returned pointer holds until the entry is erased, as std::map does not move its
        // elements when others come or go.
        if (auto it = openPacks.find(name); it != openPacks.end()) return &it->second;
        if (!IsCached(name)) {
            *error = "pack '" + name + "' is not downloaded";
            return nullptr;
        }
        const auto file = PackFile(name);
        auto digest = Sha256::HexOfFile(file);
        std::string reason;
        std::optional<ContentPack> pack;
        // An equal size does not prove equal bytes, so the whole file is hashed. That is slow for
        // a large pack, and the entry in openPacks spares later calls from it.
        if (!digest || *digest != manifest[name].sha256) {
            reason = "does not match its digest";
        } else {
            pack = ContentPack::Open(file, &reason);
        }
        if (!pack) {
            Log::Error(kLog + std::string("cached pack '") + name + "' " + reason + "; it is removed and will be downloaded again");
            // With the record gone IsCached turns false, so the next load downloads the pack; the
            // present one fails.
            RemoveCached(name);
            WriteManifest();
            *error = "pack '" + name + "' is damaged";
            return nullptr;
        }
        return &openPacks.emplace(name, std::move(*pack)).first->second;
    }

    // ---- pack transfers ----
    // Calls `done` once every pack is cached (true) or one could not be (false); joins transfers
    // already running for the same packs.
    std::vector<std::shared_ptr<Job>> EnsurePacks(const std::vector<std::string>& names, std::function<void(bool, const std::string&)> done) {
        std::vector<std::shared_ptr<Job>> jobs;
        // Gathers the packs that no running job brings, so that they travel in one new job.
        auto fresh = std::make_shared<Job>();
        for (const auto& name : names) {
            if (IsCached(name)) continue;
            if (auto it = inFlight.find(name); it != inFlight.end()) {
                // A running job that brings several of the wanted packs is waited for once.
                if (std::find(jobs.begin(), jobs.end(), it->second) == jobs.end()) jobs.push_back(it->second);
                continue;
            }
            const PackInfo* info = remote ? remote->FindPack(name) : nullptr;
            if (!info) continue;
            fresh->packs.push_back(*info);
            fresh->total += info->size;
        }
        if (!fresh->packs.empty()) {
            if (!CanDownload()) {
                // Outcomes known already go through the queue as well, so `done` does not run
                // while the caller is still setting up its operation. The empty result tells the
                // caller that there is no progress to watch.
                Post([done](Core&) { done(false, "remote content cannot be downloaded: no content host or cache folder is set"); });
                return {};
            }
            StartJob(fresh);
            jobs.push_back(fresh);
        }
        if (jobs.empty()) {
            Post([done](Core&) { done(true, {}); });
            return {};
        }
        // Joins the ends of several jobs into one call of `done`. With three jobs of which the
        // second fails, the first error is kept, the third is still waited for, and then `done`
        // gets false.
        struct Gather {
            std::size_t left = 0;
            bool ok = true;
            std::string error;
        };
        auto gather = std::make_shared<Gather>();
        gather->left = jobs.size();
        // The new job's thread may be running already, but FinishJob is reached through the
        // main-thread queue, so waiters added now are in time.
        for (auto& job : jobs)
            job->waiters.push_back([gather, done](bool ok, const std::string& error) {
                if (!ok && gather->ok) {
                    gather->ok = false;
                    gather->error = error;
                }
                if (--gather->left == 0) done(gather->ok, gather->error);
            });
        return jobs;
    }

    void StartJob(std::shared_ptr<Job> job) {
        // Entered before the transfer starts, so a request for the same pack joins this job
        // instead of fetching it twice.
        for (const auto& p : job->packs) inFlight[p.name] = job;
        ++transfersStarted;
        // Copied for the worker, which must not read the system's state.
        const std::string base = host;
        const fs::path staging = StagingFolder();
        const int id = transfersStarted;
        std::weak_ptr<Core> weak = shared_from_this();
        RunWorker(
            [job, base, staging, id, weak] {
                std::vector<fs::path> staged;
                std::string error;
                for (const auto& pack : job->packs) {
                    if (job->transfer.abort) {
                        error = "the download was stopped";
                        break;
                    }
                    DownloadRequest request;
                    request.address = download::Join(base, pack.file);
                    // The transfer's number keeps jobs apart in the staging folder: pack "a" in
                    // transfer 3 is staged as a.3.part.
                    request.destination = staging / (pack.name + "." + std::to_string(id) + ".part");
                    request.expectedBytes = pack.size;
                    request.expectedSha256 = pack.sha256;
                    job->transfer.received = 0;
                    DownloadResult r = download::ToFile(request, &job->transfer);
                    if (!r.ok) {
                        error = r.error;
                        break;
                    }
                    staged.push_back(request.destination);
                    // Added before `received` is zeroed; in the other order the progress would
                    // drop by a whole pack for a moment.
                    job->finishedBytes += pack.size;
                    job->transfer.received = 0;
                }
                std::error_code ec;
                // All or nothing: when one pack fails, those this job had already staged are
                // discarded too.
                if (!error.empty())
                    for (const auto& f : staged) fs::remove(f, ec);
                // If the system is gone by then, the staged files stay until the next start
                // empties the staging folder.
                MainThreadQueue::Get().Post([weak, job, staged, error] {
                    if (auto core = weak.lock()) core->FinishJob(job, staged, error);
                });
            },
            [job] { job->transfer.abort = true; });
    }

    void FinishJob(const std::shared_ptr<Job>& job, const std::vector<fs::path>& staged, std::string error) {
        // Taken out before the waiters run, so one that asks for a pack again starts a new job
        // instead of joining this ended one.
        for (const auto& p : job->packs)
            if (auto it = inFlight.find(p.name); it != inFlight.end() && it->second == job) inFlight.erase(it);
        std::error_code ec;
        if (error.empty()) {
            // Every pack arrived whole: move them all in, then record them.
            fs::create_directories(PacksFolder(), ec);
            // Without an error the worker has staged every pack in order, so staged[i] belongs to
            // packs[i].
            for (std::size_t i = 0; i < staged.size() && error.empty(); ++i) {
                fs::rename(staged[i], PackFile(job->packs[i].name), ec);
                if (ec) error = "could not install pack '" + job->packs[i].name + "': " + ec.message();
            }
            if (error.empty()) {
                // The renames reach the disk before the manifest names the packs.
                files::SyncToDisk(PacksFolder());
                for (const auto& p : job->packs) {
                    manifest[p.name] = {p.sha256, p.size};
                    // A pack opened from the earlier file must not answer for the new one.
                    openPacks.erase(p.name);
                }
                WriteManifest();
            } else {
                for (std::size_t i = 0; i < staged.size(); ++i) {
                    fs::remove(staged[i], ec);
                    // A pack moved in before the failure is not recorded: remove it too.
                    if (!manifest.count(job->packs[i].name)) fs::remove(PackFile(job->packs[i].name), ec);
                }
            }
        }
        if (!error.empty()) Log::Warning(kLog + error);
        // Moved out before the calls, so the list being walked is out of reach of whatever a
        // waiter starts.
        auto waiters = std::move(job->waiters);
        for (auto& w : waiters) w(error.empty(), error);
    }

    // ---- loading ----
    // Where a location's bytes come from: the packaged and generated folders, and for a location in
    // a pack the pack, opened (and checked) here on the main thread.
    std::optional<Source> SourceOf(const AssetLocation& loc, std::string* error) {
        Source source;
        source.packaged = config.packagedPath;
        source.generated = config.generatedPath;
        if (loc.IsRemote()) {
            const ContentPack* pack = OpenPack(loc.pack, error);
            if (!pack) return std::nullopt;
            source.packName = loc.pack;
            source.pack = *pack;
        }
        return source;
    }

    // Decoding on the calling thread, for loads whose pack had to be downloaded first. Loads whose
    // bytes were at hand arrive in FinishLoad already decoded.
    std::shared_ptr<void> Decode(const AssetLocation& loc, AssetType type, std::string* error) {
        std::optional<Source> source = SourceOf(loc, error);
        return source ? DecodeAsset(*source, loc, type, error) : nullptr;
    }

    // Type and pack are part of the key, so one file loaded as a texture and as a sprite makes two
    // entries. ReferenceCount relies on the type standing first and the key last.
    static std::string EntryKey(const AssetLocation& loc, AssetType type) {
        return std::string(AssetTypeName(type)) + "|" + loc.pack + "|" + loc.key;
    }

    std::function<void()> Releaser(const std::string& entryKey) {
        std::weak_ptr<Core> weak = shared_from_this();
        // A handle may outlive both the system and the entry, so each is looked up anew when the
        // release comes.
        return [weak, entryKey] {
            auto core = weak.lock();
            if (!core) return;
            auto it = core->loaded.find(entryKey);
            if (it == core->loaded.end()) return;
            // An entry that is still loading is left alone even without references: FinishLoad has
            // to find it and decides there whether it stays.
            if (--it->second.refs <= 0 && !it->second.loading) core->loaded.erase(it);
        };
    }

    // `decoded`: the asset a decode job made already (or its error in `error`); else it is decoded here.
    void FinishLoad(const std::string& entryKey, const AssetLocation& loc, AssetType type, std::string error,
                    std::shared_ptr<void> decoded = nullptr) {
        std::shared_ptr<void> asset = std::move(decoded);
        // Neither an asset nor an error means that the pack has just arrived and nothing has been
        // decoded yet.
        if (!asset && error.empty()) asset = Decode(loc, type, &error);
        auto it = loaded.find(entryKey);
        if (it == loaded.end()) return;
        // Taken out first, because a completion may release the asset or ask for it again and so
        // change the map.
        auto waiting = std::move(it->second.waiting);
        it->second.loading = false;
        if (!asset) {
            // Erased before the operations are told, so a retry from a failure handler begins a
            // new load instead of finding this entry.
            loaded.erase(it);
            const std::string message = "could not load '" + loc.key + "' (" + AssetTypeName(type) + "): " + error;
            Log::Warning(kLog + message);
            for (auto& s : waiting) s->Complete(AsyncOperationStatus::Failed, nullptr, message);
            return;
        }
        it->second.asset = asset;
        // Count every waiting load before any completion runs: a completion may release at once.
        std::vector<std::shared_ptr<detail::OperationState>> live;
        for (auto& s : waiting)
            if (!s->released) {
                ++it->second.refs;
                s->onRelease = Releaser(entryKey);
                live.push_back(s);
            }
        // Every waiting operation was released in the meantime, so the asset is not kept. The
        // erase invalidates `it`, which is not used after this.
        if (it->second.refs == 0) loaded.erase(it);
        for (auto& s : waiting)
            if (s->released) s->Complete(AsyncOperationStatus::Failed, nullptr, "released before it completed");
        for (auto& s : live) s->Complete(AsyncOperationStatus::Succeeded, asset);
    }

    void StartLoad(const std::shared_ptr<detail::OperationState>& state, const std::string& keyOrId, AssetType type) {
        EnsureInitialized();
        const AssetLocation* found = Find(keyOrId, type);
        if (!found) {
            CompleteLater(state, AsyncOperationStatus::Failed, nullptr,
                          "no asset '" + keyOrId + "' of type " + AssetTypeName(type) + " in any catalogue");
            return;
        }
        // A copy, because a catalogue update may replace the list that `found` points into before
        // the load ends.
        const AssetLocation loc = *found;
        const std::string entryKey = EntryKey(loc, type);
        // Makes an empty entry for a first request; later ones find the asset loaded or on its
        // way.
        auto& entry = loaded[entryKey];
        // Already loaded. The reference is counted now and not at completion, so another holder's
        // release in between cannot drop the entry.
        if (entry.asset && !entry.loading) {
            ++entry.refs;
            state->onRelease = Releaser(entryKey);
            state->percent = [] { return 1.0f; };
            Post([state, asset = entry.asset](Core&) { state->Complete(AsyncOperationStatus::Succeeded, asset); });
            return;
        }
        entry.waiting.push_back(state);
        // Requests for an asset that is already loading wait for the same read and decode, and
        // loadsStarted rises once for all of them.
        if (entry.loading) return;
        entry.loading = true;
        ++loadsStarted;
        if (loc.IsRemote() && !IsCached(loc.pack)) {
            auto jobs = EnsurePacks({loc.pack}, [weak = weak_from_this(), entryKey, loc, type](bool ok, const std::string& error) {
                if (auto core = weak.lock()) core->FinishLoad(entryKey, loc, type, ok ? std::string() : error);
            });
            if (!jobs.empty()) {
                // One pack was asked for, so there is at most one job to watch.
                std::weak_ptr<Job> job = jobs.front();
                // A job that is gone has finished; its completion reaches the operation a little later.
                state->percent = [job] {
                    auto j = job.lock();
                    return j ? j->Percent() : 1.0f;
                };
            }
            return;
        }
        // The bytes are read and decoded on the decode workers from now on, while this frame goes on;
        // the load completes at the next pump as it always did, which waits for a decode still
        // under way. So a load ends on the same frame however fast the workers are.
        std::string error;
        // The pack is opened here because openPacks belongs to the main thread; the worker
        // receives its copy inside the source.
        std::optional<Source> source = SourceOf(loc, &error);
        if (!source) {
            Post([entryKey, loc, type, error](Core& core) { core.FinishLoad(entryKey, loc, type, error.empty() ? "unreadable" : error); });
            return;
        }
        auto job = std::make_shared<DecodeJob>();
        decoders.Post([job, source = std::move(*source), loc, type] {
            std::string why;
            std::shared_ptr<void> asset;
            // An exception must not get past the call of Finish: the main thread would wait for
            // this job for ever.
            try {
                asset = DecodeAsset(source, loc, type, &why);
            } catch (const std::exception& e) {
                why = e.what();
            }
            // FinishLoad takes a missing asset without an error as a request to decode it itself,
            // so a failure has to carry some text.
            if (!asset && why.empty()) why = "it does not decode";
            job->Finish(std::move(asset), std::move(why));
        });
        Post([entryKey, loc, type, job](Core& core) {
            job->Wait();
            core.FinishLoad(entryKey, loc, type, job->asset ? std::string() : job->error, job->asset);
        });
    }
};

// ---------------------------------------------------------------------------------------------

AssetDelivery::AssetDelivery(AssetDeliveryConfig config, DefaultTag) : core_(std::make_shared<Core>()) {
    core_->config = std::move(config);
    std::string host = core_->config.contentHost;
    if (!host.empty() && !download::IsRemoteAddress(host) && host.rfind("file://", 0) != 0 && fs::path(host).is_relative())
        host = core_->PackagedFile(host).string();
    core_->host = host;
}

AssetDelivery::AssetDelivery(AssetDeliveryConfig config) : AssetDelivery(std::move(config), DefaultTag{}) {
    previous_ = gCurrent;
    gCurrent = this;
    registered_ = true;
}

AssetDelivery::~AssetDelivery() {
    // First, so that no worker is still running while the operations are taken apart.
    core_->StopWorkers();
    if (registered_ && gCurrent == this) gCurrent = previous_;
    // Destroyed here, after this system stopped being the current one: what they hold may
    // reach for the asset delivery as it goes.
    auto dropped = core_->AbandonRunningOperations();
    dropped.clear();
}

AssetDeliveryConfig AssetDelivery::DefaultConfig() {
    AssetDeliveryConfig c;
    // Without an engine the folders stay empty, and an empty cache path turns pack downloads off.
    if (Engine::HasCurrent()) {
        c.packagedPath = Application::PackagedPath();
        c.generatedPath = Application::GeneratedPath();
        if (!Application::DataPath().empty()) c.cachePath = Application::DataPath() / "ContentCache";
    }
    // A setting of nothing but blanks is trimmed to empty and so counts as no host.
    c.contentHost = Trim(Settings::Current().GetOr("contentHost", ""));
    return c;
}

AssetDelivery& AssetDelivery::Get() {
    // A system made through the public constructor goes before the default one for as long as it
    // is current.
    if (gCurrent) return *gCurrent;
    auto& slot = DefaultSlot();
    static unsigned long long engineSerial = 0;
    static unsigned long long settingsRevision = 0;
    const unsigned long long serial = Engine::HasCurrent() ? Engine::Get().Serial() : 0;
    // The configuration comes from the engine's folders (fixed for an engine) and the settings: it
    // is only made again when either changed, not at every call (several a frame).
    if (slot && serial == engineSerial && Settings::CurrentRevision() == settingsRevision) return *slot;
    // Noted before the configurations are compared, so a settings change that does not concern
    // this system costs one comparison and not one per call.
    settingsRevision = Settings::CurrentRevision();
    AssetDeliveryConfig config = DefaultConfig();
    // One per engine: work queued for an engine that is gone never completes.
    if (!slot || slot->Config() != config || serial != engineSerial) {
        // The old system goes before the new one is made, so its transfers are joined before
        // another works in what may be the same cache folder.
        slot.reset();
        engineSerial = serial;
        slot.reset(new AssetDelivery(config, DefaultTag{}));
        if (config.contentHost.empty()) Log::Info(kLog + std::string("no content host is set: remote content is off"));
    }
    return *slot;
}

const AssetDeliveryConfig& AssetDelivery::Config() const { return core_->config; }

std::shared_ptr<detail::OperationState> AssetDelivery::NewOperation() {
    auto state = std::make_shared<detail::OperationState>();
    // Looks at the slot instead of calling Get, which would build a default system just to track
    // an operation. With no system at all the operation stays untracked.
    AssetDelivery* current = gCurrent ? gCurrent : DefaultSlot().get();
    if (current) current->core_->Track(state);
    return state;
}

void AssetDelivery::CompleteLater(std::shared_ptr<detail::OperationState> state, AsyncOperationStatus status, std::shared_ptr<void> result,
                                  std::string error) {
    // Queued even though the outcome is known, so the caller has its handle and can attach
    // completions first. The captured state keeps the operation alive until then.
    MainThreadQueue::Get().Post([state, status, result = std::move(result), error = std::move(error)]() mutable {
        state->Complete(status, std::move(result), std::move(error));
    });
}

AssetHandle<void> AssetDelivery::Initialize() {
    auto state = NewOperation();
    core_->EnsureInitialized();
    if (core_->initError.empty())
        CompleteLater(state, AsyncOperationStatus::Succeeded, nullptr);
    else
        CompleteLater(state, AsyncOperationStatus::Failed, nullptr, core_->initError);
    return AssetHandle<void>(state);
}

AssetHandle<std::vector<std::string>> AssetDelivery::CheckForCatalogUpdates() {
    auto state = NewOperation();
    core_->EnsureInitialized();
    if (core_->host.empty()) {
        CompleteLater(state, AsyncOperationStatus::Failed, nullptr, "no content host is set");
        return AssetHandle<std::vector<std::string>>(state);
    }
    const std::string address = download::Join(core_->host, "catalog.hash");
    std::weak_ptr<Core> weak = core_;
    auto progress = std::make_shared<TransferProgress>();
    core_->RunWorker([state, address, weak, progress] {
        // The number limits the answer: a SHA-256 digest is 64 hex digits, so 1024 bytes leave
        // ample room for blanks around it.
        FetchResult r = download::ToMemory(address, 1024, progress.get());
        MainThreadQueue::Get().Post([state, r, weak] {
            auto core = weak.lock();
            // A system that is gone has already let its running operations go, so there is nothing
            // left to complete.
            if (!core) return;
            const std::string hash = Lower(Trim(r.body));
            if (!r.ok || !Sha256::IsHexDigest(hash)) {
                const std::string why = r.ok ? "the catalogue digest on the content host is not a SHA-256 digest" : r.error;
                Log::Warning(kLog + std::string("catalogue check failed: ") + why);
                state->Complete(AsyncOperationStatus::Failed, nullptr, why);
                return;
            }
            // UpdateCatalogs accepts the catalogue that has this digest, so an update brings what
            // the check announced.
            core->checkedHash = hash;
            auto ids = std::make_shared<std::vector<std::string>>();
            // An empty list means up to date. Before a remote catalogue has been installed
            // remoteHash is empty, so any valid digest counts as an update.
            if (hash != core->remoteHash) ids->push_back(kRemoteCatalogId);
            state->Complete(AsyncOperationStatus::Succeeded, ids);
        });
    }, [progress] { progress->abort = true; });
    return AssetHandle<std::vector<std::string>>(state);
}

AssetHandle<std::vector<std::string>> AssetDelivery::UpdateCatalogs(const std::vector<std::string>& catalogIds) {
    auto state = NewOperation();
    core_->EnsureInitialized();
    // There is one catalogue that can be updated; a request that does not name it succeeds with an
    // empty list.
    if (std::find(catalogIds.begin(), catalogIds.end(), kRemoteCatalogId) == catalogIds.end()) {
        CompleteLater(state, AsyncOperationStatus::Succeeded, std::make_shared<std::vector<std::string>>());
        return AssetHandle<std::vector<std::string>>(state);
    }
    if (core_->host.empty()) {
        CompleteLater(state, AsyncOperationStatus::Failed, nullptr, "no content host is set");
        return AssetHandle<std::vector<std::string>>(state);
    }
    const std::string host = core_->host;
    // Read here on the main thread, since the worker must not look into the core.
    const std::string expected = core_->checkedHash;
    const std::int64_t maxBytes = core_->config.maxCatalogBytes;
    std::weak_ptr<Core> weak = core_;
    auto progress = std::make_shared<TransferProgress>();
    core_->RunWorker([state, host, expected, maxBytes, weak, progress] {
        std::string hash = expected;
        std::string error;
        if (hash.empty()) {
            FetchResult h = download::ToMemory(download::Join(host, "catalog.hash"), 1024, progress.get());
            hash = Lower(Trim(h.body));
            if (!h.ok) error = h.error;
        }
        FetchResult r;
        if (error.empty()) {
            r = download::ToMemory(download::Join(host, "catalog.json"), maxBytes, progress.get());
            if (!r.ok) {
                error = r.error;
            } else if (Sha256::HexOf(r.body) != hash) {
                // Changed between the check and the fetch, or damaged on the way.
                error = "the remote catalogue does not match its digest";
            }
        }
        MainThreadQueue::Get().Post([state, weak, host, error, body = std::move(r.body)] {
            auto core = weak.lock();
            if (!core) return;
            if (!error.empty()) {
                Log::Warning(kLog + std::string("catalogue update failed: ") + error);
                state->Complete(AsyncOperationStatus::Failed, nullptr, error);
                return;
            }
            if (!core->InstallRemoteCatalog(body, "the remote catalogue", download::Join(host, "catalog.json"))) {
                state->Complete(AsyncOperationStatus::Failed, nullptr, "the remote catalogue is unusable");
                return;
            }
            // Stored after it has parsed, so a text that cannot be used does not overwrite the
            // cached copy.
            if (!core->config.cachePath.empty()) {
                std::string writeError;
                if (!files::WriteAtomic(core->config.cachePath / "catalog.json", body, &writeError))
                    Log::Error(kLog + std::string("could not keep the remote catalogue: ") + writeError);
            }
            // Straight after the installation, as the index still points into the replaced
            // catalogue. PruneStale then drops packs whose digest the new catalogue has changed or
            // no longer lists.
            core->BuildIndex();
            core->PruneStale();
            state->Complete(AsyncOperationStatus::Succeeded, std::make_shared<std::vector<std::string>>(1, kRemoteCatalogId));
        });
    }, [progress] { progress->abort = true; });
    return AssetHandle<std::vector<std::string>>(state);
}

bool AssetDelivery::Exists(const std::string& key, AssetType type) {
    core_->EnsureInitialized();
    return core_->Find(key, type) != nullptr;
}

AssetHandle<void> AssetDelivery::Load(const std::string& keyOrId, AssetType type) {
    auto state = NewOperation();
    core_->StartLoad(state, keyOrId, type);
    return AssetHandle<void>(state);
}

std::vector<std::string> AssetDelivery::Locate(const std::string& keyOrLabel, AssetType type) {
    core_->EnsureInitialized();
    // Gives keys, each once: a packaged and a remote asset of the same key make one entry, in the
    // order Resolve finds them.
    std::vector<std::string> out;
    for (const AssetLocation* loc : core_->Resolve(keyOrLabel))
        if (AssetTypeServes(loc->type, type) && std::find(out.begin(), out.end(), loc->key) == out.end()) out.push_back(loc->key);
    return out;
}

AssetHandle<std::int64_t> AssetDelivery::GetDownloadSize(const std::string& keyOrLabel) {
    return GetDownloadSize(std::vector<std::string>{keyOrLabel});
}

AssetHandle<std::int64_t> AssetDelivery::GetDownloadSize(const std::vector<std::string>& keysOrLabels) {
    auto state = NewOperation();
    core_->EnsureInitialized();
    // A set, so a pack shared by several assets counts once: two sprites in one pack of 5 MB make
    // 5 MB.
    std::set<std::string> packs;
    for (const auto& k : keysOrLabels) {
        auto locs = core_->Resolve(k);
        // One unknown name fails the whole query, since a size that left it out would be too
        // small.
        if (locs.empty()) {
            CompleteLater(state, AsyncOperationStatus::Failed, nullptr, "'" + k + "' is neither a known key nor a known label");
            return AssetHandle<std::int64_t>(state);
        }
        for (const AssetLocation* loc : locs)
            if (loc->IsRemote()) packs.insert(loc->pack);
    }
    std::int64_t size = 0;
    // Sums the packs that are not cached. One whose download is under way still counts in full
    // until it has been installed.
    for (const auto& p : packs)
        if (!core_->IsCached(p))
            if (const PackInfo* info = core_->remote->FindPack(p)) size += info->size;
    CompleteLater(state, AsyncOperationStatus::Succeeded, std::make_shared<std::int64_t>(size));
    return AssetHandle<std::int64_t>(state);
}

AssetHandle<void> AssetDelivery::DownloadDependencies(const std::vector<std::string>& keysOrLabels) {
    auto state = NewOperation();
    core_->EnsureInitialized();
    std::set<std::string> packs;
    // Unlike the size query, unknown names are passed over as long as at least one name matches
    // something.
    bool any = false;
    for (const auto& k : keysOrLabels)
        for (const AssetLocation* loc : core_->Resolve(k)) {
            any = true;
            if (loc->IsRemote()) packs.insert(loc->pack);
        }
    if (!any) {
        CompleteLater(state, AsyncOperationStatus::Failed, nullptr, "no asset has any of these keys or labels");
        return AssetHandle<void>(state);
    }
    // The callback comes even when there is nothing to fetch, so the operation completes either
    // way.
    auto jobs = core_->EnsurePacks(std::vector<std::string>(packs.begin(), packs.end()), [state](bool ok, const std::string& error) {
        state->Complete(ok ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed, nullptr, error);
    });
    if (!jobs.empty()) {
        // Each job with its size: a job that is gone has finished (its completion reaches the
        // operation a little later), so progress never falls back while the last ones end.
        std::vector<std::pair<std::weak_ptr<Core::Job>, double>> watched;
        for (const auto& j : jobs) watched.emplace_back(j, static_cast<double>(j->total));
        state->percent = [watched] {
            double got = 0, total = 0;
            for (const auto& [w, size] : watched) {
                auto j = w.lock();
                // Weighted by size: a job of 10 MB that is done and one of 30 MB at a third give
                // (10 + 10) / 40 = 0.5. A joined job counts with all its packs, including those
                // not asked for here.
                got += (j ? static_cast<double>(j->Percent()) : 1.0) * size;
                total += size;
            }
            return total > 0 ? static_cast<float>(got / total) : 0.0f;
        };
    }
    return AssetHandle<void>(state);
}

AssetHandle<bool> AssetDelivery::ClearDependencyCache(const std::vector<std::string>& keysOrLabels) {
    auto state = NewOperation();
    core_->EnsureInitialized();
    std::set<std::string> packs;
    for (const auto& k : keysOrLabels)
        for (const AssetLocation* loc : core_->Resolve(k))
            if (loc->IsRemote()) packs.insert(loc->pack);
    bool changed = false;
    // Files, records and opened packs go; assets already loaded from them stay in `loaded` until
    // their handles are released.
    for (const auto& p : packs)
        if (core_->manifest.count(p)) {
            core_->RemoveCached(p);
            changed = true;
        }
    if (changed) core_->WriteManifest();
    CompleteLater(state, AsyncOperationStatus::Succeeded, std::make_shared<bool>(true));
    return AssetHandle<bool>(state);
}

std::size_t AssetDelivery::LoadedAssetCount() const {
    std::size_t n = 0;
    for (auto& [k, e] : core_->loaded)
        if (e.asset && e.refs > 0) ++n;
    return n;
}

int AssetDelivery::ReferenceCount(const std::string& key, AssetType type) const {
    int n = 0;
    // The pack in the middle of the entry key is ignored, so the counts of a key found in several
    // packs are added up.
    const std::string suffix = "|" + key;
    const std::string prefix = std::string(AssetTypeName(type)) + "|";
    for (auto& [k, e] : core_->loaded)
        if (k.rfind(prefix, 0) == 0 && k.size() >= suffix.size() && k.compare(k.size() - suffix.size(), suffix.size(), suffix) == 0)
            n += e.refs;
    return n;
}

std::vector<std::string> AssetDelivery::CachedPacks() const {
    core_->EnsureInitialized();
    std::vector<std::string> out;
    for (auto& [name, i] : core_->manifest) out.push_back(name);
    return out;
}

int AssetDelivery::LoadsStarted() const { return core_->loadsStarted; }
int AssetDelivery::PackTransfersStarted() const { return core_->transfersStarted; }

// Catalogue checks and updates are counted too, as they run through RunWorker like pack transfers;
// decoding has its own pool and is not.
std::size_t AssetDelivery::RunningTransfers() const {
    std::size_t n = 0;
    for (auto& w : core_->workers)
        if (!*w.finished) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------

AssetHandle<void> AssetReference::LoadUntyped(AssetType type) {
    // The first handle is kept, so repeated calls return it without adding a reference, even when
    // they ask for another type.
    if (handle_.IsValid()) return handle_;
    if (!RuntimeKeyIsValid()) {
        // An empty reference fails through the queue like any other load, and without calling Get,
        // so it does not bring a default system into being.
        auto state = AssetDelivery::NewOperation();
        AssetDelivery::CompleteLater(state, AsyncOperationStatus::Failed, nullptr, "the reference names no asset");
        handle_ = AssetHandle<void>(state);
        return handle_;
    }
    handle_ = AssetDelivery::Get().Load(guid_, type);
    return handle_;
}

}  // namespace zel::engine
