#pragma once
// Reader of the files packaged with the app (the packaged folder of the engine). Paths are
// relative to that folder; a path that would leave it (an absolute path, "..", or a link that
// points outside) is treated as a missing file, so nothing outside the folder is ever read.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

class ZelPackagedFiles {
public:
    ZelPackagedFiles() = delete;

    // Takes the running engine's packaged folder; called again, it follows a changed folder.
    static void Initialize();
    static bool IsInitialized();
    // The packaged folder, resolved.
    static std::filesystem::path Root();

    // The file of a relative path inside the packaged folder, or none when the path leaves it.
    static std::optional<std::filesystem::path> Resolve(std::string_view relativePath);
    static bool Exists(std::string_view relativePath);
    static std::optional<std::string> ReadAll(std::string_view relativePath);

    // Whether a file lies inside a folder after links are resolved (the file need not exist).
    static bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder);
};

}  // namespace zel
