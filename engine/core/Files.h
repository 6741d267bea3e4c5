#pragma once
// File helpers shared by everything that stores data.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zel::engine::files {

// Whole file as bytes, or nothing when it cannot be read.
std::optional<std::string> ReadAll(const std::filesystem::path& file);
// Writes a temp file in the same folder, flushes and syncs it, then renames it over `file` and
// syncs the folder, so a crash or a full disk keeps the previous content. Creates missing folders
// unless told not to. On failure: false, a one-line reason and the errno of the step that failed.
bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr,
                 int* errorCode = nullptr, bool createFolders = true);

}  // namespace zel::engine::files
