#pragma once
// A content pack: one file holding the assets of a remote pack, as a POSIX (ustar) tar archive
// without compression, so that an entry is read in place by its offset.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::engine {

class ContentPack {
public:
    // Reads the entry table; on a damaged archive gives none and a one-line reason.
    static std::optional<ContentPack> Open(const std::filesystem::path& file, std::string* error);

    bool Has(const std::string& entry) const { return entries_.count(entry) != 0; }
    // The entry's bytes, or none when missing or unreadable.
    std::optional<std::string> Read(const std::string& entry) const;
    std::vector<std::string> EntryNames() const;
    const std::filesystem::path& File() const { return file_; }

private:
    struct Entry {
        std::uint64_t offset;
        std::uint64_t size;
    };
    std::filesystem::path file_;
    std::map<std::string, Entry> entries_;
};

// Builds a pack; entry names are relative paths with '/' (at most 255 bytes, no "..").
class ContentPackWriter {
public:
    // False (and nothing added) for a name the format cannot hold or that is already there.
    bool Add(const std::string& entry, std::string bytes);
    // The whole archive. Entries are written in name order with fixed times and owners, so the
    // same content always gives the same bytes (and the same digest).
    std::string Build() const;
    bool WriteTo(const std::filesystem::path& file, std::string* error = nullptr) const;
    std::size_t Count() const { return entries_.size(); }

private:
    std::map<std::string, std::string> entries_;
};

// Whether a text is a safe relative path inside a folder: not empty, no leading '/', no '\\',
// no empty, "." or ".." parts.
bool IsSafeRelativePath(std::string_view path);

}  // namespace zel::engine
