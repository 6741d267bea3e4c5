#pragma once
// The catalogue of what can be loaded: where each asset lies (the packaged content folder or a
// remote content pack), its key, its asset identifier, its type and its labels.
//
// Packaged catalogue (JSON, in the packaged folder):
//   { "assets":  [ { "key": "...", "id": "...", "type": "sprite", "path": "Pictures/a.png", "labels": [...] } ],
//     "folders": [ { "folder": "Narration/Packaged", "type": "audio", "extension": ".wav", "labels": [...] } ] }
//   A folder entry makes one asset per file with that extension (and, when given, whose name
//   without the extension has the "prefix" and "suffix"), keyed by that name; the folder is the
//   first of the roots (the packaged folder, then the generated one) that has it, and a folder no
//   root has gives no assets.
// A material's file is JSON ({"shader", "color", "textures": {property: path}, "floats", "ints"},
// texture paths from the same root), or a picture, which makes a material showing it.
// Remote catalogue (JSON, on the content host, with "catalog.hash" beside it holding its SHA-256):
//   { "packs": [ { "name": "...", "file": "packs/a.pack", "size": 123, "sha256": "...",
//                  "labels": [...], "assets": [ { "key": "...", "type": "...", "path": "entry/in/pack", "labels": [...] } ] } ] }
//   A pack's labels apply to all its assets.
// Optional asset fields: "id" (the identifier typed references use; the key when absent), for
// sprites "pivot" [x, y] and "pixelsPerUnit", and for audio (also on folder entries) "stream": true,
// a clip decoded while it plays rather than whole when loaded (music).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/assets/AssetTypes.h"

namespace zel::engine {

struct AssetLocation {
    std::string key;
    std::string id;
    AssetType type = AssetType::Text;
    // Relative to the packaged folder, or the entry inside the pack.
    std::string path;
    // Empty for packaged content.
    std::string pack;
    std::vector<std::string> labels;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // Audio: keep the file encoded and decode it while it plays.
    bool stream = false;

    bool IsRemote() const { return !pack.empty(); }
    bool HasLabel(const std::string& label) const;
};

struct PackInfo {
    std::string name;
    std::string file;
    std::int64_t size = 0;
    std::string sha256;
};

class ContentCatalog {
public:
    // Problems with single entries are appended to `warnings` (one line each, naming `file` and the
    // field) and the entry skipped; a text that is not a catalogue at all gives none and `error`.
    static std::optional<ContentCatalog> ParsePackaged(const std::string& text, const std::vector<std::filesystem::path>& roots,
                                                       std::vector<std::string>* warnings, std::string* error,
                                                       const std::string& file = "AssetCatalog.json");
    // A pack entry missing its name, file, size or digest, or with an unsafe name, is skipped with a
    // warning; a field of the wrong type makes the whole catalogue unusable (`error` names the file
    // and the field), as its digest was made over a damaged or forged text.
    static std::optional<ContentCatalog> ParseRemote(const std::string& text, std::vector<std::string>* warnings, std::string* error,
                                                     const std::string& file = "catalog.json");

    const std::vector<AssetLocation>& Assets() const { return assets_; }
    const std::map<std::string, PackInfo>& Packs() const { return packs_; }
    const PackInfo* FindPack(const std::string& name) const;
    bool Empty() const { return assets_.empty(); }

private:
    std::vector<AssetLocation> assets_;
    std::map<std::string, PackInfo> packs_;
};

// Pack names become file names: letters, digits, '.', '_' and '-', not starting with '.'.
bool IsSafePackName(const std::string& name);

}  // namespace zel::engine
