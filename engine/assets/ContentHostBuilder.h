#pragma once
// Writes the folder a content host serves: one pack file per pack under "packs/", the remote
// catalogue "catalog.json" with each pack's size and SHA-256, and "catalog.hash" beside it.
// Used by the content-pack tool and by tests.

#include <filesystem>
#include <string>
#include <vector>

namespace zel::engine {

struct HostAsset {
    std::string key;
    // A catalogue type name ("sprite", "audio", ...).
    std::string type;
    // The pack entry holding the asset.
    std::string path;
    std::vector<std::string> labels;
    std::string id;
};

struct HostPack {
    std::string name;
    std::vector<std::string> labels;
    std::vector<HostAsset> assets;
    // Entry path and bytes; assets name their entries, materials and atlases also the pictures they use.
    std::vector<std::pair<std::string, std::string>> entries;

    HostPack& Add(HostAsset asset, std::string bytes) {
        entries.emplace_back(asset.path, std::move(bytes));
        assets.push_back(std::move(asset));
        return *this;
    }
    HostPack& AddEntry(std::string path, std::string bytes) {
        entries.emplace_back(std::move(path), std::move(bytes));
        return *this;
    }
};

class ContentHostBuilder {
public:
    HostPack& AddPack(std::string name, std::vector<std::string> labels = {});
    // Writes the folder (packs, catalogue, digest); false and a reason when a pack cannot be built.
    bool WriteTo(const std::filesystem::path& folder, std::string* error = nullptr) const;
    std::vector<HostPack>& Packs() { return packs_; }

private:
    std::vector<HostPack> packs_;
};

}  // namespace zel::engine
