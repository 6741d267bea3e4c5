#pragma once
// Reader of compiled gettext catalogues (.mo files): the translations of a Debian iso-codes domain.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zel::tools {

class MoCatalog {
public:
    // None when the file cannot be read or is not a catalogue; the reason goes to error.
    static std::optional<MoCatalog> Load(const std::filesystem::path& path, std::string* error = nullptr);
    static std::optional<MoCatalog> Parse(const std::string& bytes, std::string* error = nullptr);

    // The translation of an original text, or none.
    const std::string* Find(const std::string& original) const;
    size_t size() const { return entries_.size(); }

private:
    std::map<std::string, std::string> entries_;
};

}  // namespace zel::tools
