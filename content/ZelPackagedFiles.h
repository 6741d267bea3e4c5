#pragma once
// Reader of the files packaged with the app (the packaged folder of the engine, and after it the
// folder of content the build generates). Paths are relative to those folders; a path that would
// leave them (an absolute path, "..", or a link that points outside) is treated as a missing file,
// so nothing outside the folders is ever read.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

class ZelPackagedFiles {
public:
    ZelPackagedFiles() = delete;

    // Takes the running engine's packaged and generated folders; called again, it follows changed folders.
    static void Initialize();
    static bool IsInitialized();
    // The packaged folder, resolved.
    static std::filesystem::path Root();

    // The file of a relative path: inside the packaged folder, or inside the generated folder when
    // the packaged one has no such file; none when the path leaves them.
    static std::optional<std::filesystem::path> Resolve(std::string_view relativePath);
    static bool Exists(std::string_view relativePath);
    static std::optional<std::string> ReadAll(std::string_view relativePath);

    // Whether a file lies inside a folder after links are resolved (the file need not exist).
    static bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder);
};

}  // namespace zel
