#pragma once
// The UI's own sprites, drawn by the build: white shapes (rounded panels, pills, circles, tabs,
// rings, a soft shadow) that images tint and slice, and icons from the Material Design icon font,
// packed into one page with a sheet index that UISpriteLibrary reads.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zel::engine {
class Sprite;
class Texture;
}  // namespace zel::engine

namespace zel::engine::ui {

struct BuiltSprite {
    std::string name;
    // In pixels of the page, origin lower left; nine-slice borders (left, bottom, right, top).
    int x = 0, y = 0, width = 0, height = 0;
    Vec4 border{0, 0, 0, 0};
};

struct BuiltSpriteSheet {
    std::shared_ptr<Texture> page;
    std::vector<BuiltSprite> sprites;
    // Icons that could not be drawn (no icon font): one line each, already logged.
    std::vector<std::string> problems;
    // The sheet index (see UISpriteLibrary.h) naming `pageFile`.
    std::string IndexJson(const std::string& pageFile) const;
    // The sprites over the page, as a loaded sheet gives them.
    std::vector<std::shared_ptr<Sprite>> MakeSprites() const;
};

// The icons drawn: sprite name ("icon_<name>") and the font's code point.
struct UIIcon {
    const char* name;
    char32_t codePoint;
};
const std::vector<UIIcon>& DefaultUIIcons();

// Draws the sheet; `iconFont` empty or unreadable leaves the icons out (a problem each).
BuiltSpriteSheet BuildUISpriteSheet(const std::filesystem::path& iconFont);
// The icon font where Debian puts it.
std::filesystem::path DefaultIconFontPath();
// Builds and writes <folder>/UISprites.png and <folder>/UISprites.json; false with `error` on failure.
bool WriteUISpriteSheet(const std::filesystem::path& folder, const std::filesystem::path& iconFont, std::string* error);

}  // namespace zel::engine::ui
