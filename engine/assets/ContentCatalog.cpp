#include "engine/assets/ContentCatalog.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentPack.h"
#include "engine/assets/Sha256.h"

namespace zel::engine {
namespace {

using nlohmann::json;

void Warn(std::vector<std::string>* warnings, std::string line) {
    if (warnings) warnings->push_back(std::move(line));
}

std::vector<std::string> Labels(const json& entry) {
    std::vector<std::string> out;
    if (entry.contains("labels") && entry["labels"].is_array())
        for (const json& l : entry["labels"])
            if (l.is_string() && !l.get<std::string>().empty()) out.push_back(l.get<std::string>());
    return out;
}

// One asset entry; false (with a warning) when it cannot be used.
bool ReadAsset(const json& entry, const std::string& where, AssetLocation& out, std::vector<std::string>* warnings) {
    if (!entry.is_object()) {
        Warn(warnings, where + " is not an object");
        return false;
    }
    const std::string key = entry.value("key", std::string());
    const std::string typeName = entry.value("type", std::string());
    const std::string path = entry.value("path", std::string());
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
    out.key = key;
    out.id = entry.value("id", std::string());
    if (out.id.empty()) out.id = key;
    out.type = *type;
    out.path = path;
    out.labels = Labels(entry);
    if (entry.contains("pivot") && entry["pivot"].is_array() && entry["pivot"].size() == 2 && entry["pivot"][0].is_number() &&
        entry["pivot"][1].is_number())
        out.pivot = {entry["pivot"][0].get<float>(), entry["pivot"][1].get<float>()};
    if (entry.contains("pixelsPerUnit") && entry["pixelsPerUnit"].is_number() && entry["pixelsPerUnit"].get<float>() > 0)
        out.pixelsPerUnit = entry["pixelsPerUnit"].get<float>();
    out.stream = entry.contains("stream") && entry["stream"].is_boolean() && entry["stream"].get<bool>();
    return true;
}

std::optional<json> ParseObject(const std::string& text, const char* what, std::string* error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = std::string(what) + " is not a JSON object";
        return std::nullopt;
    }
    return doc;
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

const PackInfo* ContentCatalog::FindPack(const std::string& name) const {
    auto it = packs_.find(name);
    return it == packs_.end() ? nullptr : &it->second;
}

std::optional<ContentCatalog> ContentCatalog::ParsePackaged(const std::string& text, const std::filesystem::path& packagedRoot,
                                                            std::vector<std::string>* warnings, std::string* error) {
    auto doc = ParseObject(text, "the packaged catalogue", error);
    if (!doc) return std::nullopt;
    ContentCatalog catalog;
    std::set<std::pair<std::string, int>> seen;
    auto add = [&](AssetLocation loc) {
        if (!seen.insert({loc.key, static_cast<int>(loc.type)}).second) {
            Warn(warnings, "asset '" + loc.key + "' of type " + AssetTypeName(loc.type) + " is listed twice; the first is kept");
            return;
        }
        catalog.assets_.push_back(std::move(loc));
    };
    const json& assets = doc->contains("assets") && (*doc)["assets"].is_array() ? (*doc)["assets"] : json::array();
    for (std::size_t i = 0; i < assets.size(); ++i) {
        AssetLocation loc;
        if (ReadAsset(assets[i], "asset entry " + std::to_string(i + 1), loc, warnings)) add(std::move(loc));
    }
    const json& folders = doc->contains("folders") && (*doc)["folders"].is_array() ? (*doc)["folders"] : json::array();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const json& f = folders[i];
        const std::string where = "folder entry " + std::to_string(i + 1);
        if (!f.is_object()) {
            Warn(warnings, where + " is not an object");
            continue;
        }
        const std::string folder = f.value("folder", std::string());
        auto type = ParseAssetType(f.value("type", std::string()));
        std::string extension = f.value("extension", std::string());
        const std::string prefix = f.value("prefix", std::string());
        const std::string suffix = f.value("suffix", std::string());
        auto matches = [&](const std::string& stem) {
            return stem.size() >= prefix.size() + suffix.size() && stem.compare(0, prefix.size(), prefix) == 0 &&
                   stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        if (!IsSafeRelativePath(folder) || !type) {
            Warn(warnings, where + " needs a relative folder and a known type");
            continue;
        }
        std::error_code ec;
        const auto dir = packagedRoot / folder;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        std::vector<std::string> names;
        for (const auto& file : std::filesystem::directory_iterator(dir, ec))
            if (file.is_regular_file(ec) && (extension.empty() || file.path().extension() == extension) &&
                matches(file.path().stem().string()))
                names.push_back(file.path().filename().string());
        std::sort(names.begin(), names.end());
        const auto labels = Labels(f);
        const bool stream = f.contains("stream") && f["stream"].is_boolean() && f["stream"].get<bool>();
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

std::optional<ContentCatalog> ContentCatalog::ParseRemote(const std::string& text, std::vector<std::string>* warnings, std::string* error) {
    auto doc = ParseObject(text, "the remote catalogue", error);
    if (!doc) return std::nullopt;
    if (!doc->contains("packs") || !(*doc)["packs"].is_array()) {
        if (error) *error = "the remote catalogue has no list of packs";
        return std::nullopt;
    }
    ContentCatalog catalog;
    std::set<std::pair<std::string, int>> seen;
    const json& packs = (*doc)["packs"];
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const json& p = packs[i];
        const std::string where = "pack entry " + std::to_string(i + 1);
        if (!p.is_object()) {
            Warn(warnings, where + " is not an object");
            continue;
        }
        PackInfo info;
        info.name = p.value("name", std::string());
        info.file = p.value("file", std::string());
        info.sha256 = p.value("sha256", std::string());
        for (char& c : info.sha256) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const json size = p.value("size", json());
        if (!IsSafePackName(info.name) || !IsSafeRelativePath(info.file) || !size.is_number_integer() || size.get<std::int64_t>() < 0 ||
            !Sha256::IsHexDigest(info.sha256)) {
            Warn(warnings, where + (info.name.empty() ? "" : " '" + info.name + "'") +
                               " needs a safe name and file, a size and a SHA-256 digest; it is skipped");
            continue;
        }
        if (catalog.packs_.count(info.name)) {
            Warn(warnings, "pack '" + info.name + "' is listed twice; the first is kept");
            continue;
        }
        info.size = size.get<std::int64_t>();
        const auto packLabels = Labels(p);
        const json& assets = p.contains("assets") && p["assets"].is_array() ? p["assets"] : json::array();
        for (std::size_t j = 0; j < assets.size(); ++j) {
            AssetLocation loc;
            if (!ReadAsset(assets[j], "asset entry " + std::to_string(j + 1) + " of pack '" + info.name + "'", loc, warnings)) continue;
            loc.pack = info.name;
            for (const auto& l : packLabels)
                if (!loc.HasLabel(l)) loc.labels.push_back(l);
            if (!seen.insert({loc.key, static_cast<int>(loc.type)}).second) {
                Warn(warnings, "asset '" + loc.key + "' of type " + AssetTypeName(loc.type) + " is listed twice; the first is kept");
                continue;
            }
            catalog.assets_.push_back(std::move(loc));
        }
        catalog.packs_[info.name] = info;
    }
    return catalog;
}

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

bool AssetTypeServes(AssetType stored, AssetType wanted) {
    auto picture = [](AssetType t) { return t == AssetType::Texture || t == AssetType::Sprite; };
    return stored == wanted || (picture(stored) && picture(wanted));
}

}  // namespace zel::engine
