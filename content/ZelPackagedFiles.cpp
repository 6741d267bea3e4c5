/*
 * Maps relative names to files in the engine's packaged and generated folders and reads them.
 * Exists and ReadAll go through Resolve, which calls Initialize first, so callers need no set-up
 * call of their own. The folders sit in one shared state behind a mutex that is held only to read
 * or update them.
 */
#include "content/ZelPackagedFiles.h"

#include <mutex>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

// Keeps the folders as the engine names them beside their resolved forms, so Initialize can notice
// a change by comparing the former.
struct State {
    std::mutex mutex;
    fs::path configured;
    fs::path configuredGenerated;
    fs::path root;
    fs::path generated;
    bool initialized = false;
};

State& GetState() {
    static State state;
    return state;
}

// weakly_canonical follows links in the part of the path that exists and only normalises the rest,
// so files not yet present work too. On an error the path is just tidied as text.
fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : p;
}

}  // namespace

void ZelPackagedFiles::Initialize() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Without a running engine both folders are empty, and Resolve then finds nothing.
    const bool engine = zel::engine::Engine::HasCurrent();
    const fs::path configured = engine ? zel::engine::Application::PackagedPath() : fs::path();
    const fs::path generated = engine ? zel::engine::Application::GeneratedPath() : fs::path();
    if (s.initialized && configured == s.configured && generated == s.configuredGenerated) return;
    s.configured = configured;
    s.configuredGenerated = generated;
    s.root = configured.empty() ? fs::path() : Resolved(configured);
    s.generated = generated.empty() ? fs::path() : Resolved(generated);
    s.initialized = true;
}

bool ZelPackagedFiles::IsInitialized() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.initialized;
}

fs::path ZelPackagedFiles::Root() {
    // Must come before the lock below: Initialize takes the same mutex, which is not recursive.
    Initialize();
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.root;
}

// Compares path elements, not characters, so "/data/pack2" is not inside "/data/pack". The folder
// itself counts as inside.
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
    // Normalising first lets "a/../b" pass as "b", while "../b" keeps its ".." and is refused
    // below.
    const fs::path relative = fs::path(std::string(relativePath)).lexically_normal();
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    Initialize();
    // Copies are taken so that the file system checks below run without the lock.
    fs::path root, generated;
    {
        State& s = GetState();
        std::lock_guard lock(s.mutex);
        root = s.root;
        generated = s.generated;
    }
    std::error_code ec;
    std::optional<fs::path> found;
    for (const fs::path* folder : {&root, &generated}) {
        if (folder->empty()) continue;
        const fs::path file = *folder / relative;
        // The text checks above cannot see links; this one follows them and drops a file whose
        // real place is elsewhere.
        if (!IsInside(file, *folder)) continue;
        // The packaged folder answers even for a missing file, unless the generated one has it.
        if (!found) found = file;
        if (fs::exists(file, ec)) return file;
    }
    return found;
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
    // Resolve may return a missing file or a directory; both end here as no content.
    if (!fs::is_regular_file(*file, ec)) return std::nullopt;
    return zel::engine::files::ReadAll(*file);
}

}  // namespace zel
