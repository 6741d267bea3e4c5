#include "engine/testing/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Files.h"

namespace zel::engine::testing {

TempFolder::TempFolder(std::string_view tag) {
    // mkdtemp picks a name nobody else holds and makes the folder in one step.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary folder from '" + pattern + "'");
    path_ = buffer.data();
}

namespace {

// A test may leave folders without rights behind (to provoke write errors): give them back, so
// the folder can go.
void GrantRights(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) GrantRights(entry.path());
}

}  // namespace

TempFolder::~TempFolder() {
    GrantRights(path_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(const std::filesystem::path& relative, std::string_view bytes) const {
    std::string error;
    if (!files::WriteAtomic(path_ / relative, bytes, &error)) throw std::runtime_error("test file not written: " + error);
}

std::optional<std::string> TempFolder::Read(const std::filesystem::path& relative) const { return files::ReadAll(path_ / relative); }

bool TempFolder::Exists(const std::filesystem::path& relative) const {
    std::error_code ec;
    return std::filesystem::exists(path_ / relative, ec);
}

}  // namespace zel::engine::testing
