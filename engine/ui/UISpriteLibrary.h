#pragma once
// The UI's sprites by name (panels, buttons, tabs, icons): sheets made by the build into the
// generated content folder, each a JSON index of sprites cut from PNG pages, with nine-slice
// borders. Templates name sprites; a missing name is the caller's to report.
//
// Sheet index format:
//   {"pages": [{"file": "UISprites.png",
//               "sprites": [{"name": "panel_card", "rect": [x, y, w, h], "border": [l, b, r, t]}]}]}
// Rectangles are in pixels of the page, origin lower left; border and pivot are optional.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"

namespace zel::engine::ui {

class UISpriteLibrary {
public:
    static UISpriteLibrary& Get();

    // Adds the sprites of a sheet; on failure nothing is added and `error` says why.
    bool LoadSheet(const std::filesystem::path& indexFile, std::string* error);
    // Adds every sheet ("*.json") of a folder; answers how many loaded. Problems are logged.
    int LoadFolder(const std::filesystem::path& folder);
    void Add(std::shared_ptr<Sprite> sprite);
    std::shared_ptr<Sprite> Find(const std::string& name) const;
    std::vector<std::string> Names() const;
    std::size_t Count() const { return sprites_.size(); }
    void Clear() { sprites_.clear(); }

private:
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace zel::engine::ui
