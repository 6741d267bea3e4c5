/*
 * Packs collected through AddPack become the archives and the catalogue that
 * ContentCatalog::ParseRemote reads. WriteTo writes the packs, then the catalogue, then its
 * digest, and stops at the first failure, so a pack that cannot be built leaves an earlier
 * catalogue in place.
 */
#include "engine/assets/ContentHostBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/assets/ContentCatalog.h"
#include "engine/assets/ContentPack.h"
#include "engine/assets/Sha256.h"

namespace zel::engine {

// The reference leads into a vector that the next AddPack may reallocate, so fill one pack before
// adding another.
HostPack& ContentHostBuilder::AddPack(std::string name, std::vector<std::string> labels) {
    packs_.push_back(HostPack{std::move(name), std::move(labels), {}, {}});
    return packs_.back();
}

bool ContentHostBuilder::WriteTo(const std::filesystem::path& folder, std::string* error) const {
    using nlohmann::json;
    json packs = json::array();
    for (const HostPack& p : packs_) {
        if (!IsSafePackName(p.name)) {
            if (error) *error = "pack name '" + p.name + "' cannot be a file name";
            return false;
        }
        ContentPackWriter writer;
        for (const auto& [path, bytes] : p.entries)
            if (!writer.Add(path, bytes)) {
                if (error) *error = "pack '" + p.name + "' cannot hold entry '" + path + "' (bad or repeated name)";
                return false;
            }
        const std::string archive = writer.Build();
        const std::string file = "packs/" + p.name + ".pack";
        const std::string digest = Sha256::HexOf(archive);
        // An unchanged pack is left as it is (the content is the same, and so is the digest).
        std::error_code ec;
        // The size is compared first because that is cheap; the file is hashed just when the sizes
        // agree.
        const bool same = std::filesystem::is_regular_file(folder / file, ec) && std::filesystem::file_size(folder / file, ec) == archive.size() &&
                          Sha256::HexOfFile(folder / file) == digest;
        if (!same && !files::WriteAtomic(folder / file, archive, error)) return false;
        json assets = json::array();
        for (const HostAsset& a : p.assets) {
            json entry = {{"key", a.key}, {"type", a.type}, {"path", a.path}};
            // Empty labels and an empty id are left out; ReadAsset then takes the key as the id.
            if (!a.labels.empty()) entry["labels"] = a.labels;
            if (!a.id.empty()) entry["id"] = a.id;
            assets.push_back(entry);
        }
        packs.push_back({{"name", p.name},
                         {"file", file},
                         {"size", archive.size()},
                         {"sha256", digest},
                         {"labels", p.labels},
                         {"assets", assets}});
    }
    const std::string catalog = json{{"format", 1}, {"packs", packs}}.dump(1);
    // The digest is made over the very string written as the catalogue. The newline after it is
    // not part of the digest.
    return files::WriteAtomic(folder / "catalog.json", catalog, error) &&
           files::WriteAtomic(folder / "catalog.hash", Sha256::HexOf(catalog) + "\n", error);
}

}  // namespace zel::engine
