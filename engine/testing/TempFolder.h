#pragma once
// A fresh folder of its own under the system's temporary folder, removed with everything in it
// when the object goes. Tests running at the same time never share one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zel::engine::testing {

class TempFolder {
public:
    // `tag` goes into the folder's name, to tell leftovers apart when a test is killed.
    explicit TempFolder(std::string_view tag = "zel");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    // Writes a file below the folder, making the folders on the way.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const;
    std::optional<std::string> Read(const std::filesystem::path& relative) const;
    bool Exists(const std::filesystem::path& relative) const;

private:
    std::filesystem::path path_;
};

}  // namespace zel::engine::testing
