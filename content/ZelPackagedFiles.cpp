#include "content/ZelPackagedFiles.h"

#include <mutex>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

struct State {
    std::mutex mutex;
    fs::path configured;
    fs::path root;
    bool initialized = false;
};

State& GetState() {
    static State state;
    return state;
}

fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : p;
}

}  // namespace

void ZelPackagedFiles::Initialize() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    const fs::path configured = zel::engine::Engine::HasCurrent() ? zel::engine::Application::PackagedPath() : fs::path();
    if (s.initialized && configured == s.configured) return;
    s.configured = configured;
    s.root = configured.empty() ? fs::path() : Resolved(configured);
    s.initialized = true;
}

bool ZelPackagedFiles::IsInitialized() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.initialized;
}

fs::path ZelPackagedFiles::Root() {
    Initialize();
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.root;
}

bool ZelPackagedFiles::IsInside(const fs::path& file, const fs::path& folder) {
    if (folder.empty()) return false;
    const fs::path f = Resolved(file);
    const fs::path root = Resolved(folder);
    auto fi = f.begin();
    for (auto ri = root.begin(); ri != root.end(); ++ri, ++fi) {
        // A trailing separator of the folder shows as an empty last element.
        if (ri->empty() && std::next(ri) == root.end()) break;
        if (fi == f.end() || *fi != *ri) return false;
    }
    return true;
}

std::optional<fs::path> ZelPackagedFiles::Resolve(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.find('\0') != std::string_view::npos) return std::nullopt;
    const fs::path relative = fs::path(std::string(relativePath)).lexically_normal();
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    const fs::path root = Root();
    if (root.empty()) return std::nullopt;
    const fs::path file = root / relative;
    if (!IsInside(file, root)) return std::nullopt;
    return file;
}

bool ZelPackagedFiles::Exists(std::string_view relativePath) {
    auto file = Resolve(relativePath);
    if (!file) return false;
    std::error_code ec;
    return fs::is_regular_file(*file, ec);
}

std::optional<std::string> ZelPackagedFiles::ReadAll(std::string_view relativePath) {
    auto file = Resolve(relativePath);
    if (!file) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) return std::nullopt;
    return zel::engine::files::ReadAll(*file);
}

}  // namespace zel
