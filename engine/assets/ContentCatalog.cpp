/*
 * Turns the text of a JSON catalogue into a flat list of asset locations and, for the remote form,
 * a map of packs by name. Both parsers send asset entries through ReadAsset and use a set of key
 * and type pairs so that the first listing wins. They differ in strictness: ParsePackaged skips a
 * bad entry and goes on, while ParseRemote gives up the whole catalogue once a field has the wrong
 * type. Folder entries are the one place where the disk is looked at.
 */
#include "engine/assets/ContentCatalog.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

#include "engine/assets/ContentPack.h"
#include "engine/assets/Sha256.h"

namespace zel::engine {
namespace {

using nlohmann::json;

// Characters pass through unsigned char because std::tolower is undefined for negative values,
// which a plain char can hold.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void Warn(std::vector<std::string>* warnings, std::string line) {
    if (warnings) warnings->push_back(std::move(line));
}

// Empty labels are dropped. A list of the wrong type shows in the entry's Ok(), so callers read
// the labels before asking it.
std::vector<std::string> Labels(JsonReader& entry) {
    std::vector<std::string> out;
    for (auto& l : entry.Get<std::vector<std::string>>("labels", {}))
        if (!l.empty()) out.push_back(std::move(l));
    return out;
}

// One asset entry; false (with a warning) when it cannot be used.
bool ReadAsset(JsonReader& entry, const std::string& where, AssetLocation& out, std::vector<std::string>* warnings) {
    const std::string key = entry.Get<std::string>("key", "");
    const std::string typeName = entry.Get<std::string>("type", "");
    const std::string path = entry.Get<std::string>("path", "");
    const std::string id = entry.Get<std::string>("id", "");
    const auto labels = Labels(entry);
    const auto pivot = entry.Get<std::vector<float>>("pivot", {});
    const float pixelsPerUnit = entry.Get<float>("pixelsPerUnit", 100.0f);
    const bool stream = entry.Get<bool>("stream", false);
    // One check covers the fields read above, so it has to follow the last Get. ParseRemote asks
    // the same reader again after the call, to tell a wrong type from a value that just cannot be
    // used.
    if (!entry.Ok()) {
        Warn(warnings, entry.Error() + "; the entry is skipped");
        return false;
    }
    const std::string name = key.empty() ? where : "'" + key + "'";
    if (key.empty()) {
        Warn(warnings, where + " has no key");
        return false;
    }
    auto type = ParseAssetType(typeName);
    if (!type) {
        Warn(warnings, "asset " + name + " has an unknown type '" + typeName + "'");
        return false;
    }
    if (!IsSafeRelativePath(path)) {
        Warn(warnings, "asset " + name + " has an unusable path '" + path + "'");
        return false;
    }
    // out is written from here on, after the last check, so an entry that fails leaves it
    // untouched.
    out.key = key;
    out.id = id.empty() ? key : id;
    out.type = *type;
    out.path = path;
    out.labels = labels;
    // A pivot without exactly two numbers, or a pixelsPerUnit of zero or less, is ignored without
    // a warning and the default stands: a pivot of [0.2] leaves 0.5, 0.5.
    if (pivot.size() == 2) out.pivot = {pivot[0], pivot[1]};
    if (pixelsPerUnit > 0) out.pixelsPerUnit = pixelsPerUnit;
    out.stream = stream;
    return true;
}

}  // namespace

bool AssetLocation::HasLabel(const std::string& label) const {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

bool IsSafePackName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

// Null for an unknown name, and so for the empty pack name of a packaged asset. The pointer leads
// into packs_ and must not outlive it.
const PackInfo* ContentCatalog::FindPack(const std::string& name) const {
    auto it = packs_.find(name);
    return it == packs_.end() ? nullptr : &it->second;
}

std::optional<ContentCatalog> ContentCatalog::ParsePackaged(const std::string& text, const std::vector<std::filesystem::path>& roots,
                                                            std::vector<std::string>* warnings, std::string* error,
                                                            const std::string& file) {
    auto doc = ParseJsonObject(text, file, error);
    if (!doc) return std::nullopt;
    JsonReader reader(*doc, file);
    ContentCatalog catalog;
    // Key and type count together: "logo" may be both a texture and a text, but a second "logo"
    // texture is dropped.
    std::set<std::pair<std::string, int>> seen;
    auto add = [&](AssetLocation loc) {
        if (!seen.insert({loc.key, static_cast<int>(loc.type)}).second) {
            Warn(warnings, "asset '" + loc.key + "' of type " + AssetTypeName(loc.type) + " is listed twice; the first is kept");
            return;
        }
        catalog.assets_.push_back(std::move(loc));
    };
    // Packaged entries are the app's own: a bad one is reported and skipped, the rest still load.
    auto assets = reader.Objects("assets");
    for (std::size_t i = 0; i < assets.size(); ++i) {
        AssetLocation loc;
        if (ReadAsset(assets[i], "asset entry " + std::to_string(i + 1), loc, warnings)) add(std::move(loc));
    }
    // Folders come after the single assets, so an asset listed by itself beats a folder's file
    // with the same key and type.
    auto folders = reader.Objects("folders");
    if (!reader.Ok()) Warn(warnings, reader.Error());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        JsonReader& f = folders[i];
        const std::string where = "folder entry " + std::to_string(i + 1);
        const std::string folder = f.Get<std::string>("folder", "");
        auto type = ParseAssetType(f.Get<std::string>("type", ""));
        const std::string extension = f.Get<std::string>("extension", "");
        const std::string prefix = f.Get<std::string>("prefix", "");
        const std::string suffix = f.Get<std::string>("suffix", "");
        const auto labels = Labels(f);
        const bool stream = f.Get<bool>("stream", false);
        if (!f.Ok()) {
            Warn(warnings, f.Error() + "; the entry is skipped");
            continue;
        }
        // The length test comes first: it keeps the subtraction below from wrapping and stops
        // prefix and suffix from sharing characters. With prefix "ab" and suffix "bc", the stem
        // "abc" has 3 characters where 4 are needed, so it does not match.
        auto matches = [&](const std::string& stem) {
            return stem.size() >= prefix.size() + suffix.size() && stem.compare(0, prefix.size(), prefix) == 0 &&
                   stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        if (!IsSafeRelativePath(folder) || !type) {
            Warn(warnings, where + " needs a relative folder and a known type");
            continue;
        }
        std::error_code ec;
        std::filesystem::path dir;
        // Files from later roots are not merged in. An empty root is passed over, since joined to
        // the folder it would mean a path under the working directory.
        for (const auto& root : roots)
            if (!root.empty() && std::filesystem::is_directory(root / folder, ec)) {
                dir = root / folder;
                break;
            }
        if (dir.empty()) continue;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.is_regular_file(ec) && (extension.empty() || entry.path().extension() == extension) &&
                matches(entry.path().stem().string()))
                names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so sorting fixes the order of the assets and the winner
        // among equal keys: with no extension given, "a.ogg" and "a.wav" both have the key "a",
        // and "a.ogg" is kept.
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) {
            AssetLocation loc;
            loc.key = loc.id = std::filesystem::path(n).stem().string();
            loc.type = *type;
            loc.path = folder + "/" + n;
            loc.labels = labels;
            loc.stream = stream;
            if (!loc.key.empty()) add(std::move(loc));
        }
    }
    return catalog;
}

std::optional<ContentCatalog> ContentCatalog::ParseRemote(const std::string& text, std::vector<std::string>* warnings, std::string* error,
                                                          const std::string& file) {
    auto doc = ParseJsonObject(text, file, error);
    if (!doc) return std::nullopt;
    JsonReader reader(*doc, file);
    if (!reader.Has("packs")) {
        if (error) *error = file + ": has no list of packs";
        return std::nullopt;
    }
    auto packs = reader.Objects("packs");
    // The remote catalogue is written by a tool: a field of the wrong type means the file is damaged
    // or forged, and the whole file is refused (its caller discards a cached copy).
    auto refuse = [&](const JsonReader& r) {
        if (error) *error = r.Error();
        return std::nullopt;
    };
    if (!reader.Ok()) return refuse(reader);
    ContentCatalog catalog;
    std::set<std::pair<std::string, int>> seen;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        JsonReader& p = packs[i];
        const std::string where = "pack entry " + std::to_string(i + 1);
        PackInfo info;
        info.name = p.Get<std::string>("name", "");
        info.file = p.Get<std::string>("file", "");
        info.sha256 = Lower(p.Get<std::string>("sha256", ""));
        // The default -1 stands for a missing size and fails the test below; 0 passes it.
        const std::int64_t size = p.Get<std::int64_t>("size", -1);
        const auto packLabels = Labels(p);
        auto assets = p.Objects("assets");
        if (!p.Ok()) return refuse(p);
        // A skipped pack takes its assets with it. They have not been looked at yet, so their keys
        // stay free for later packs.
        if (!IsSafePackName(info.name) || !IsSafeRelativePath(info.file) || size < 0 || !Sha256::IsHexDigest(info.sha256)) {
            Warn(warnings, where + (info.name.empty() ? "" : " '" + info.name + "'") +
                               " needs a safe name and file, a size and a SHA-256 digest; it is skipped");
            continue;
        }
        if (catalog.packs_.count(info.name)) {
            Warn(warnings, "pack '" + info.name + "' is listed twice; the first is kept");
            continue;
        }
        info.size = size;
        std::vector<AssetLocation> packAssets;
        for (std::size_t j = 0; j < assets.size(); ++j) {
            AssetLocation loc;
            // Warnings are held back until Ok() has been asked, so a refused catalogue reports the
            // wrong type through error and not also as a skipped entry.
            std::vector<std::string> entryWarnings;
            const bool usable = ReadAsset(assets[j], "asset entry " + std::to_string(j + 1) + " of pack '" + info.name + "'", loc, &entryWarnings);
            if (!assets[j].Ok()) return refuse(assets[j]);
            for (auto& w : entryWarnings) Warn(warnings, std::move(w));
            if (!usable) continue;
            loc.pack = info.name;
            // Pack labels follow the asset's own, without those it already has: pack labels a, b
            // on an asset labelled b give b, a.
            for (const auto& l : packLabels)
                if (!loc.HasLabel(l)) loc.labels.push_back(l);
            if (!seen.insert({loc.key, static_cast<int>(loc.type)}).second) {
                Warn(warnings, "asset '" + loc.key + "' of type " + AssetTypeName(loc.type) + " is listed twice; the first is kept");
                continue;
            }
            catalog.assets_.push_back(std::move(loc));
        }
        // The pack is recorded even when none of its assets was usable. Once the loop is done,
        // FindPack finds the pack of each listed asset.
        catalog.packs_[info.name] = info;
    }
    return catalog;
}

// These names and those in ParseAssetType must stay in step: a new type needs a line in both, or
// its entries cannot be read back.
const char* AssetTypeName(AssetType type) {
    switch (type) {
        case AssetType::Texture: return "texture";
        case AssetType::Sprite: return "sprite";
        case AssetType::AudioClip: return "audio";
        case AssetType::Material: return "material";
        case AssetType::SpriteAtlas: return "atlas";
        case AssetType::Text: return "text";
    }
    return "text";
}

std::optional<AssetType> ParseAssetType(std::string_view name) {
    if (name == "texture") return AssetType::Texture;
    if (name == "sprite") return AssetType::Sprite;
    if (name == "audio") return AssetType::AudioClip;
    if (name == "material") return AssetType::Material;
    if (name == "atlas") return AssetType::SpriteAtlas;
    if (name == "text") return AssetType::Text;
    return std::nullopt;
}

// Texture and sprite stand in for each other in both directions; any other type has to match
// exactly.
bool AssetTypeServes(AssetType stored, AssetType wanted) {
    auto picture = [](AssetType t) { return t == AssetType::Texture || t == AssetType::Sprite; };
    return stored == wanted || (picture(stored) && picture(wanted));
}

}  // namespace zel::engine
