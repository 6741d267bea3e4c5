#pragma once
// File helpers shared by everything that stores data.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zel::engine::files {

// Whole file as bytes, or nothing when it cannot be read; `errorCode` then holds the errno of the
// step that failed (ENOENT for a missing file, anything else for a file that exists but cannot be
// read: permission, I/O error, EISDIR for a folder and EINVAL for anything else that is not a
// regular file, such as a pipe, which is never waited on).
std::optional<std::string> ReadAll(const std::filesystem::path& file, int* errorCode = nullptr);
// Whether the path names a regular file (following links); readers that open a stream check it
// first, so that a pipe or a device in a file's place is refused instead of read.
bool IsRegularFile(const std::filesystem::path& file);
// Why a read failed, for a log line: "it is missing", "it is a folder", "it is not a regular
// file", or the system's words for the error.
std::string ReadFailure(int errorCode);
// Writes a temporary file in the same folder (see IsTemporaryName), flushes and syncs it, then
// renames it over `file` and syncs the folder, so a crash or a full disk keeps the previous
// content. Creates missing folders unless told not to. On failure: false, a one-line reason and
// the errno of the step that failed.
bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr,
                 int* errorCode = nullptr, bool createFolders = true);
// Whether a file name is one of WriteAtomic's temporaries ("<name>.tmp-" and six characters).
bool IsTemporaryName(std::string_view fileName);
// Removes the temporaries a killed write left in the folder and the folders under it; returns how
// many were removed. A missing folder is not an error.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);
// Renames `file` to "<file>.<suffix>", or "<file>.<suffix>.1", ".2"... when that name is taken: a
// copy kept aside earlier is never overwritten. Returns the new path, or nothing when it could not
// be moved (`error` says why).
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view suffix,
                                               std::string* error = nullptr);
// Flushes a file's bytes, or a folder's entries, to the disk; false (and errno) when that failed.
bool SyncToDisk(const std::filesystem::path& path, int* errorCode = nullptr);

}  // namespace zel::engine::files
