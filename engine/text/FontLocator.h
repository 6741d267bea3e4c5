#pragma once
// Finding font faces on disk by their family and style names (a collection file holds several
// faces; the one wanted is picked by name, never by its index in the file).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::engine::text {

struct FontFile {
    std::filesystem::path path;
    int faceIndex = 0;
};

// Folders searched for the fonts, in order: ZEL_FONT_DIR, else the `fontDir` setting; then the
// system's font folders (Debian's first).
std::vector<std::filesystem::path> DefaultFontDirectories();

// The family every text is set in: ZEL_FONT_FAMILY, else the `fontFamily` setting, else
// kDefaultFontFamily.
inline constexpr std::string_view kDefaultFontFamily = "Noto Sans CJK SC";
std::string DefaultFontFamily();

// The first face named `family` with style `style` (both compared exactly) in the folders, searched in
// order and a few levels deep; files in one folder go by name, the likely ones first.
std::optional<FontFile> FindFontFace(const std::vector<std::filesystem::path>& directories, std::string_view family,
                                     std::string_view style);

}  // namespace zel::engine::text
