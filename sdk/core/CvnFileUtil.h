#pragma once
// File helpers of the SDK: crash-safe replacement of a file, whole-file reads and the decoding of
// texts by their byte-order mark.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Corvana::IO {

class CvnFileUtil {
public:
    // Replaces the file with the bytes so that a crash or a full disk at any moment leaves either
    // the old file or the new one, never a mix: the bytes go to a temporary file in the same folder,
    // which is flushed to the disk and then renamed over the old file. Throws std::system_error
    // (naming the file) when anything fails; the temporary file is removed then.
    static void WriteAtomically(const std::filesystem::path& path, std::string_view bytes);

    // The whole file; empty when it does not exist. Throws std::system_error on other failures.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);

    // A text's bytes as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16 and UTF-32 texts (by
    // their mark) are converted; without a mark the bytes are taken as UTF-8.
    static std::string DecodeText(std::string bytes);
};

}  // namespace Corvana::IO
